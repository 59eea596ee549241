// HwqxSim.exe, the simulator's control tool, run as a user runs it.
#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include "tests/support/SimFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Compared only as a prefix of stderr, so the rest of the usage text can change without touching
// these tests.
const char kUsageStart[] = "usage: HwqxSim get";

class HwqxSimTool : public SimFixture {
protected:
    // A timeout is recorded with EXPECT, not ASSERT, so the caller still gets the result and its
    // own checks run too.
    ProcessResult Sim(const std::vector<std::string>& args,
                      std::vector<std::pair<std::string, std::string>> env = {}) {
        ProcessResult r = Run("HwqxSim.exe", args, std::move(env));
        EXPECT_FALSE(r.timedOut);
        return r;
    }
};

// Text without a line break comes back whole, because find_first_of then gives npos.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

TEST_F(HwqxSimTool, GetShowsTheRegisterAndWhatEachBitMeans) {
    // 0x19 is 0x10 + 0x08 + 0x01: hard switch on, Bluetooth fitted, WLAN on. The clear bits 0x04
    // and 0x02 give "not fitted" for WLAN and "off" for Bluetooth.
    SetRegister(0x19);
    ProcessResult r = Sim({"get"});
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(r.out,
              "19\r\nWLAN:        not fitted, on\r\nBluetooth:   fitted, off\r\nHard switch: on\r\n");
    EXPECT_EQ(Register(), 0x19);
}

// Fitting works on 0x04 (WLAN) and 0x08 (Bluetooth), the switch on 0x10, while set replaces the
// whole value. Starting at 0xFF shows that the upper three bits survive: switching off gives 0xFF
// - 0x10 = 0xEF. Switching on at 0x10 changes nothing and still succeeds.
TEST_F(HwqxSimTool, EachCommandChangesItsBitOnly) {
    struct Case {
        uint8_t before;
        std::vector<std::string> args;
        uint8_t after;
    } cases[] = {
        {0x1F, {"set", "0c"}, 0x0C},        {0xFF, {"switch", "off"}, 0xEF},
        {0x0F, {"switch", "on"}, 0x1F},     {0x1B, {"fit", "wlan"}, 0x1F},
        {0x17, {"fit", "bt"}, 0x1F},        {0xFF, {"remove", "wlan"}, 0xFB},
        {0x1F, {"remove", "bt"}, 0x17},     {0x10, {"switch", "on"}, 0x10},
    };
    for (const Case& k : cases) {
        SetRegister(k.before);
        // Without the status-refresh key: these tests do not hold the shared desktop (the
        // tray tests check the key).
        std::vector<std::string> args = {"--no-key"};
        args.insert(args.end(), k.args.begin(), k.args.end());
        ProcessResult r = Sim(args);
        char shown[3];
        snprintf(shown, sizeof shown, "%02X", k.after);
        EXPECT_EQ(r.exitCode, 0u) << k.args[0] << " " << k.args[1];
        EXPECT_EQ(r.err, "") << k.args[0] << " " << k.args[1];
        EXPECT_EQ(FirstLine(r.out), shown) << k.args[0] << " " << k.args[1];
        // Read back apart from the printed value, so a tool that prints the right digits without
        // storing them fails.
        EXPECT_EQ(Register(), k.after) << k.args[0] << " " << k.args[1];
    }
}

TEST_F(HwqxSimTool, ResetForgetsTheStateFile) {
    // Differs from the expected 1F, so that value cannot be a leftover of the old state.
    SetRegister(0x03);
    ProcessResult r = Sim({"reset"});
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(FirstLine(r.out), "1F");
    EXPECT_EQ(::GetFileAttributesA(m_state.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Exit code 2 comes with the usage text, 1 with a known command whose value is malformed. Command
// names are case-sensitive, and --no-key alone is not a command.
TEST_F(HwqxSimTool, WhatIsNotACommandChangesNothing) {
    struct Case {
        std::vector<std::string> args;
        DWORD exitCode;
        const char* err;
    } cases[] = {
        {{}, 2, kUsageStart},
        {{"fit", "wifi"}, 2, kUsageStart},
        {{"switch"}, 2, kUsageStart},
        {{"Get"}, 2, kUsageStart},
        {{"--no-key"}, 2, kUsageStart},
        {{"switch", "--no-key"}, 2, kUsageStart},
        {{"set", "1"}, 1, "HwqxSim: set takes two hexadecimal digits"},
        {{"set", "1FF"}, 1, "HwqxSim: set takes two hexadecimal digits"},
    };
    for (const Case& k : cases) {
        SetRegister(0x1D);
        ProcessResult r = Sim(k.args);
        const std::string what = k.args.empty() ? "(none)" : k.args[0];
        EXPECT_EQ(r.exitCode, k.exitCode) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_EQ(r.err.rfind(k.err, 0), 0u) << what << ": " << r.err;
        EXPECT_EQ(Register(), 0x1D) << what;
    }
}

TEST_F(HwqxSimTool, AnUnusableStateFileIsAnErrorNotTheSharedFile) {
    TempDir shared;  // where the per-user default file would be
    // The 300 characters exceed MAX_PATH (260) even before the directory is added.
    const std::string tooLong = m_dir.File(std::string(300, 'x') + ".txt");
    struct Case {
        std::string path;
        const char* text;  // written to the state file first, if any
        const char* err;
    } cases[] = {
        {m_state, "garbage", "HwqxSim: cannot read the state file "},
        {m_state, "1F 1F", "HwqxSim: cannot read the state file "},
        {tooLong, nullptr, "HwqxSim: cannot read the state file (HWQX_SIM_STATE is longer"},
        {m_dir.File("missing\\state.txt"), nullptr, "HwqxSim: cannot read the state file "},
    };
    for (const Case& k : cases) {
        if (k.text) {
            ASSERT_TRUE(WriteFileText(m_state, k.text));
        }
        // Points the per-user folder at a temporary directory: a fallback would leave its HwqxSim
        // folder there, where the check at the end of the loop finds it.
        std::vector<std::pair<std::string, std::string>> env = {
            {"HWQX_SIM_STATE", k.path}, {"LOCALAPPDATA", shared.Path()}, {"APPDATA", ""}};
        for (const char* verb : {"get", "switch"}) {
            ProcessResult r = Sim({verb, "off"}, env);
            EXPECT_EQ(r.exitCode, 1u) << verb << " " << k.path.size();
            EXPECT_EQ(r.out, "") << verb;
            EXPECT_EQ(r.err.rfind(k.err, 0), 0u) << verb << ": " << r.err;
        }
        if (k.text) {
            EXPECT_EQ(ReadFileText(m_state), k.text) << "a malformed file was replaced";
        }
        EXPECT_EQ(::GetFileAttributesA((shared.Path() + "\\HwqxSim").c_str()), INVALID_FILE_ATTRIBUTES)
            << "fell back on the shared file";
    }
}
