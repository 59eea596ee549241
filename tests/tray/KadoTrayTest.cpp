// What the tray shows: the state icon for every kind of radio state, and the way KadoCmd
// and the named events make the running tray program read the state again.
#include <gtest/gtest.h>

#include "core/KadoContract.h"
#include "tests/support/Files.h"
#include "tests/support/Input.h"
#include "tests/tray/KadoFixture.h"

namespace {

class KadoTray : public KadoTest {
protected:
    // Opens one of the tray program's named events, as another process would.
    HANDLE OpenSignal(const char* name) {
        HANDLE event = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
        EXPECT_NE(event, nullptr) << name;
        return event;
    }
};

}  // namespace

TEST_F(KadoTray, EveryRadioStateShowsItsIcon) {
    // Ordered so that no two neighbours expect the same icon: a refresh that changed
    // nothing cannot pass for the next row.
    struct Row {
        uint8_t reg;
        UINT icon;
        const char* what;
    } rows[] = {
        {0x13, 144, "nothing fitted (on bits set)"},
        {0x17, 147, "WLAN only, switch on, WLAN on (BT on bit ignored)"},
        {0x16, 148, "WLAN only, switch on, WLAN off"},
        {0x1B, 145, "BT only, switch on, BT on (WLAN on bit ignored)"},
        {0x05, 148, "WLAN only, switch off, WLAN on"},
        {0x19, 146, "BT only, switch on, BT off"},
        {0x0F, 144, "both, switch off, both on"},
        {0x0A, 146, "BT only, switch off, BT on"},
        {0xFF, 143, "both on, switch on (bits 5 to 7 set)"},
        {0x1D, 147, "both, switch on, WLAN on, BT off"},
        {0x1E, 145, "both, switch on, WLAN off, BT on"},
        {0x1C, 144, "both, switch on, both off"},
    };
    SetRegister(0x1F);
    StartKado();
    ASSERT_EQ(WaitForTrayState(143), 143u);
    for (const Row& row : rows) {
        SetRegister(row.reg);
        size_t before = Refreshes(), noDevice = m_kado->Count(kNoDeviceTrace);
        // Sent, not posted: the read and its traces are done when the call returns.
        EXPECT_EQ(::SendMessageA(m_frame, 0x8082, 0, 0), 1);
        EXPECT_EQ(Refreshes(), before + 1) << row.what;
        EXPECT_EQ(m_kado->Count(kNoDeviceTrace), noDevice + (row.reg & 0x0C ? 0 : 1)) << row.what;
        EXPECT_EQ(WaitForTrayState(row.icon), row.icon) << row.what;
    }
    Pixels shown;
    ShownTrayState(nullptr, &shown);
    SaveScreenshot(shown, "kado_tray_144");
    ExitKado();
}

TEST_F(KadoTray, KadoCmdSwitchesAndTheTrayFollows) {
    SetRegister(0x1F);
    StartKado();
    ASSERT_EQ(WaitForTrayState(143), 143u);
    struct Step {
        const char* set;
        UINT icon;
    } steps[] = {{"/set=00", 144}, {"/set=10", 147}, {"/set=01", 145}, {"/set=11", 143}};
    for (const Step& step : steps) {
        size_t before = Refreshes();
        ProcessResult r = Run("KadoCmd.exe", {step.set});
        EXPECT_EQ(r.exitCode, 0u);
        EXPECT_TRUE(WaitForRefreshes(before + 1)) << step.set << ": the tray did not refresh";
        EXPECT_EQ(WaitForTrayState(step.icon), step.icon) << step.set;
        if (step.icon == 144) SaveScreenshot(CaptureScreen(), "kado_after_set00");
    }
    ExitKado();
}

TEST_F(KadoTray, NotificationsInQuickSuccessionGiveOneToThreeRefreshes) {
    StartKado();
    HANDLE notify = OpenSignal(KADO_NOTIFY_EVENT);
    ASSERT_NE(notify, nullptr);
    size_t before = Refreshes();
    for (int i = 0; i < 3; ++i) ::SetEvent(notify);
    EXPECT_TRUE(WaitForRefreshes(before + 1));
    PumpFor(500);
    EXPECT_LE(Refreshes(), before + 3);
    ::CloseHandle(notify);
    ExitKado();
}

TEST_F(KadoTray, NotifyAndCloseTogetherRefreshOnceThenEnd) {
    StartKado();
    HANDLE notify = OpenSignal(KADO_NOTIFY_EVENT), close = OpenSignal(KADO_CLOSE_EVENT);
    ASSERT_TRUE(notify && close);
    size_t before = Refreshes();
    ::SetEvent(notify);
    ::SetEvent(close);
    ASSERT_TRUE(m_kado->WaitForExit(5000)) << "the close signal did not end the program";
    EXPECT_EQ(m_kado->ExitCode(), 0u);
    EXPECT_EQ(Refreshes(), before + 1);
    EXPECT_EQ(WaitForTrayState(0), 0u);
    ::CloseHandle(notify);
    ::CloseHandle(close);
}

// A refresh whose read failed has only the read preset to show: the tray keeps what it
// read last, and says why in the log.
TEST_F(KadoTray, ARefreshThatCannotReadKeepsTheLastStateShown) {
    const char kKept[] = "[KADO] The radio state could not be read: the tray keeps the last state read.";
    SetRegister(0x1D);
    StartKado();
    ASSERT_EQ(WaitForTrayState(147), 147u);
    ASSERT_TRUE(WriteFileText(m_state, "ZZ\n"));
    const size_t before = Refreshes();
    EXPECT_EQ(::SendMessageA(m_frame, WM_STATUS_REFRESH, 0, 0), 1);
    EXPECT_EQ(Refreshes(), before + 1);
    EXPECT_EQ(m_kado->Count(kKept), 1u);
    // The preset would show as WLAN fitted and off with the hard switch off (148).
    PumpFor(300);
    EXPECT_EQ(ShownTrayState(), 147u);
    SetRegister(0x1C);
    EXPECT_EQ(::SendMessageA(m_frame, WM_STATUS_REFRESH, 0, 0), 1);
    EXPECT_EQ(WaitForTrayState(144), 144u);
    EXPECT_EQ(m_kado->Count(kKept), 1u);
    ExitKado();
}

// The simulator's switch plays the platform's part: after the register changes it types
// the status-refresh key, and the tray follows without anyone pressing it.
TEST_F(KadoTray, TheSimulatedHardSwitchAndDevicesMoveTheIcon) {
    struct Step {
        std::vector<std::string> args;
        UINT icon;
        bool refresh;
    } steps[] = {
        {{"switch", "off"}, 144, true},
        {{"switch", "on"}, 143, true},
        {{"remove", "bt"}, 147, true},
        {{"fit", "bt"}, 143, true},
        {{"--no-key", "switch", "off"}, 143, false},
    };
    SetRegister(0x1F);
    StartKado();
    ASSERT_EQ(WaitForTrayState(143), 143u);
    for (const Step& step : steps) {
        const std::string what = step.args[0] + " " + step.args[1];
        const size_t before = Refreshes();
        ProcessResult r = Run("HwqxSim.exe", step.args);
        EXPECT_EQ(r.exitCode, 0u) << what;
        EXPECT_EQ(r.err, "") << what;
        if (step.refresh) {
            EXPECT_TRUE(WaitForRefreshes(before + 1)) << what << ": the tray did not refresh";
        } else {
            PumpFor(1000);
            SyncWithFrame();
            EXPECT_EQ(Refreshes(), before) << what;
        }
        EXPECT_EQ(WaitForTrayState(step.icon), step.icon) << what;
    }
    ExitKado();
}
