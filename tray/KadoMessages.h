#pragma once
// The tray program's private window messages; other processes and the dialogs rely on
// these values.
#include <windows.h>

enum : UINT {
    WM_SCANHOOK_KEY = 0x8064,    // wParam: hook flags, lParam: scan code
    WM_STATUS_REFRESH = 0x8082,  // read the radio state again and update the tray
    WM_APP_EXIT = 0x8078,        // end the tray program
    WM_TRAY_NOTIFY = 0x04C4,     // wParam: icon id, lParam: mouse message
};
