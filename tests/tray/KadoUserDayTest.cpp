// A user's day with the tray program, as one scenario: pop-ups opened each of the three
// ways, picks by pointer and by keys, the pointer resting where a pop-up opens and then
// leaving, another program in front, the hard switch turned, KadoCmd switching in
// between, and finally "Kado Close". KADO_USER_DAY_STEPS sets the number of pop-ups (a
// short day by default; bench/user_day.sh runs a long one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/support/Input.h"
#include "tests/support/WaitUntil.h"
#include "tests/tray/KadoFixture.h"

namespace {

// A register the day meets, the pop-up it opens (by width), and what the two picks give.
struct Radios {
    uint8_t reg;
    LONG popupWidth;
    uint8_t afterRightEnter;  // right arrow, then Enter
    int clickedButton;
    uint8_t afterClick;
};
const Radios kDay[] = {
    {0x1F, 257, 0x1D, 1003, 0x1E},  // both on
    {0x1C, 257, 0x1D, 1001, 0x1F},  // both off
    {0x0F, 104, 0x0F, 1005, 0x0F},  // the hard switch turned off: nothing switches
    {0x1D, 257, 0x1E, 1001, 0x1F},  // WiFi only
    {0x14, 104, 0x15, 1002, 0x15},  // WiFi alone, off
    {0x1E, 257, 0x1F, 1002, 0x1D},  // Bluetooth only
};

// The tray icon each register of the day shows.
UINT TrayIconOf(uint8_t reg) {
    switch (reg) {
        case 0x1F: return 143;
        case 0x1C: case 0x0F: return 144;
        case 0x1E: return 145;
        case 0x1D: case 0x15: return 147;
        case 0x14: return 148;
        default: return 0;
    }
}

enum Way { HOTKEY, OPTION_COMMAND, ICON_DOUBLE_CLICK };
enum Pick { RIGHT_ENTER, CLICK, POINTER_LEAVES, OTHER_PROGRAM_IN_FRONT };

int Steps() {
    const char* steps = std::getenv("KADO_USER_DAY_STEPS");
    return steps ? std::atoi(steps) : 12;
}

}  // namespace

class KadoUserDay : public KadoTest {
protected:
    HWND Open(Way way) {
        if (way == HOTKEY) return OpenPopupByHotkey();
        if (way == OPTION_COMMAND) ::PostMessageA(m_frame, WM_COMMAND, 32771, 0);
        if (way == ICON_DOUBLE_CLICK) ::PostMessageA(m_frame, 0x04C4, 128, WM_LBUTTONDBLCLK);
        HWND popup = WaitForPopup();
        DWORD_PTR ignored;
        if (popup) ::SendMessageTimeoutA(popup, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
        return popup;
    }
};

TEST_F(KadoUserDay, EveryPopupOfTheDayDoesWhatTheUserMeant) {
    const POINT middle = {::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2};
    HWND other = ::CreateWindowExA(0, "STATIC", "another program", WS_POPUP, 100, 100, 200, 80, nullptr, nullptr,
                                   nullptr, nullptr);
    StartKado();
    const int steps = Steps();
    DWORD slowestClose = 0;
    for (int i = 0; i < steps; ++i) {
        const Radios& radios = kDay[i % 6];
        const Way way = static_cast<Way>((i + i / 6) % 3);
        const Pick pick = static_cast<Pick>((i + i / 3) % 4);
        SCOPED_TRACE(testing::Message() << "step " << i << ": register " << std::hex << int(radios.reg)
                                        << std::dec << ", way " << way << ", pick " << pick);
        const bool selection = radios.popupWidth == 257 || radios.reg == 0x14;
        SetRegister(radios.reg);
        MoveMouseTo(pick == POINTER_LEAVES ? middle.x : kRestingPointer.x,
                    pick == POINTER_LEAVES ? middle.y : kRestingPointer.y);
        HWND popup = Open(way);
        ASSERT_NE(popup, nullptr);
        RECT r = {};
        ::GetWindowRect(popup, &r);
        EXPECT_EQ(r.right - r.left, radios.popupWidth) << "not the pop-up that fits";

        uint8_t expected = radios.reg;
        switch (pick) {
            case RIGHT_ENTER:
                if (selection) WaitUntil([&] { return ::GetForegroundWindow() == popup; }, 2000);
                TapScanKey(SCAN_RIGHT, false);
                TapScanKey(SCAN_ENTER, false);
                expected = radios.afterRightEnter;
                break;
            case CLICK: {
                const POINT p = CentreOf(::GetDlgItem(popup, radios.clickedButton));
                ClickAt(p.x, p.y);
                MoveMouseTo(kRestingPointer.x, kRestingPointer.y);
                expected = radios.afterClick;
                break;
            }
            case POINTER_LEAVES: {
                // Resting where it opened, then moving a little on the button, then away.
                const POINT p = CentreOf(::GetDlgItem(popup, selection ? 1002 : 1005));
                for (int k = 0; k < 4; ++k) {
                    MoveMouseTo(p.x + k % 2, p.y);
                    PumpFor(250);
                }
                MoveMouseTo(kRestingPointer.x, kRestingPointer.y);
                const DWORD left = ::GetTickCount();
                EXPECT_TRUE(WaitForPopupGone(5000)) << "outlived the pointer's leaving by more than 5 s";
                slowestClose = std::max(slowestClose, ::GetTickCount() - left);
                break;
            }
            case OTHER_PROGRAM_IN_FRONT:
                ::ShowWindow(other, SW_SHOW);
                ::SetForegroundWindow(other);
                EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == other; }, 2000));
                // Typed into the other program: not for the selection behind it.
                TapScanKey(SCAN_LEFT, false);
                if (selection) TapScanKey(SCAN_ENTER, false);
                PumpFor(300);
                EXPECT_EQ(Popup(), popup) << "a key typed into the other program reached the pop-up";
                TapScanKey(SCAN_REFRESH, false);
                break;
        }
        EXPECT_TRUE(WaitForPopupGone());
        ::ShowWindow(other, SW_HIDE);
        ASSERT_TRUE(WaitForHookAtFrame());
        EXPECT_EQ(Register(), expected);
        EXPECT_EQ(WaitForTrayState(TrayIconOf(static_cast<uint8_t>(expected))), TrayIconOf(static_cast<uint8_t>(expected)));

        // Now and then KadoCmd switches in between, and the icon follows it.
        if (i % 5 == 4 && expected != 0x0F && expected != 0x14 && expected != 0x15) {
            EXPECT_EQ(Run("KadoCmd.exe", {"/set=10"}).exitCode, 0u);
            EXPECT_EQ(Register(), 0x1D);
            EXPECT_EQ(WaitForTrayState(147), 147u);
        }
    }
    std::printf("[ measured ] %d pop-ups; the slowest closed %lu ms after the pointer left\n", steps, slowestClose);
    EXPECT_EQ(Run("Kado.exe", {"Close"}).exitCode, 0u);
    ASSERT_TRUE(m_kado->WaitForExit(5000)) << "did not end on Close";
    EXPECT_EQ(m_kado->ExitCode(), 0u);
    EXPECT_EQ(WaitForTrayState(0), 0u) << "an icon was left behind";
    ::DestroyWindow(other);
}
