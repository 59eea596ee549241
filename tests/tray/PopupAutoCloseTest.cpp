// The pop-ups' count-down against the user's time for notifications (Settings,
// Accessibility, "Dismiss notifications after this amount of time"), through a stand-in for
// the system's setting: Wine keeps none. The count-down runs on a plain window with the
// functions both pop-ups start it with.
#include <gtest/gtest.h>

#include <windows.h>

#include "dialogs/RadioPopup.h"

namespace {

const UINT_PTR TIMER_ID = 7;

bool s_bKnown = false;
ULONG s_nSeconds = 0;

bool StandInDuration(ULONG& seconds) {
    seconds = s_nSeconds;
    return s_bKnown;
}

class PopupAutoClose : public ::testing::Test {
protected:
    void SetUp() override { SetMessageDurationQueryForTesting(&StandInDuration); }
    void TearDown() override { SetMessageDurationQueryForTesting(nullptr); }

    static void SetUsersTime(bool known, ULONG seconds) {
        s_bKnown = known;
        s_nSeconds = seconds;
    }

    // Starts the count-down on a window of its own and waits up to limitMs for it to end:
    // the milliseconds it took, or 0 when it had not ended.
    static DWORD CountDown(DWORD limitMs) {
        HWND window = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        EXPECT_NE(window, nullptr);
        const DWORD start = ::GetTickCount();
        RestartAutoClose(window, TIMER_ID);
        DWORD took = 0;
        for (MSG msg; took == 0 && ::GetTickCount() - start < limitMs; ::Sleep(10)) {
            while (::PeekMessageA(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE))
                if (msg.wParam == TIMER_ID) took = ::GetTickCount() - start;
        }
        ::DestroyWindow(window);
        return took;
    }
};

}  // namespace

TEST_F(PopupAutoClose, TakesTheUsersTimeOnlyWhenItIsLongerThanWindowsDefault) {
    const struct {
        bool known;
        ULONG seconds;
        UINT ms;
        const char* what;
    } cases[] = {
        {false, 0, 4000, "no setting kept"},
        {true, 5, 4000, "Windows' default"},
        {true, 1, 4000, "shorter than the default"},
        {true, 0, 4000, "nothing"},
        {true, 7, 7000, "7 s"},
        {true, 15, 15000, "15 s"},
        {true, 300, 300000, "5 min"},
        {true, 0xFFFFFFFFu, USER_TIMER_MAXIMUM / 1000 * 1000, "past the longest timer"},
    };
    for (const auto& c : cases) {
        SetUsersTime(c.known, c.seconds);
        EXPECT_EQ(PopupAutoCloseMs(), c.ms) << c.what;
    }
}

TEST_F(PopupAutoClose, AUserWhoAskedFor15SecondsStillHasThePopupAfter6) {
    SetUsersTime(true, 15);
    EXPECT_EQ(CountDown(6000), 0u) << "closed before the user's time";

    // At Windows' default the pop-up closes after about 4 s, as it always did.
    SetUsersTime(true, 5);
    const DWORD took = CountDown(8000);
    EXPECT_GE(took, 3500u);
    EXPECT_LE(took, 6000u);
}
