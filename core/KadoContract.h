#pragma once
// What other processes rely on to find, signal and share the radios with the tray
// program: KadoCmd, a second run of Kado, the installer's close action, and the tests and
// benchmarks. These exact texts and values are the contract; each lives here only.
// The names live in the session's own namespace, but for the radio cycle lock's.
#include <windows.h>

// The frame's window class, and the single-instance mutex of the same name.
constexpr char KADO_WINDOW_CLASS[] = "ZentaraClass";
// Auto-reset events: read the radio state again / end the tray program.
constexpr char KADO_NOTIFY_EVENT[] = "ZentaraNotifyEvent";
constexpr char KADO_CLOSE_EVENT[] = "ZentaraCloseEvent";
// Keeps hotkey handling single while a dialog opened by the hotkey is shown.
constexpr char KADO_KEY_SEMAPHORE[] = "QIRA_Semaphore";
// The first argument that asks a running tray program to end (exact, case-sensitive).
constexpr char KADO_CLOSE_COMMAND[] = "Close";
// Held over every read-and-write cycle of the radio register, by every program. The
// register exists once per machine, so the lock is named machine-wide: a program in
// another session (a scheduled task, a remote shell, another user) takes the same one.
constexpr char RADIO_CYCLE_LOCK_NAME[] = "Global\\ZentaraRadioLock";

// The frame's private window messages.
enum : UINT {
    WM_SCANHOOK_KEY = 0x8064,    // wParam: hook flags, lParam: scan code
    WM_STATUS_REFRESH = 0x8082,  // read the radio state again and update the tray
    WM_APP_EXIT = 0x8078,        // end the tray program
    WM_TRAY_NOTIFY = 0x04C4,     // wParam: icon id, lParam: mouse message
};
