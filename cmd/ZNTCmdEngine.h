#pragma once
// Runs one command of the console tool against the radio controller.
#include <windows.h>

#include "core/SystemController.h"
#include "framework/CEvent.h"
#include "framework/CString.h"

// Process exit status after a command during which the EC register could not be read:
// nothing was written then, and what was printed stands on the preset 0x66.
enum { EXIT_EC_READ_FAILED = 4 };

class ZNTCmdEngine {
public:
    virtual ~ZNTCmdEngine() = default;

    // Binds the library, runs the command the lower-cased line holds, releases the library.
    void ProcessCommandLine(CString line);
    // Switches both radios (Bluetooth character first), reports and signals the tray program.
    BOOL SetRadios(CString bluetooth, CString wireless);
    BOOL QueryStatus();
    void ShowUsage();
    // 0, or EXIT_EC_READ_FAILED when a read of the command failed.
    int ExitStatus() const;

    bool m_bSkipDetect = false;
    SystemController m_controller;
    CEvent* m_pNotifyEvent = nullptr;  // stays open until the process ends
    HMODULE m_hRadioLibrary = nullptr;

private:
    BOOL LoadEcLibrary();
    void NotifyTrayProgram();
};
