// Two programs switching different radios at the same moment must not undo each other.
#include <gtest/gtest.h>

#include <bitset>
#include <memory>

#include "tests/support/SimFixture.h"

namespace {

// A manual-reset event of a name unique to this test run.
class NamedEvent {
public:
    explicit NamedEvent(const std::string& what)
        : m_name("KadoRaceTest-" + std::to_string(::GetCurrentProcessId()) + "-" + what),
          m_hEvent(::CreateEventA(nullptr, TRUE, FALSE, m_name.c_str())) {}
    ~NamedEvent() { ::CloseHandle(m_hEvent); }
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;
    const std::string m_name;
    const HANDLE m_hEvent;
};

}  // namespace

TEST_F(SimFixture, ConcurrentSwitchesOfDifferentRadiosAreNeverLost) {
    const int kCount = 151;  // odd: each radio ends switched on
    SetRegister(0x1C);
    // Each EC call waits a little before it runs, so that without the cycle lock the other
    // program's cycle falls between a read and its write nearly every time.
    ProcessOptions o = Options({{"HWQX_SIM_DELAY_MS", "2"}});
    o.captureTraces = false;
    o.timeoutMs = 120000;
    NamedEvent wlanReady("wlan"), btReady("bt"), start("start");
    ASSERT_TRUE(wlanReady.m_hEvent && btReady.m_hEvent && start.m_hEvent);
    const std::string toggler = BinDir() + "\\RadioToggler.exe";
    RunningProcess wlan(toggler, {"wlan", std::to_string(kCount), wlanReady.m_name, start.m_name}, o);
    RunningProcess bt(toggler, {"bt", std::to_string(kCount), btReady.m_name, start.m_name}, o);
    const HANDLE ready[2] = {wlanReady.m_hEvent, btReady.m_hEvent};
    ASSERT_EQ(::WaitForMultipleObjects(2, ready, TRUE, 30000), WAIT_OBJECT_0) << "a toggler did not start";
    ::SetEvent(start.m_hEvent);
    EXPECT_EQ(wlan.Wait().exitCode, 0u);
    EXPECT_EQ(bt.Wait().exitCode, 0u);

    EXPECT_EQ(Register(), 0x1F);
    // Each write is read-modify-write of one bit on the latest value, so consecutive
    // writes in the EC's own order differ in at most one bit. A lost update shows as a
    // write that also puts back the other radio's older bit.
    std::vector<unsigned> writes;
    for (const std::string& line : Log())
        if (line.rfind("W BB ", 0) == 0) writes.push_back(std::stoul(line.substr(5), nullptr, 16));
    ASSERT_EQ(writes.size(), 2u * kCount);
    unsigned previous = 0x1C, previousBit = 0;
    int turns = 0;  // how often the radio written changed: the two ran at the same time
    for (size_t i = 0; i < writes.size(); ++i) {
        const unsigned changed = writes[i] ^ previous;
        EXPECT_LE(std::bitset<8>(changed).count(), 1u)
            << "write " << i << ": " << std::hex << previous << " -> " << writes[i];
        if (changed && previousBit && changed != previousBit) ++turns;
        if (changed) previousBit = changed;
        previous = writes[i];
    }
    EXPECT_GE(turns, 10) << "the togglers' writes did not interleave: they ran one after the other";
}
