#pragma once
// Kado.exe run as a user would start it, against a private simulated EC, with its traces
// read while it runs; and what the notification area of the test desktop shows.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/KadoContract.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SimFixture.h"
#include "tests/support/TracedProcess.h"
#include "tests/support/TrayArea.h"

extern const char kRefreshTrace[];   // written at every read of the radio state
extern const char kNoDeviceTrace[];

// The keys the tests type at Kado and its pop-ups, by scan code: the radio hotkey (with the
// E0 prefix), the refresh key, and the arrows and Enter the pop-ups act on.
const WORD SCAN_HOTKEY = 0x04, SCAN_REFRESH = 0x71, SCAN_ENTER = 0x1C, SCAN_LEFT = 0x4B, SCAN_RIGHT = 0x4D;
// Where the pointer waits: out of the pop-ups' way, and off the tray icon.
const POINT kRestingPointer = {980, 40};

// A top-level window of class cls: of process pid (of any process for 0), and visible
// unless any state will do; or null.
HWND FindTopLevel(DWORD pid, const char* cls, bool visibleOnly);
// The top-level KADO_WINDOW_CLASS window of process pid (of any process for 0), or null.
HWND FindFrame(DWORD pid = 0);
HWND WaitForFrame(DWORD pid, DWORD timeoutMs);
// A window's rectangle on the screen, and its centre.
RECT WindowRect(HWND hWnd);
POINT CentreOf(HWND hWnd);
// A radio pop-up of process pid (a visible dialog window of its own), or null.
HWND FindPopup(DWORD pid);
// Ends every tray program still running in the desktop (a test that failed half-way).
void EndStrayTrayPrograms();

class KadoTest : public SimFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts Kado.exe (the build's, or exe) with args and the simulator's controls in env,
    // in the folder cwd (empty: this program's), and waits until it is up: its frame parked,
    // its message loop running and its icon shown.
    void StartKado(const std::vector<std::string>& args = {}, const std::string& exe = "",
                   std::vector<std::pair<std::string, std::string>> env = {}, const std::string& cwd = "");
    // Ends it through its menu's "E&xit" command and checks that it ended with 0.
    void ExitKado();
    size_t Refreshes() const { return m_kado->Count(kRefreshTrace); }
    // Waits until the refresh count reaches n, and that refresh has read the register
    // (the trace comes just before the read); true when it did.
    // The default limits of these waits are upper bounds for what must happen: generous,
    // so that a machine busy with other work does not fail them.
    bool WaitForRefreshes(size_t n, DWORD timeoutMs = 15000) const;
    // Returns once the frame has finished the handler it is in (it answers sent messages
    // only between handlers, or while it waits on the shell).
    void SyncWithFrame() const;

    // The radio pop-up Kado shows (a visible dialog window of its own), or null.
    HWND Popup() const;
    HWND WaitForPopup(DWORD timeoutMs = 15000) const;
    bool WaitForPopupGone(DWORD timeoutMs = 15000) const;
    // Opens the pop-up with the radio hotkey, once the hook answers at the frame, and
    // waits until it answers.
    HWND OpenPopupByHotkey();
    // Returns once the keyboard hook reaches the frame again after a pop-up (the launcher
    // gives it back a moment after the pop-up has gone): a refresh key it answers.
    bool WaitForHookAtFrame();

    std::unique_ptr<TracedProcess> m_kado;
    HWND m_frame = nullptr;
};

// The pop-up tests: each starts with the pointer at its resting place, out of the way.
class KadoPointerTest : public KadoTest {
protected:
    void SetUp() override;
};

