#include "tray/TrayState.h"

#include "ui/res/resource.h"

// Each state number is also the icon's and the tip's resource id: the two lists must agree.
static_assert(TRAY_BOTH_ON == IDI_BOTH_ON && TRAY_BOTH_OFF == IDI_BOTH_OFF, "tray state ids");
static_assert(TRAY_BT_ON == IDI_BT_ON && TRAY_BT_OFF == IDI_BT_OFF, "tray state ids");
static_assert(TRAY_WLAN_ON == IDI_WLAN_ON && TRAY_WLAN_OFF == IDI_WLAN_OFF, "tray state ids");

unsigned ChooseTrayState(const RadioFlags& f) {
    const bool wlan = f.wlanPresent && f.hardSwitchOn && f.wlanOn;
    const bool bt = f.btPresent && f.hardSwitchOn && f.btOn;
    if (f.wlanPresent && f.btPresent) {
        if (wlan && bt) return TRAY_BOTH_ON;
        if (wlan) return TRAY_WLAN_ON;
        if (bt) return TRAY_BT_ON;
        return TRAY_BOTH_OFF;
    }
    if (f.wlanPresent) return wlan ? TRAY_WLAN_ON : TRAY_WLAN_OFF;
    if (f.btPresent) return bt ? TRAY_BT_ON : TRAY_BT_OFF;
    return TRAY_BOTH_OFF;
}
