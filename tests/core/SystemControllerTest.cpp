// The radio controller against a recording stand-in for the EC library's entry point.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/EcLibrary.h"
#include "core/SystemController.h"

namespace {

struct Call {
    uint8_t command;
    std::vector<uint8_t> input;
    bool hasOutput;
    int32_t outputLength;
    bool operator==(const Call& o) const {
        return command == o.command && input == o.input && hasOutput == o.hasOutput &&
               outputLength == o.outputLength;
    }
};

struct FakeEc {
    uint8_t reg = 0;
    bool answersReads = true;
    bool takesWrites = true;
    unsigned failingReads = 0;  // bit n set: read n (from 0) leaves the output alone
    unsigned reads = 0;
    std::vector<Call> calls;
} s_ec;

int HWQX_CALL FakeEvaluate(uint8_t command, uint8_t* input, int32_t inputLength, uint8_t* output,
                           int32_t outputLength) {
    s_ec.calls.push_back({command, std::vector<uint8_t>(input, input + inputLength),
                          output != nullptr, outputLength});
    const bool fails = command == EC_CMD_READ && (s_ec.failingReads >> s_ec.reads++ & 1);
    if (command == EC_CMD_READ && s_ec.answersReads && !fails && output) *output = s_ec.reg;
    if (command == EC_CMD_WRITE && s_ec.takesWrites) s_ec.reg = input[1];
    return 1;
}

void PrintTo(const Call& c, std::ostream* os) {
    *os << (c.command == EC_CMD_READ ? "read" : c.command == EC_CMD_WRITE ? "write" : "call");
    for (uint8_t b : c.input) *os << " " << std::hex << int(b);
}

const Call kRead{EC_CMD_READ, {0xBB}, true, 1};
Call Write(uint8_t v) { return Call{EC_CMD_WRITE, {0xBB, v}, false, 0}; }

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_ec = FakeEc();
        g_pfnEvaluate = &FakeEvaluate;
    }
    void TearDown() override { g_pfnEvaluate = nullptr; }
    SystemController c;
};

struct Bits {
    int wlanOn, btOn, wlanPresent, btPresent, killSwitchOn;
};

Bits Read(const SystemController& c) {
    return {c.IsWirelessOn(), c.IsBluetoothOn(), c.IsWirelessPresent(), c.IsBluetoothPresent(),
            c.IsKillSwitchOn()};
}

}  // namespace

TEST_F(ControllerTest, AccessorsReportEachBitAsOneOrZero) {
    struct Case {
        uint8_t reg;
        Bits bits;
    } cases[] = {
        {0x00, {0, 0, 0, 0, 0}}, {0x1F, {1, 1, 1, 1, 1}}, {0x01, {1, 0, 0, 0, 0}},
        {0x02, {0, 1, 0, 0, 0}}, {0x04, {0, 0, 1, 0, 0}}, {0x08, {0, 0, 0, 1, 0}},
        {0x10, {0, 0, 0, 0, 1}}, {0xE0, {0, 0, 0, 0, 0}}, {0xFF, {1, 1, 1, 1, 1}},
    };
    for (const Case& k : cases) {
        s_ec.reg = k.reg;
        EXPECT_TRUE(c.ReadStatus());
        Bits b = Read(c);
        EXPECT_EQ(b.wlanOn, k.bits.wlanOn) << std::hex << int(k.reg);
        EXPECT_EQ(b.btOn, k.bits.btOn) << std::hex << int(k.reg);
        EXPECT_EQ(b.wlanPresent, k.bits.wlanPresent) << std::hex << int(k.reg);
        EXPECT_EQ(b.btPresent, k.bits.btPresent) << std::hex << int(k.reg);
        EXPECT_EQ(b.killSwitchOn, k.bits.killSwitchOn) << std::hex << int(k.reg);
    }
}

TEST_F(ControllerTest, ReadSendsCommand176ForRegisterBBWithOneByteOutput) {
    s_ec.reg = 0x1C;
    c.ReadStatus();
    EXPECT_EQ(s_ec.calls, std::vector<Call>{kRead});
    EXPECT_EQ(c.m_status, 0x1C);
}

TEST_F(ControllerTest, LibraryThatNeverAnswersLeavesThePreset) {
    s_ec.answersReads = false;
    c.ReadStatus();
    EXPECT_EQ(c.m_status, 0x66);
    Bits b = Read(c);
    EXPECT_EQ(b.wlanOn, 0);
    EXPECT_EQ(b.btOn, 1);
    EXPECT_EQ(b.wlanPresent, 1);
    EXPECT_EQ(b.btPresent, 0);
    EXPECT_EQ(b.killSwitchOn, 0);
}

// A failed read leaves the output byte alone, and the library's result says nothing: only
// a second read with another preset tells a failure from a register that holds 0x66. A
// write is read back at once: only the register tells whether the EC took it.
TEST_F(ControllerTest, ASwitchTellsWhetherTheRegisterShowsIt) {
    struct Case {
        uint8_t reg;
        bool answersReads, takesWrites;
        unsigned failingReads;
        std::vector<Call> calls;  // of SetWireless(TRUE)
        SwitchOutcome outcome;
        uint8_t status;
        unsigned failedReads, failedWrites;
        const char* what;
    } cases[] = {
        {0x1C, true, true, 0, {kRead, Write(0x1D), kRead}, SWITCH_DONE, 0x1C, 0, 0,
         "a normal read is one call"},
        {0x66, true, true, 0, {kRead, kRead, Write(0x67), kRead}, SWITCH_DONE, 0x66, 0, 0,
         "a register that holds the preset"},
        {0x1C, true, true, 1, {kRead, kRead, Write(0x1D), kRead}, SWITCH_DONE, 0x1C, 0, 0,
         "the second read answers"},
        {0x1C, false, true, 0, {kRead, kRead}, SWITCH_NOT_READ, 0x66, 1, 0, "no read answers: no write"},
        {0x1C, true, true, 3, {kRead, kRead}, SWITCH_NOT_READ, 0x66, 1, 0, "both reads fail: no write"},
        {0x1C, true, false, 0, {kRead, Write(0x1D), kRead}, SWITCH_NOT_WRITTEN, 0x1C, 0, 1,
         "the EC keeps the old value"},
        {0x1C, true, true, 6, {kRead, Write(0x1D), kRead, kRead}, SWITCH_UNCONFIRMED, 0x1C, 1, 0,
         "the read-back fails, and its second read too"},
    };
    for (const Case& k : cases) {
        s_ec = FakeEc();
        s_ec.reg = k.reg;
        s_ec.answersReads = k.answersReads;
        s_ec.takesWrites = k.takesWrites;
        s_ec.failingReads = k.failingReads;
        SystemController fresh;
        EXPECT_EQ(fresh.SetWireless(TRUE), k.outcome == SWITCH_DONE ? TRUE : FALSE) << k.what;
        EXPECT_EQ(fresh.LastSwitch(), k.outcome) << k.what;
        EXPECT_EQ(s_ec.calls, k.calls) << k.what;
        EXPECT_EQ(fresh.m_status, k.status) << k.what;
        EXPECT_EQ(fresh.FailedReads(), k.failedReads) << k.what;
        EXPECT_EQ(fresh.FailedWrites(), k.failedWrites) << k.what;
    }
}

TEST_F(ControllerTest, FailedReadsAreCountedAcrossReadsAndSwitches) {
    s_ec.answersReads = false;
    c.ReadStatus();
    c.SetBluetooth(FALSE);
    s_ec.answersReads = true;
    s_ec.reg = 0x1F;
    c.ReadStatus();
    EXPECT_EQ(c.FailedReads(), 2u);
    EXPECT_EQ(c.m_status, 0x1F);
    EXPECT_EQ(s_ec.calls.size(), 5u) << "two reads each, then one";
}

TEST_F(ControllerTest, SetWritesTheWholeByteWithOneBitChanged) {
    struct Case {
        uint8_t reg;
        bool wireless;
        BOOL on;
        uint8_t written;
    } cases[] = {
        {0x1C, true, TRUE, 0x1D},   // upper bits and presence carried over
        {0xFF, false, FALSE, 0xFD},
        {0xFF, true, FALSE, 0xFE},
        {0xE0, false, 2, 0xE2},     // any nonzero value means on
        {0x00, true, TRUE, 0x01},   // no presence or kill-switch check here
        {0x03, true, TRUE, 0x03},   // already on: written unchanged all the same
    };
    for (const Case& k : cases) {
        s_ec = FakeEc();
        s_ec.reg = k.reg;
        EXPECT_TRUE(k.wireless ? c.SetWireless(k.on) : c.SetBluetooth(k.on));
        std::vector<Call> expected{kRead, Write(k.written), kRead};
        EXPECT_EQ(s_ec.calls, expected) << std::hex << int(k.reg);
    }
}

TEST_F(ControllerTest, CachedStatusIsTheValueReadBeforeTheWrite) {
    s_ec.reg = 0x1C;
    c.SetWireless(TRUE);
    EXPECT_EQ(c.IsWirelessOn(), 0);
    c.ReadStatus();
    EXPECT_EQ(c.IsWirelessOn(), 1);
}

TEST_F(ControllerTest, SwitchingBothRadiosIsTwoCompleteCycles) {
    s_ec.reg = 0x1C;
    c.SetWireless(TRUE);
    c.SetBluetooth(TRUE);
    std::vector<Call> expected{kRead, Write(0x1D), kRead, kRead, Write(0x1F), kRead};
    EXPECT_EQ(s_ec.calls, expected);
}

TEST_F(ControllerTest, NotifyWithoutDeviceMakesNoRequest) {
    // A request on the null handle would fail and leave its error behind.
    ::SetLastError(ERROR_SUCCESS);
    EXPECT_TRUE(c.NotifyDriver(RADIO_NOTIFY_TAG, 0, 0));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(s_ec.calls.empty());
}

TEST(ControllerUnbound, NoCallThroughANullEntryPoint) {
    g_pfnEvaluate = nullptr;
    SystemController c;
    EXPECT_TRUE(c.ReadStatus());
    EXPECT_EQ(c.m_status, 0x66);
    EXPECT_FALSE(c.SetBluetooth(TRUE));
    EXPECT_EQ(c.FailedReads(), 2u);
}

// Binding runs against the simulator library next to the test program.
TEST(EcLibraryBinding, FreshLoadIsFreedAgain) {
    ASSERT_EQ(::GetModuleHandleA("HWQX"), nullptr);
    HMODULE module = nullptr;
    EXPECT_TRUE(BindEcLibrary(&module));
    EXPECT_NE(module, nullptr);
    EXPECT_NE(g_pfnEvaluate, nullptr);
    FreeEcLibrary(module);
    EXPECT_EQ(g_pfnEvaluate, nullptr);
    EXPECT_EQ(::GetModuleHandleA("HWQX"), nullptr);
}

TEST(EcLibraryBinding, LibraryAlreadyPresentIsUsedAndNotFreed) {
    HMODULE mine = ::LoadLibraryA("HWQX.dll");
    ASSERT_NE(mine, nullptr);
    HMODULE module = nullptr;
    EXPECT_FALSE(BindEcLibrary(&module));
    EXPECT_EQ(module, mine);
    EXPECT_EQ(reinterpret_cast<FARPROC>(g_pfnEvaluate), ::GetProcAddress(mine, "HWQXEvaluate"));
    FreeEcLibrary(module);
    // Still loaded: the only reference is ours, which the binding did not take.
    EXPECT_EQ(::GetModuleHandleA("HWQX"), mine);
    ::FreeLibrary(mine);
    EXPECT_EQ(::GetModuleHandleA("HWQX"), nullptr);
}
