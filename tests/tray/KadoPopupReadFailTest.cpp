// Picks in the radio pop-up that the EC does not carry out: when the register cannot be
// read any more nothing is written, and when a write does not take the pick says so; the
// pop-up goes all the same, and the tray shows what the register holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/Input.h"
#include "tests/tray/KadoFixture.h"

namespace {

bool IsWrite(const std::string& line) { return !line.empty() && line[0] == 'W'; }

}  // namespace

TEST_F(KadoTest, APopupPickAfterAFailedReadWritesNothingAndCloses) {
    StartKado();
    SetRegister(0x1F);
    ASSERT_NE(OpenPopupByHotkey(), nullptr);
    // From here every read fails: the state file holds no register.
    ASSERT_TRUE(WriteFileText(m_state, "ZZ\n"));
    const size_t calls = Log().size();
    TapScanKey(SCAN_RIGHT, false);
    PumpFor(50);
    TapScanKey(SCAN_ENTER, false);
    EXPECT_TRUE(WaitForPopupGone());
    std::vector<std::string> log = Log();
    log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(std::min(calls, log.size())));
    EXPECT_FALSE(log.empty()) << "the pick did not read the register";
    EXPECT_EQ(std::count_if(log.begin(), log.end(), IsWrite), 0);
    EXPECT_EQ(ReadFileText(m_state), "ZZ\n");
    SetRegister(0x1F);
    ASSERT_TRUE(WaitForHookAtFrame());
    ExitKado();
}

TEST_F(KadoTest, APopupPickWhoseWriteFailsIsTracedAndTheTrayShowsTheTruth) {
    // Kado's first write fails: the pick's Bluetooth write, made before the WLAN one.
    StartKado({}, "", {{"HWQX_SIM_FAIL", "W1"}});
    SetRegister(0x1C);
    ASSERT_NE(OpenPopupByHotkey(), nullptr);
    TapScanKey(SCAN_ENTER, false);
    EXPECT_TRUE(WaitForPopupGone());
    EXPECT_EQ(Register(), 0x1D);
    EXPECT_EQ(m_kado->Count("CKadoDlg: the pick of choice 0: switching Bluetooth on failed: the EC "
                            "did not take the write"),
              1u);
    EXPECT_EQ(WaitForTrayState(147), 147u) << "the tray must show WLAN on and Bluetooth off";
    ASSERT_TRUE(WaitForHookAtFrame());
    ExitKado();
}
