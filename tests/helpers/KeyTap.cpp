// KeyTap: types keys as a keyboard would, for scripts that drive the tray program by hand
// (its pop-ups open on keys no desktop keyboard has). Each argument is one key, pressed
// and released: a scan code in hex, with "e0" in front for the 0xE0 prefix ("e004" is the
// radio hotkey, "71" the refresh key), "vk:HH" for a key by virtual-key code ("vk:1B" is
// Esc), or "move:X,Y" to put the mouse pointer there.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/Input.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        int x, y;
        unsigned vk;
        if (sscanf(arg, "move:%d,%d", &x, &y) == 2) {
            MoveMouseTo(x, y);
            continue;
        }
        if (sscanf(arg, "vk:%x", &vk) == 1) {
            TapVirtualKey(static_cast<WORD>(vk));
            ::Sleep(50);
            continue;
        }
        const bool extended = strncmp(arg, "e0", 2) == 0 && strlen(arg) > 2;
        char* end = nullptr;
        const unsigned long scan = strtoul(extended ? arg + 2 : arg, &end, 16);
        if (!end || *end || scan == 0 || scan > 0xFF) {
            fprintf(stderr, "KeyTap: not a scan code: %s\n", arg);
            return 2;
        }
        TapScanKey(static_cast<WORD>(scan), extended);
        ::Sleep(50);
    }
    return 0;
}
