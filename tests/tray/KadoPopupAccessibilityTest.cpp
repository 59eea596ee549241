// The radio pop-ups as a screen reader meets them: the names of the pop-up and of its
// buttons, the button with the focus when it opens, and the focus and its events following
// the highlight as it moves, all read through Active Accessibility from this process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Input.h"
#include "tests/support/WaitUntil.h"
#include "tests/tray/Accessibility.h"
#include "tests/tray/KadoFixture.h"

namespace {

const char kSelectionPopup[] = "Kado: choose which radios are on";
const char kSwitchOffPopup[] = "Kado: the hard radio switch is off";
const char kChangeBoth[] = "Change Status to Bluetooth & WiFi ON";
const char kChangeWlan[] = "Change Status to WiFi ON";
const char kChangeBt[] = "Change Status to Bluetooth ON";
const char kCurrentBoth[] = "Current Status : Bluetooth & WiFi ON";
const char kCurrentWlan[] = "Current Status : WiFi ON";
const char kCurrentBt[] = "Current Status : Bluetooth ON";

struct NamedButton {
    int id;
    std::string name;
};

class KadoPopupAccess : public KadoTest {
protected:
    void SetUp() override {
        KadoTest::SetUp();
        MoveMouseTo(kRestingPointer.x, kRestingPointer.y);
    }

    // Every shown button by its name; the pop-up has its own too.
    static void ExpectNames(HWND popup, const char* popupName, const std::vector<NamedButton>& buttons) {
        EXPECT_EQ(AccName(popup), popupName);
        for (const NamedButton& b : buttons) EXPECT_EQ(AccName(::GetDlgItem(popup, b.id)), b.name) << b.id;
    }

    // Waits until the last focus event is about the button, and checks that the event
    // names it.
    static void ExpectAnnounced(HWND popup, const FocusEvents& events, const NamedButton& button) {
        HWND hwnd = ::GetDlgItem(popup, button.id);
        EXPECT_TRUE(WaitUntil([&] { return !events.Seen().empty() && events.Seen().back().hwnd == hwnd; }))
            << "no focus event for " << button.id;
        if (!events.Seen().empty()) {
            EXPECT_EQ(AccName(events.Seen().back()), button.name);
        }
    }

    // The same, and once things have settled no event was about anything else.
    static void ExpectAnnouncedAlone(HWND popup, const FocusEvents& events, const NamedButton& button) {
        ExpectAnnounced(popup, events, button);
        PumpFor(200);
        for (const WinEvent& e : events.Seen())
            EXPECT_EQ(::GetDlgCtrlID(e.hwnd), button.id) << "a focus event for another window";
    }

    // The keyboard focus is on the button, as the system and Active Accessibility see it:
    // screen readers that check the focus state ignore a focus event for any other window.
    static void ExpectFocusOn(HWND popup, int id) {
        HWND button = ::GetDlgItem(popup, id);
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        const DWORD thread = ::GetWindowThreadProcessId(popup, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return ::GetGUIThreadInfo(thread, &info) && info.hwndFocus == button; }))
            << id << " does not have the keyboard focus but " << ::GetDlgCtrlID(info.hwndFocus);
        EXPECT_TRUE(AccFocused(button)) << id << " is not the focused object";
    }

    // Lets a moment pass and checks that no focus event came.
    static void ExpectNothingAnnounced(const FocusEvents& events) {
        PumpFor(300);
        EXPECT_TRUE(events.Seen().empty()) << "a focus event for " << ::GetDlgCtrlID(events.Seen().front().hwnd);
    }

    ComThread m_com;
};

struct NamesCase {
    uint8_t reg;
    const char* popup;
    std::vector<NamedButton> buttons;  // the shown ones
    NamedButton focused;               // the highlighted one
    const char* what;
};

}  // namespace

TEST_F(KadoPopupAccess, EachPopupAndButtonIsNamedAndTheHighlightedButtonHasTheFocus) {
    const NamesCase cases[] = {
        {0x1F, kSelectionPopup, {{1001, kCurrentBoth}, {1002, kChangeWlan}, {1003, kChangeBt}}, {1001, kCurrentBoth},
         "both on"},
        {0x1D, kSelectionPopup, {{1001, kChangeBoth}, {1002, kCurrentWlan}, {1003, kChangeBt}}, {1002, kCurrentWlan},
         "WiFi on"},
        {0x1E, kSelectionPopup, {{1001, kChangeBoth}, {1002, kChangeWlan}, {1003, kCurrentBt}}, {1003, kCurrentBt},
         "Bluetooth on"},
        {0x1C, kSelectionPopup, {{1001, kChangeBoth}, {1002, kChangeWlan}, {1003, kChangeBt}}, {1001, kChangeBoth},
         "both off: nothing is current"},
        {0x1A, kSelectionPopup, {{1002, kCurrentBt}}, {1002, kCurrentBt}, "Bluetooth alone, on"},
        {0x18, kSelectionPopup, {{1002, kChangeBt}}, {1002, kChangeBt}, "Bluetooth alone, off"},
        {0x15, kSelectionPopup, {{1002, kCurrentWlan}}, {1002, kCurrentWlan}, "WiFi alone, on"},
        {0x14, kSelectionPopup, {{1002, kChangeWlan}}, {1002, kChangeWlan}, "WiFi alone, off"},
        {0x16, kSelectionPopup, {{1002, kChangeWlan}}, {1002, kChangeWlan},
         "WiFi alone, off, the missing Bluetooth's on-bit set"},
        {0x19, kSelectionPopup, {{1002, kChangeBt}}, {1002, kChangeBt},
         "Bluetooth alone, off, the missing WiFi's on-bit set"},
        {0x0F, kSwitchOffPopup, {{1005, "Bluetooth and WiFi are off. The hard switch must be ON."}},
         {1005, "Bluetooth and WiFi are off. The hard switch must be ON."}, "switched off, both fitted"},
        {0x05, kSwitchOffPopup, {{1005, "WiFi is off. The hard switch must be ON."}},
         {1005, "WiFi is off. The hard switch must be ON."}, "switched off, WiFi alone"},
        {0x0A, kSwitchOffPopup, {{1005, "Bluetooth is off. The hard switch must be ON."}},
         {1005, "Bluetooth is off. The hard switch must be ON."}, "switched off, Bluetooth alone"},
    };
    StartKado();
    for (const NamesCase& k : cases) {
        SCOPED_TRACE(k.what);
        SetRegister(k.reg);
        FocusEvents events(m_kado->ProcessId());
        ASSERT_TRUE(events.Hooked());
        HWND popup = OpenPopupByHotkey();
        ASSERT_NE(popup, nullptr);
        ExpectNames(popup, k.popup, k.buttons);
        // What a screen reader announces of the opened pop-up: the button with the focus.
        ExpectAnnounced(popup, events, k.focused);
        EXPECT_TRUE(AccFocused(::GetDlgItem(popup, k.focused.id))) << k.focused.id << " does not have the focus";
        TapScanKey(SCAN_REFRESH, false);
        EXPECT_TRUE(WaitForPopupGone());
        ASSERT_TRUE(WaitForHookAtFrame());
    }
    ExitKado();
}

namespace {

enum Move { SCAN_RIGHT_KEY, SCAN_LEFT_KEY, HOTKEY, VIRTUAL_RIGHT_KEY, TAB_KEY, HOVER_1001 };

struct MoveCase {
    Move move;
    int highlighted;  // afterwards
    bool announced;
    const char* what;
};

void Do(Move move, HWND popup) {
    switch (move) {
        case SCAN_RIGHT_KEY: TapScanKey(SCAN_RIGHT, false); break;
        case SCAN_LEFT_KEY: TapScanKey(SCAN_LEFT, false); break;
        case HOTKEY: TapScanKey(SCAN_HOTKEY, true); break;
        // What a keyboard sends: the dialog reads the virtual-key code as the hook reads
        // the scan code.
        case VIRTUAL_RIGHT_KEY: TapVirtualKey(VK_RIGHT); break;
        case TAB_KEY: TapVirtualKey(VK_TAB); break;
        case HOVER_1001: {
            RECT r;
            ::GetWindowRect(::GetDlgItem(popup, 1001), &r);
            MoveMouseTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            break;
        }
    }
}

}  // namespace

TEST_F(KadoPopupAccess, EveryMoveOfTheHighlightMovesTheFocusAndIsAnnounced) {
    const MoveCase moves[] = {
        {SCAN_RIGHT_KEY, 1002, true, "right arrow"},
        {HOTKEY, 1003, true, "the hotkey"},
        {VIRTUAL_RIGHT_KEY, 1001, true, "right arrow with its virtual-key code, wrapping"},
        {SCAN_LEFT_KEY, 1003, true, "left arrow, wrapping"},
        {SCAN_LEFT_KEY, 1002, true, "left arrow"},
        {TAB_KEY, 1002, false, "Tab moves nothing"},
        {HOVER_1001, 1001, true, "the pointer resting on a button"},
    };
    const std::vector<NamedButton> names = {{1001, kCurrentBoth}, {1002, kChangeWlan}, {1003, kChangeBt}};
    StartKado();
    FocusEvents events(m_kado->ProcessId());
    ASSERT_TRUE(events.Hooked());
    HWND popup = OpenPopupByHotkey();
    ASSERT_NE(popup, nullptr);
    for (const MoveCase& m : moves) {
        SCOPED_TRACE(m.what);
        PumpFor(100);
        events.Clear();
        Do(m.move, popup);
        if (m.announced) ExpectAnnouncedAlone(popup, events, names[static_cast<size_t>(m.highlighted - 1001)]);
        else ExpectNothingAnnounced(events);
        ExpectFocusOn(popup, m.highlighted);
        // The names say what each button does whichever is highlighted.
        ExpectNames(popup, kSelectionPopup, names);
    }
    MoveMouseTo(kRestingPointer.x, kRestingPointer.y);
    TapScanKey(SCAN_REFRESH, false);
    EXPECT_TRUE(WaitForPopupGone());
    EXPECT_EQ(Register(), 0x1F);

    // One button: the arrows have nowhere to go, and nothing is announced again.
    ASSERT_TRUE(WaitForHookAtFrame());
    SetRegister(0x1A);
    popup = OpenPopupByHotkey();
    ASSERT_NE(popup, nullptr);
    PumpFor(100);
    events.Clear();
    TapScanKey(SCAN_RIGHT, false);
    ExpectNothingAnnounced(events);
    TapScanKey(SCAN_REFRESH, false);
    EXPECT_TRUE(WaitForPopupGone());
    ExitKado();
}

TEST_F(KadoPopupAccess, APopupLeftForAnotherWindowAnnouncesNothingUnderThePointer) {
    StartKado();
    HWND popup = OpenPopupByHotkey();
    ASSERT_NE(popup, nullptr);
    // The user turns to another program's window while the pop-up is still open.
    HWND elsewhere = ::CreateWindowExA(0, "STATIC", "elsewhere", WS_POPUP | WS_VISIBLE, 100, 100, 200, 80, nullptr,
                                       nullptr, nullptr, nullptr);
    ::SetForegroundWindow(elsewhere);
    PumpFor(100);
    ASSERT_EQ(::GetForegroundWindow(), elsewhere);
    FocusEvents events(m_kado->ProcessId());
    ASSERT_TRUE(events.Hooked());
    RECT r;
    ::GetWindowRect(::GetDlgItem(popup, 1002), &r);
    MoveMouseTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PumpFor(200);
    ExpectNothingAnnounced(events);
    EXPECT_EQ(::GetForegroundWindow(), elsewhere);
    MoveMouseTo(kRestingPointer.x, kRestingPointer.y);
    TapScanKey(SCAN_REFRESH, false);
    EXPECT_TRUE(WaitForPopupGone());
    ::DestroyWindow(elsewhere);
    ExitKado();
}

namespace {

// The window of the pop-up's process just above popup in the Z order, or null.
HWND ProcessWindowAbove(HWND popup) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(popup, &pid);
    for (HWND w = ::GetWindow(popup, GW_HWNDPREV); w; w = ::GetWindow(w, GW_HWNDPREV)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(w, &owner);
        if (owner == pid && ::IsWindowVisible(w)) return w;
    }
    return nullptr;
}

}  // namespace

TEST_F(KadoPopupAccess, AnnouncingAMoveLeavesTheButtonsTooltipInFront) {
    StartKado();
    HWND popup = OpenPopupByHotkey();
    ASSERT_NE(popup, nullptr);
    RECT r;
    ::GetWindowRect(::GetDlgItem(popup, 1002), &r);
    MoveMouseTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    HWND tip = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (tip = ProcessWindowAbove(popup)) != nullptr; })) << "no tooltip";
    char cls[32] = {};
    ::GetClassNameA(tip, cls, sizeof cls);
    ASSERT_STREQ(cls, "tooltips_class32");
    TapScanKey(SCAN_RIGHT, false);
    PumpFor(300);
    EXPECT_EQ(ProcessWindowAbove(popup), tip) << "the pop-up came in front of its tooltip";
    MoveMouseTo(kRestingPointer.x, kRestingPointer.y);
    TapScanKey(SCAN_REFRESH, false);
    EXPECT_TRUE(WaitForPopupGone());
    ExitKado();
}
