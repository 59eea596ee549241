/*
 * Sends the key's press and release to SendInput as one batch, so no other input can fall between
 * them.
 */
#include "sim/RefreshKey.h"

#include <windows.h>

enum : WORD { SCAN_STATUS_REFRESH = 0x71 };

bool TypeRefreshKey() {
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wScan = SCAN_STATUS_REFRESH;
        key.ki.dwFlags = KEYEVENTF_SCANCODE;
    }
    keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    return ::SendInput(2, keys, sizeof(INPUT)) == 2;
}
