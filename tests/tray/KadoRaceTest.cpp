// Two programs switching different radios at once, each telling the tray program after
// every switch: Kado reads the register at notifications meanwhile, no switch is lost, and
// once the switching stops the icon shows the final state without a backlog of reads.
#include <gtest/gtest.h>

#include "tests/support/Input.h"
#include "tests/support/RadioRace.h"
#include "tests/tray/KadoFixture.h"

TEST_F(KadoTest, TwoProgramsSwitchingWhileKadoRefreshesLoseNoSwitch) {
    const int kCount = 1000;  // even: each radio ends switched off
    SetRegister(0x1F);
    StartKado();
    ::DeleteFileA(m_log.c_str());
    const size_t before = Refreshes();
    ASSERT_TRUE(RunTogglers(kCount, true, Options()).Ok());
    const size_t during = Refreshes() - before;

    EXPECT_EQ(Register(), 0x1C);
    const WriteOrder order = ReadWriteOrder(Log(), 0x1F);
    EXPECT_EQ(order.writes, 2u * kCount);
    EXPECT_TRUE(order.lost.empty()) << order.lost.front();
    EXPECT_GE(order.turns, 10) << "the togglers' writes did not interleave";

    // Notifications that come while a refresh is waiting to run add nothing to it: when the
    // switching stops, at most the refresh under way and one more are left to run.
    size_t settled = Refreshes();
    for (int quiet = 0; quiet < 5;) {
        PumpFor(100);
        const size_t now = Refreshes();
        quiet = now == settled ? quiet + 1 : 0;
        settled = now;
    }
    std::printf("[ figures  ] %d switches each: %zu refreshes meanwhile, %zu after\n", kCount,
                during, settled - before - during);
    EXPECT_GT(during, 10u) << "Kado did not read the register along the way";
    EXPECT_LE(settled - before - during, 2u) << "refreshes queued up behind the notifications";
    EXPECT_EQ(WaitForTrayState(144), 144u);
    ExitKado();
}
