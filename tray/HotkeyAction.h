#pragma once
// What the frame does with a key event its keyboard hook passed on. Free of any Windows
// API, so it is tested natively; the flag bits are the low-level hook's.
#include <cstdint>

enum : unsigned {
    HOOK_FLAG_EXTENDED = 0x01,  // the key came with the 0xE0 prefix
    HOOK_FLAG_UP = 0x80,        // the key was released
};

enum HotkeyAction : int {
    HOTKEY_NONE,
    HOTKEY_REFRESH,        // read the radios again and update the tray
    HOTKEY_RADIO_DIALOG,   // open the radio pop-up
    HOTKEY_DRIVER_NOTIFY,  // send the radio driver its notification
};

// Presses only: the refresh key (0x71) with or without the prefix, the radio key (E0 04)
// and the driver key (E0 62) only with it. flags and scanCode as the hook's message
// carries them.
HotkeyAction ChooseHotkeyAction(std::uintptr_t flags, std::intptr_t scanCode);
