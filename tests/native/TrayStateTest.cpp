// The tray state for every combination that matters.
#include <gtest/gtest.h>

#include "tray/TrayState.h"

TEST(ChooseTrayState, FollowsPresenceHardSwitchAndOnBits) {
    struct Case {
        RadioFlags f;  // wlanPresent, btPresent, hardSwitchOn, wlanOn, btOn
        unsigned state;
    } cases[] = {
        {{0, 0, 1, 1, 1}, TRAY_BOTH_OFF},  // nothing present
        {{0, 0, 0, 0, 0}, TRAY_BOTH_OFF},
        {{1, 0, 1, 1, 1}, TRAY_WLAN_ON},   // Bluetooth's on bit ignored
        {{1, 0, 1, 0, 1}, TRAY_WLAN_OFF},
        {{1, 0, 0, 1, 1}, TRAY_WLAN_OFF},  // hard switch off
        {{0, 1, 1, 1, 1}, TRAY_BT_ON},
        {{0, 1, 1, 1, 0}, TRAY_BT_OFF},
        {{0, 1, 0, 1, 1}, TRAY_BT_OFF},
        {{1, 1, 0, 1, 1}, TRAY_BOTH_OFF},
        {{1, 1, 1, 1, 1}, TRAY_BOTH_ON},
        {{1, 1, 1, 1, 0}, TRAY_WLAN_ON},
        {{1, 1, 1, 0, 1}, TRAY_BT_ON},
        {{1, 1, 1, 0, 0}, TRAY_BOTH_OFF},
    };
    for (const Case& k : cases) {
        const RadioFlags& f = k.f;
        EXPECT_EQ(ChooseTrayState(f), k.state)
            << f.wlanPresent << f.btPresent << f.hardSwitchOn << f.wlanOn << f.btOn;
    }
}
