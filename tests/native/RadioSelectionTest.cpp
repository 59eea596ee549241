// The selection pop-up's choices, pictures and moves, decided from the radio state alone.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/RadioSelection.h"

// Checks the selection logic as plain functions: which button is current, which is selected first,
// what the three buttons show, how a move changes the selected index, and which radio writes a
// choice becomes. The tests share no state; each walks a table and labels a failure with that
// row's inputs.
TEST(RadioSelection, CurrentSlotFirstSelectionAndPicturesFollowTheRadios) {
    struct Case {
        bool wlanOn, btOn;
        // With both radios off no button is current, yet the selection still has to start
        // somewhere, so first is 0.
        int current, first;
        // The current button is the one without an "off" picture; with both radios off, none of
        // the three shows one.
        const char* pictures[3];
    } cases[] = {
        {true, true, 0, 0, {"image/4wifiandbt.bmp", "image/4wifi_off.bmp", "image/4bluetooth_off.bmp"}},
        {true, false, 1, 1, {"image/4alloff.bmp", "image/4wifi.bmp", "image/4bluetooth_off.bmp"}},
        {false, true, 2, 2, {"image/4alloff.bmp", "image/4wifi_off.bmp", "image/4bluetooth.bmp"}},
        {false, false, SLOT_NONE, 0, {"image/4wifiandbt.bmp", "image/4wifi.bmp", "image/4bluetooth.bmp"}},
    };
    for (const Case& k : cases) {
        const ThreeButtonLook look = ChooseThreeButtonLook(k.wlanOn, k.btOn);
        SCOPED_TRACE(std::string("wlan ") + (k.wlanOn ? "on" : "off") + ", bt " + (k.btOn ? "on" : "off"));
        EXPECT_EQ(look.current, k.current);
        EXPECT_EQ(look.firstSelection, k.first);
        for (int i = 0; i < 3; ++i) EXPECT_STREQ(look.pictures[i], k.pictures[i]) << "button " << i;
    }
}

TEST(RadioSelection, MovesWrapAtBothEnds) {
    struct Case {
        // buttons is a count, so valid indexes run from 0 to buttons - 1; with a single button
        // both moves end on 0 again.
        int selected, buttons;
        SelectionMove move;
        int expected;
    } cases[] = {
        {0, 3, MOVE_RIGHT, 1}, {1, 3, MOVE_RIGHT, 2}, {2, 3, MOVE_RIGHT, 0},
        {2, 3, MOVE_LEFT, 1},  {1, 3, MOVE_LEFT, 0},  {0, 3, MOVE_LEFT, 2},
        {0, 1, MOVE_RIGHT, 0}, {0, 1, MOVE_LEFT, 0},  {1, 3, MOVE_NONE, 1},
        // Out of range: back into range at the end the move wraps to.
        {5, 3, MOVE_RIGHT, 0}, {-1, 3, MOVE_RIGHT, 0}, {5, 3, MOVE_LEFT, 2}, {-1, 3, MOVE_LEFT, 2},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(MoveSelection(k.selected, k.buttons, k.move), k.expected)
            << k.selected << " of " << k.buttons << ", move " << k.move;
    }
}

TEST(RadioSelection, ChoicesWriteBluetoothFirstAndNeverAnAbsentRadio) {
    struct Case {
        RadioChoice choice;
        bool bothPresent;
        std::string writes;  // B/W for the radio, + on, - off
    } cases[] = {
        {ChoiceBothOn, true, "B+W+"},   {ChoiceWlanOnly, true, "B-W+"}, {ChoiceBtOnly, true, "B+W-"},
        {ChoiceWlanOnly, false, "W+"},  {ChoiceBtOnly, false, "B+"},
    };
    for (const Case& k : cases) {
        // Two entries suffice because a choice writes each radio at most once; only the first n
        // are read back.
        RadioWrite writes[2];
        const int n = ChoiceWrites(k.choice, k.bothPresent, writes);
        std::string seen;
        // Appending in the returned order makes the string comparison check the order too: "B+W-"
        // is Bluetooth on first, then wireless off.
        for (int i = 0; i < n; ++i) seen += std::string(writes[i].bluetooth ? "B" : "W") + (writes[i].on ? "+" : "-");
        EXPECT_EQ(seen, k.writes) << "choice " << k.choice << (k.bothPresent ? ", both fitted" : ", one fitted");
    }
}
