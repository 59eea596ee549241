// Two programs switching different radios at the same moment must not undo each other.
#include <gtest/gtest.h>

#include <bitset>
#include <memory>

#include "tests/support/SimFixture.h"

TEST_F(SimFixture, ConcurrentSwitchesOfDifferentRadiosAreNeverLost) {
    const int kCount = 151;  // odd: each radio ends switched on
    SetRegister(0x1C);
    ProcessOptions o = Options();
    o.captureTraces = false;
    o.timeoutMs = 120000;
    std::string toggler = BinDir() + "\\RadioToggler.exe";
    auto wlan = std::make_unique<RunningProcess>(toggler, std::vector<std::string>{"wlan", std::to_string(kCount)}, o);
    auto bt = std::make_unique<RunningProcess>(toggler, std::vector<std::string>{"bt", std::to_string(kCount)}, o);
    EXPECT_EQ(wlan->Wait().exitCode, 0u);
    EXPECT_EQ(bt->Wait().exitCode, 0u);

    EXPECT_EQ(Register(), 0x1F);
    // Each write is read-modify-write of one bit on the latest value, so consecutive
    // writes in the EC's own order differ in at most one bit. A lost update shows as a
    // write that also puts back the other radio's older bit.
    std::vector<unsigned> writes;
    for (const std::string& line : Log())
        if (line.rfind("W BB ", 0) == 0) writes.push_back(std::stoul(line.substr(5), nullptr, 16));
    ASSERT_EQ(writes.size(), 2u * kCount);
    unsigned previous = 0x1C;
    for (size_t i = 0; i < writes.size(); ++i) {
        EXPECT_LE(std::bitset<8>(writes[i] ^ previous).count(), 1u)
            << "write " << i << ": " << std::hex << previous << " -> " << writes[i];
        previous = writes[i];
    }
}
