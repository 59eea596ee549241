#pragma once
// Runs one command of the console tool against the radio controller.
#include <windows.h>

#include "core/SystemController.h"
#include "framework/CString.h"

// Process exit statuses after a command that the EC did not carry out whole. 4: the
// register could not be read (a switch whose read failed wrote nothing, and what was
// printed stands on the preset 0x66). 5: a write did not take (the register read back
// does not show the switch); it wins over 4.
enum { EXIT_EC_READ_FAILED = 4, EXIT_EC_WRITE_FAILED = 5 };

class ZNTCmdEngine {
public:
    virtual ~ZNTCmdEngine() = default;

    // Binds the library, runs the command the lower-cased line holds, releases the library.
    void ProcessCommandLine(CString line);
    // Switches both radios (Bluetooth character first), reports and signals the tray
    // program; a tray program found but not signalled is told on standard error.
    BOOL SetRadios(CString bluetooth, CString wireless);
    BOOL QueryStatus();
    void ShowUsage();
    // 0, or the status of the command's failure (see above).
    int ExitStatus() const;

    bool m_bSkipDetect = false;
    SystemController m_controller;
    HMODULE m_hRadioLibrary = nullptr;

private:
    BOOL LoadEcLibrary();
    void NotifyTrayProgram();
};
