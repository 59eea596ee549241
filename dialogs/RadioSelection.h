#pragma once
// What the radio selection pop-up offers, decided from the radio state alone. Free of any
// window, so the choices, pictures and moves are tested natively.
#include <cstdint>

// A combination the user can switch to, and the writes that make it (Bluetooth first).
enum RadioChoice : int {
    ChoiceBothOn,    // Bluetooth on, then WLAN on
    ChoiceWlanOnly,  // Bluetooth off where fitted, then WLAN on
    ChoiceBtOnly,    // Bluetooth on, then WLAN off where fitted
};

enum SelectionMove : int { MOVE_NONE, MOVE_LEFT, MOVE_RIGHT };

// Slot index meaning "no slot matches the radios": neither radio is on.
enum : int { SLOT_NONE = 3 };

// The three-button layout for one radio state: which slot matches it, where the selection
// starts, and the strip each of the buttons 1001, 1002, 1003 shows (coloured for the
// slot in force and grey for the others; all coloured when none is).
struct ThreeButtonLook {
    int current;
    int firstSelection;
    const char* pictures[3];
};
ThreeButtonLook ChooseThreeButtonLook(bool wlanOn, bool btOn);

// The selection after a move among buttons slots, wrapping at both ends; a selection out
// of range counts as the nearer end it wrapped from.
int MoveSelection(int selected, int buttons, SelectionMove move);

// One radio write of a choice: Bluetooth or WLAN, switched on or off.
struct RadioWrite {
    bool bluetooth;
    bool on;
};
// The writes of choice in their order (at most two); returns their number. With only one
// radio fitted, the other radio is never written.
int ChoiceWrites(RadioChoice choice, bool bothPresent, RadioWrite writes[2]);
