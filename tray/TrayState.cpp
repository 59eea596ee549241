#include "tray/TrayState.h"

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
