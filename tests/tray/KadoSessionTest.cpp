// The system's power and session notifications, delivered to the frame as the system
// would send them: resume refreshes, a lock takes the keyboard hook away until the unlock,
// and after a console disconnect only the console's return brings the hook back.
#include <gtest/gtest.h>

#include "tests/support/Input.h"
#include "tests/tray/KadoFixture.h"

namespace {

class KadoSession : public KadoTest {
protected:
    // Whether the refresh key reaches the frame now.
    bool HookWorks() {
        size_t before = Refreshes();
        TapScanKey(0x71, false);
        if (WaitForRefreshes(before + 1, 3000)) return true;
        // A missing refresh must not be a late one.
        PumpFor(300);
        return Refreshes() != before;
    }
};

}  // namespace

TEST_F(KadoSession, OnlyTheTwoResumeEventsRefresh) {
    StartKado();
    ASSERT_EQ(WaitForTrayState(143), 143u);
    struct Case {
        WPARAM event;
        uint8_t reg;
        UINT icon;  // 0: no refresh, the icon stays
    } cases[] = {
        {PBT_APMSUSPEND, 0x1C, 0},
        {PBT_APMRESUMESUSPEND, 0x1D, 147},
        {PBT_APMPOWERSTATUSCHANGE, 0x1E, 0},
        {PBT_APMRESUMEAUTOMATIC, 0x1E, 145},
        {PBT_POWERSETTINGCHANGE, 0x1F, 0},
        {PBT_APMBATTERYLOW, 0x1F, 0},
    };
    UINT shown = 143;
    for (const Case& k : cases) {
        SetRegister(k.reg);
        size_t before = Refreshes();
        EXPECT_EQ(::SendMessageA(m_frame, WM_POWERBROADCAST, k.event, 0), TRUE) << k.event;
        EXPECT_EQ(Refreshes(), before + (k.icon ? 1 : 0)) << k.event;
        if (k.icon) shown = k.icon;
        EXPECT_EQ(WaitForTrayState(shown), shown) << k.event;
    }
    ExitKado();
}

TEST_F(KadoSession, LockUnlockAndConsoleDisconnectMoveTheHook) {
    StartKado();
    ASSERT_TRUE(HookWorks());
    struct Step {
        WPARAM event;
        bool refreshes, hookAfter;
        const char* what;
    } steps[] = {
        {WTS_SESSION_LOCK, false, false, "lock"},
        {WTS_SESSION_UNLOCK, true, true, "unlock"},
        {WTS_CONSOLE_DISCONNECT, false, true, "console disconnect"},
        {WTS_SESSION_LOCK, false, false, "lock while disconnected"},
        {WTS_SESSION_UNLOCK, true, false, "unlock while disconnected"},
        {WTS_CONSOLE_CONNECT, true, true, "console connect"},
        {WTS_SESSION_LOCK, false, false, "lock after reconnecting"},
        {WTS_SESSION_UNLOCK, true, true, "unlock after reconnecting"},
        {WTS_REMOTE_CONNECT, false, true, "remote connect"},
        {WTS_SESSION_LOGON, false, true, "logon"},
        {WTS_SESSION_REMOTE_CONTROL, false, true, "remote control"},
    };
    uint8_t reg = 0x1F;
    UINT shown = 143;
    for (const Step& step : steps) {
        // A different state before each step: a refresh shows in the icon.
        reg = reg == 0x1D ? 0x1E : 0x1D;
        const UINT icon = reg == 0x1D ? 147 : 145;
        SetRegister(reg);
        size_t refreshes = Refreshes();
        EXPECT_EQ(::SendMessageA(m_frame, WM_WTSSESSION_CHANGE, step.event, 1), 1) << step.what;
        EXPECT_EQ(Refreshes(), refreshes + (step.refreshes ? 1 : 0)) << step.what;
        if (step.refreshes) shown = icon;
        EXPECT_EQ(WaitForTrayState(shown), shown) << step.what;
        bool hook = HookWorks();
        EXPECT_EQ(hook, step.hookAfter) << step.what;
        if (hook) shown = icon;
        ASSERT_EQ(WaitForTrayState(shown), shown) << step.what;
    }
    ExitKado();
}
