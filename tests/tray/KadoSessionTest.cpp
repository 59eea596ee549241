// The system's power and session notifications, delivered to the frame as the system
// would send them: resume and the display coming on refresh and renew the keyboard hook, a
// lock takes the hook away until the unlock, and after a console disconnect only the
// console's return brings the hook back. Windows removes a hook whose thread was busy too
// long, which Wine never does: the tests see the renewal in the program's trace.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "tests/support/Input.h"
#include "tests/tray/KadoFixture.h"

namespace {

const char kFreshHook[] = "ScanHook: the keyboard hook is installed afresh";

// A power-setting notification as Windows sends it: lParam points into the receiver's
// memory, so the setting is written there. 0 when it could not be.
LPARAM PowerSettingIn(DWORD pid, const GUID& setting, DWORD length, DWORD value) {
    BYTE data[offsetof(POWERBROADCAST_SETTING, Data) + sizeof(DWORD)] = {};
    POWERBROADCAST_SETTING header = {setting, length, {0}};
    std::memcpy(data, &header, offsetof(POWERBROADCAST_SETTING, Data));
    std::memcpy(data + offsetof(POWERBROADCAST_SETTING, Data), &value, sizeof value);
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) {
        ADD_FAILURE() << "the program cannot be opened";
        return 0;
    }
    void* remote = ::VirtualAllocEx(process, nullptr, sizeof data, MEM_COMMIT, PAGE_READWRITE);
    if (remote && !::WriteProcessMemory(process, remote, data, sizeof data, nullptr)) remote = nullptr;
    ::CloseHandle(process);
    if (!remote) ADD_FAILURE() << "the setting could not be written into the program";
    return reinterpret_cast<LPARAM>(remote);
}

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

TEST_F(KadoSession, ResumeAndTheDisplayComingOnReadTheRadiosAndRenewTheHook) {
    StartKado();
    ASSERT_EQ(WaitForTrayState(143), 143u);
    const DWORD pid = m_kado->ProcessId();
    const GUID other = GUID_ACDC_POWER_SOURCE;
    enum { OFF = 0, ON = 1, DIMMED = 2 };
    struct Case {
        const char* what;
        WPARAM event;
        LPARAM setting;
        uint8_t reg;
        UINT icon;  // 0: no refresh, the icon stays
    } cases[] = {
        {"suspend", PBT_APMSUSPEND, 0, 0x1C, 0},
        {"resume by the user", PBT_APMRESUMESUSPEND, 0, 0x1D, 147},
        {"power source", PBT_APMPOWERSTATUSCHANGE, 0, 0x1E, 0},
        {"resume by itself", PBT_APMRESUMEAUTOMATIC, 0, 0x1E, 145},
        {"a setting without its data", PBT_POWERSETTINGCHANGE, 0, 0x1F, 0},
        {"battery low", PBT_APMBATTERYLOW, 0, 0x1F, 0},
        // Windows tells the state in force at registration: on, no change.
        {"display on at registration", PBT_POWERSETTINGCHANGE,
         PowerSettingIn(pid, GUID_CONSOLE_DISPLAY_STATE, 4, ON), 0x1F, 0},
        {"display off", PBT_POWERSETTINGCHANGE, PowerSettingIn(pid, GUID_CONSOLE_DISPLAY_STATE, 4, OFF), 0x1F, 0},
        {"display on (modern standby ends)", PBT_POWERSETTINGCHANGE,
         PowerSettingIn(pid, GUID_CONSOLE_DISPLAY_STATE, 4, ON), 0x1F, 143},
        {"display dimmed", PBT_POWERSETTINGCHANGE, PowerSettingIn(pid, GUID_CONSOLE_DISPLAY_STATE, 4, DIMMED),
         0x1D, 0},
        {"display on from dimmed", PBT_POWERSETTINGCHANGE,
         PowerSettingIn(pid, GUID_CONSOLE_DISPLAY_STATE, 4, ON), 0x1D, 147},
        {"display on again", PBT_POWERSETTINGCHANGE, PowerSettingIn(pid, GUID_CONSOLE_DISPLAY_STATE, 4, ON),
         0x1E, 0},
        {"another setting", PBT_POWERSETTINGCHANGE, PowerSettingIn(pid, other, 4, ON), 0x1E, 0},
        {"display off again", PBT_POWERSETTINGCHANGE,
         PowerSettingIn(pid, GUID_CONSOLE_DISPLAY_STATE, 4, OFF), 0x1E, 0},
        {"a display setting without its data", PBT_POWERSETTINGCHANGE,
         PowerSettingIn(pid, GUID_CONSOLE_DISPLAY_STATE, 0, ON), 0x1E, 0},
    };
    UINT shown = 143;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetRegister(k.reg);
        const size_t before = Refreshes(), hooks = m_kado->Count(kFreshHook);
        EXPECT_EQ(::SendMessageA(m_frame, WM_POWERBROADCAST, k.event, k.setting), TRUE);
        EXPECT_EQ(Refreshes(), before + (k.icon ? 1 : 0));
        EXPECT_EQ(m_kado->Count(kFreshHook), hooks + (k.icon ? 1 : 0)) << "the hook was not renewed";
        if (k.icon) shown = k.icon;
        EXPECT_EQ(WaitForTrayState(shown), shown);
    }
    EXPECT_TRUE(HookWorks());
    ExitKado();
}

// Every EC call waits 1.5 s, longer than Windows lets a key wait for a hook: after each slow
// read on the hook's thread the hook is installed afresh, and keys still reach it.
TEST_F(KadoSession, ASlowReadIsFollowedByAFreshHook) {
    StartKado({}, "", {{"HWQX_SIM_DELAY_MS", "1500"}});
    const size_t hooks = m_kado->Count(kFreshHook);
    // A key typed while the desktop still puts up the first icon can miss the hooks: the key
    // is typed again until a refresh answers it.
    auto slowRefresh = [this] {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const size_t before = Refreshes();
            TapScanKey(SCAN_REFRESH, false);
            if (WaitForRefreshes(before + 1, 8000)) return true;
        }
        return false;
    };
    for (size_t i = 1; i <= 2; ++i) {
        ASSERT_TRUE(slowRefresh()) << "no refresh key was answered";
        EXPECT_TRUE(m_kado->WaitForCount(kFreshHook, hooks + i, 10000)) << "no fresh hook after a slow read";
    }
    ExitKado();

    // A quick read leaves the hook as it is.
    StartKado();
    ASSERT_TRUE(HookWorks());
    ASSERT_TRUE(HookWorks());
    EXPECT_EQ(m_kado->Count(kFreshHook), 0u);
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
