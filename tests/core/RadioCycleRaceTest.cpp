// Two programs switching different radios at the same moment must not undo each other.
#include <gtest/gtest.h>

#include "tests/support/RadioRace.h"
#include "tests/support/SimFixture.h"

TEST_F(SimFixture, ConcurrentSwitchesOfDifferentRadiosAreNeverLost) {
    const int kCount = 151;  // odd: each radio ends switched on
    SetRegister(0x1C);
    // Each EC call waits a little before it runs, so that without the cycle lock the other
    // program's cycle falls between a read and its write nearly every time.
    ASSERT_TRUE(RunTogglers(kCount, false, Options({{"HWQX_SIM_DELAY_MS", "2"}})).Ok());

    EXPECT_EQ(Register(), 0x1F);
    const WriteOrder order = ReadWriteOrder(Log(), 0x1C);
    EXPECT_EQ(order.writes, 2u * kCount);
    EXPECT_TRUE(order.lost.empty()) << order.lost.front();
    EXPECT_GE(order.turns, 10) << "the togglers' writes did not interleave: they ran one after the other";
}
