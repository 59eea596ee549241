#pragma once
// Which state icon and tip the tray shows for a radio state: one number names both the
// icon resource and the tip string. Free of any Windows API.
#include "core/RadioFlags.h"

enum : unsigned {
    TRAY_BOTH_ON = 143,
    TRAY_BOTH_OFF = 144,
    TRAY_BT_ON = 145,
    TRAY_BT_OFF = 146,
    TRAY_WLAN_ON = 147,
    TRAY_WLAN_OFF = 148,
};

// A radio that is absent, or any radio while the hard switch is off, counts as off.
unsigned ChooseTrayState(const RadioFlags& f);
