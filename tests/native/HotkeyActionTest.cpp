// The frame's choice of action for each key event its hook passes on.
#include <gtest/gtest.h>

#include "tray/HotkeyAction.h"

TEST(ChooseHotkeyAction, ActsOnPressesOfItsThreeKeys) {
    struct Case {
        std::uintptr_t flags;  // 0x01 extended (E0 prefix), 0x80 released, 0x10 injected
        std::intptr_t scanCode;
        HotkeyAction action;
    } cases[] = {
        {0x00, 0x71, HOTKEY_REFRESH},        // the refresh key, either way
        {0x01, 0x71, HOTKEY_REFRESH},
        {0x11, 0x71, HOTKEY_REFRESH},
        {0x80, 0x71, HOTKEY_NONE},           // releases do nothing
        {0x81, 0x71, HOTKEY_NONE},
        {0x01, 0x04, HOTKEY_RADIO_DIALOG},   // E0 04
        {0x11, 0x04, HOTKEY_RADIO_DIALOG},   // as SendInput delivers it
        {0x00, 0x04, HOTKEY_NONE},           // 04 without the prefix
        {0x91, 0x04, HOTKEY_NONE},
        {0x01, 0x62, HOTKEY_DRIVER_NOTIFY},  // E0 62
        {0x00, 0x62, HOTKEY_NONE},
        {0x81, 0x62, HOTKEY_NONE},
        {0x01, 0x1C, HOTKEY_NONE},           // keys of the pop-ups only
        {0x00, 0x4B, HOTKEY_NONE},
        {0x01, 0x171, HOTKEY_NONE},          // only the whole scan code counts
        {0x01, 0x104, HOTKEY_NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseHotkeyAction(c.flags, c.scanCode), c.action)
            << std::hex << "flags " << c.flags << " scan code " << c.scanCode;
    }
}
