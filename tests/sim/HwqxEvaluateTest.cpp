// The simulator's entry point called directly, as the callers call it, with its test
// controls set in this process's environment (it reads them at every call).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/HwqxApi.h"
#include "core/RadioStatus.h"
#include "tests/support/Files.h"
#include "tests/support/SimFixture.h"
#include "tests/support/TempDir.h"

namespace {

// One call: a read ('R') or a write ('W') of value.
struct EcCall {
    char kind;
    uint8_t value = 0;
};

class SimLibrary : public SimFixture {
protected:
    void SetUp() override { SetControls({}); }
    void TearDown() override {
        Unload();
        for (const auto& kv : m_saved)
            ::SetEnvironmentVariableA(kv.first.c_str(), kv.second.first ? kv.second.second.c_str() : nullptr);
    }

    // The fixture's state and log, plus controls, in this process's environment (restored
    // at the end); each load starts the call counts afresh.
    void SetControls(std::vector<std::pair<std::string, std::string>> controls) {
        Unload();
        for (const auto& kv : Options(controls).env) {
            if (!m_saved.count(kv.first)) {
                char value[4096];
                DWORD n = ::GetEnvironmentVariableA(kv.first.c_str(), value, sizeof value);
                m_saved[kv.first] = {n > 0 && n < sizeof value, std::string(value, n < sizeof value ? n : 0)};
            }
            ::SetEnvironmentVariableA(kv.first.c_str(), kv.second.empty() ? nullptr : kv.second.c_str());
        }
        ::DeleteFileA(m_log.c_str());
        m_module = ::LoadLibraryA((BinDir() + "\\HWQX.dll").c_str());
        ASSERT_NE(m_module, nullptr);
        m_evaluate = reinterpret_cast<HWQX_EVALUATE_FN>(::GetProcAddress(m_module, HWQX_EXPORT_NAME));
        ASSERT_NE(m_evaluate, nullptr);
    }
    void Unload() {
        if (m_module) ::FreeLibrary(m_module);
        m_module = nullptr;
    }

    // Reads as the radio controller does, into a byte preset to 0x66; the result and byte.
    std::pair<int, uint8_t> Read() {
        uint8_t in[1] = {EC_REG_RADIO}, out = EC_READ_PRESET;
        int result = m_evaluate(EC_CMD_READ, in, 1, &out, 1);
        return {result, out};
    }
    int Write(uint8_t value) {
        uint8_t in[2] = {EC_REG_RADIO, value};
        return m_evaluate(EC_CMD_WRITE, in, 2, nullptr, 0);
    }

    HMODULE m_module = nullptr;
    HWQX_EVALUATE_FN m_evaluate = nullptr;
    std::map<std::string, std::pair<bool, std::string>> m_saved;  // set before?, value
};

}  // namespace

TEST_F(SimLibrary, FailsTheNthReadOrWriteOfTheProcessOnCue) {
    struct Case {
        const char* fail;
        std::vector<EcCall> calls;
        std::vector<int> results;
        std::vector<std::string> log;
        int after;
    } cases[] = {
        // Presence read well, then the read inside the switch fails: the worst case for a
        // caller that trusts its second read.
        {"R2", {{'R'}, {'R'}, {'R'}}, {1, 0, 1}, {"R BB 1C", "R BB --", "R BB 1C"}, 0x1C},
        {"W1", {{'W', 0x1D}, {'W', 0x1E}}, {0, 1}, {"W BB --", "W BB 1E"}, 0x1E},
        {"r1,w2", {{'R'}, {'W', 0x1D}, {'W', 0x1F}, {'R'}}, {0, 1, 0, 1},
         {"R BB --", "W BB 1D", "W BB --", "R BB 1D"}, 0x1D},
        {"W2,R3", {{'R'}, {'W', 0x1D}, {'R'}}, {1, 1, 1}, {"R BB 1C", "W BB 1D", "R BB 1D"}, 0x1D},
        // A value the simulator cannot use fails every call rather than none.
        {"R2,R3", {{'R'}, {'W', 0x1D}}, {0, 0}, {"R BB --", "W BB --"}, 0x1C},
        {"R0", {{'R'}}, {0}, {"R BB --"}, 0x1C},
        {"X1", {{'R'}}, {0}, {"R BB --"}, 0x1C},
        {"R1,", {{'R'}}, {0}, {"R BB --"}, 0x1C},
    };
    for (const Case& k : cases) {
        SetRegister(0x1C);
        SetControls({{"HWQX_SIM_FAIL", k.fail}});
        std::vector<int> results;
        for (const EcCall& c : k.calls) {
            if (c.kind == 'W') {
                results.push_back(Write(c.value));
                continue;
            }
            std::pair<int, uint8_t> r = Read();
            results.push_back(r.first);
            EXPECT_EQ(r.second, r.first ? Register() : EC_READ_PRESET)
                << k.fail << ": a failed read leaves the output alone";
        }
        EXPECT_EQ(results, k.results) << k.fail;
        EXPECT_EQ(Log(), k.log) << k.fail;
        EXPECT_EQ(Register(), k.after) << k.fail;
    }
}

TEST_F(SimLibrary, DelaysEveryCallOnCue) {
    SetRegister(0x1C);
    SetControls({{"HWQX_SIM_DELAY_MS", "150"}});
    const DWORD start = ::GetTickCount();
    EXPECT_EQ(Read().first, 1);
    EXPECT_EQ(Write(0x1D), 1);
    // A lower bound only: the delay is the control's whole point. (The tick count may lag
    // by one timer interval.)
    EXPECT_GE(::GetTickCount() - start, 2u * 150 - 32);
    EXPECT_EQ(Register(), 0x1D);

    for (const char* unusable : {"x", "-5", "10001", "1 0"}) {
        SetControls({{"HWQX_SIM_DELAY_MS", unusable}});
        EXPECT_EQ(Read().first, 0) << unusable;
        EXPECT_EQ(Write(0x1E), 0) << unusable;
        EXPECT_EQ(Log(), (std::vector<std::string>{"R BB --", "W BB --"})) << unusable;
    }
    EXPECT_EQ(Register(), 0x1D);
}

TEST_F(SimLibrary, MalformedCallsAreLoggedAsSuchAndChangeNothing) {
    uint8_t read[1] = {EC_REG_RADIO}, other[1] = {0xBC}, write[2] = {EC_REG_RADIO, 0x1F};
    uint8_t wrongWrite[2] = {0xBA, 0x1F}, out = EC_READ_PRESET;
    struct Case {
        uint8_t command;
        uint8_t* input;
        int32_t inputLength;
        uint8_t* output;
        int32_t outputLength;
        const char* log;
    } cases[] = {
        {175, read, 1, &out, 1, "? cmd=AF in=BB len=1 out=1"},
        {EC_CMD_READ, other, 1, &out, 1, "? cmd=B0 in=BC len=1 out=1"},
        {EC_CMD_READ, read, 1, nullptr, 1, "? cmd=B0 in=BB len=1 out=none"},
        {EC_CMD_READ, read, 1, &out, 0, "? cmd=B0 in=BB len=1 out=0"},
        {EC_CMD_READ, write, 2, &out, 1, "? cmd=B0 in=BB,1F len=2 out=1"},
        {EC_CMD_READ, nullptr, 1, &out, 1, "? cmd=B0 in=none len=1 out=1"},
        {EC_CMD_WRITE, write, 1, nullptr, 0, "? cmd=B1 in=BB len=1 out=none"},
        {EC_CMD_WRITE, wrongWrite, 2, nullptr, 0, "? cmd=B1 in=BA,1F len=2 out=none"},
        {EC_CMD_WRITE, write, -1, nullptr, 0, "? cmd=B1 in=none len=-1 out=none"},
    };
    SetRegister(0x1C);
    for (const Case& k : cases) {
        ::DeleteFileA(m_log.c_str());
        EXPECT_EQ(m_evaluate(k.command, k.input, k.inputLength, k.output, k.outputLength), 0) << k.log;
        EXPECT_EQ(Log(), std::vector<std::string>{k.log});
        EXPECT_EQ(out, EC_READ_PRESET) << k.log;
        EXPECT_EQ(Register(), 0x1C) << k.log;
    }
}

TEST_F(SimLibrary, AnUnusableStateFileFailsEveryCall) {
    TempDir shared;  // where the per-user default file would be
    const std::string tooLong = m_dir.File(std::string(300, 'x') + ".txt");
    const std::string unreachable = m_dir.File("missing\\state.txt");
    for (const std::string& path : {tooLong, unreachable}) {
        SetControls({{"HWQX_SIM_STATE", path}, {"LOCALAPPDATA", shared.Path()}, {"APPDATA", ""}});
        EXPECT_EQ(Read(), std::make_pair(0, static_cast<uint8_t>(EC_READ_PRESET))) << path.size();
        EXPECT_EQ(Write(0x1D), 0) << path.size();
        EXPECT_EQ(Log(), (std::vector<std::string>{"R BB --", "W BB --"})) << path.size();
        EXPECT_EQ(::GetFileAttributesA((shared.Path() + "\\HwqxSim").c_str()), INVALID_FILE_ATTRIBUTES)
            << "fell back on the shared file";
    }
}

TEST_F(SimLibrary, AMalformedStateFileReadsAsAFailure) {
    for (const char* text : {"", "1", "G0\n", "1F1", "1F\n\n", " 1F", "1F\r"}) {
        ASSERT_TRUE(WriteFileText(m_state, text));
        ::DeleteFileA(m_log.c_str());
        EXPECT_EQ(Read(), std::make_pair(0, static_cast<uint8_t>(EC_READ_PRESET))) << '"' << text << '"';
        EXPECT_EQ(Log(), std::vector<std::string>{"R BB --"}) << '"' << text << '"';
    }
}
