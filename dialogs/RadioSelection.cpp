#include "dialogs/RadioSelection.h"

ThreeButtonLook ChooseThreeButtonLook(bool wlanOn, bool btOn) {
    if (wlanOn && btOn)
        return {0, 0, {"image/4wifiandbt.bmp", "image/4wifi_off.bmp", "image/4bluetooth_off.bmp"}};
    if (wlanOn)
        return {1, 1, {"image/4alloff.bmp", "image/4wifi.bmp", "image/4bluetooth_off.bmp"}};
    if (btOn)
        return {2, 2, {"image/4alloff.bmp", "image/4wifi_off.bmp", "image/4bluetooth.bmp"}};
    // What the image list gives: every combination is a change.
    return {SLOT_NONE, 0, {"image/4wifiandbt.bmp", "image/4wifi.bmp", "image/4bluetooth.bmp"}};
}

int MoveSelection(int selected, int buttons, SelectionMove move) {
    switch (move) {
        case MOVE_LEFT:
            return (selected <= 0 || selected >= buttons) ? buttons - 1 : selected - 1;
        case MOVE_RIGHT:
            return (selected >= buttons - 1 || selected < 0) ? 0 : selected + 1;
        default:
            return selected;
    }
}

int ChoiceWrites(RadioChoice choice, bool bothPresent, RadioWrite writes[2]) {
    int n = 0;
    switch (choice) {
        case ChoiceBothOn:
            writes[n++] = {true, true};
            writes[n++] = {false, true};
            break;
        case ChoiceWlanOnly:
            if (bothPresent) writes[n++] = {true, false};
            writes[n++] = {false, true};
            break;
        case ChoiceBtOnly:
            writes[n++] = {true, true};
            if (bothPresent) writes[n++] = {false, false};
            break;
    }
    return n;
}
