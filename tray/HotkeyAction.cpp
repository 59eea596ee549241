#include "tray/HotkeyAction.h"

namespace {

enum : std::intptr_t {
    SCAN_RADIO_DIALOG = 0x04,   // with the 0xE0 prefix
    SCAN_DRIVER_NOTIFY = 0x62,  // with the 0xE0 prefix
    SCAN_REFRESH = 0x71,
};

}  // namespace

HotkeyAction ChooseHotkeyAction(std::uintptr_t flags, std::intptr_t scanCode) {
    if (flags & HOOK_FLAG_UP) return HOTKEY_NONE;
    const bool extended = (flags & HOOK_FLAG_EXTENDED) != 0;
    if (scanCode == SCAN_REFRESH) return HOTKEY_REFRESH;
    if (scanCode == SCAN_RADIO_DIALOG && extended) return HOTKEY_RADIO_DIALOG;
    if (scanCode == SCAN_DRIVER_NOTIFY && extended) return HOTKEY_DRIVER_NOTIFY;
    return HOTKEY_NONE;
}
