// KadoCmd.exe run as a program against the simulator: what it prints, writes and traces.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/Files.h"
#include "tests/support/SimFixture.h"

namespace {

// The console runtime writes "\n" as CR LF.
std::string Crlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string Join(const std::vector<std::string>& args) {
    std::string s;
    for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
    return s;
}

class KadoCmd : public SimFixture {
protected:
    ProcessResult Cmd(const std::vector<std::string>& args,
                      std::vector<std::pair<std::string, std::string>> env = {}) {
        ProcessResult r = Run("KadoCmd.exe", args, std::move(env));
        EXPECT_FALSE(r.timedOut) << Join(args);
        EXPECT_EQ(r.exitCode, 0u) << Join(args);
        EXPECT_EQ(r.err, "") << Join(args);
        return r;
    }
};

}  // namespace

TEST_F(KadoCmd, StatusReportFollowsPresenceKillSwitchAndOnBits) {
    struct Case {
        uint8_t reg;
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {0x1F, {"/get"}, "Wireless feature is On.\nBluetooth feature is On.\n"},
        {0x1C, {"/get"}, "Wireless feature is Off.\nBluetooth feature is Off.\n"},
        {0x1D, {"/GET"}, "Wireless feature is On.\nBluetooth feature is Off.\n"},
        {0xFE, {"/Get"}, "Wireless feature is Off.\nBluetooth feature is On.\n"},
        {0x0F, {"/get"}, "Kill Switch turns off.\nYou need to turn Kill Switch on.\n"},
        {0x13, {"/get"}, "Cannot find Wireless device.\nCannot find Bluetooth device.\n"},
        {0x03, {"/get"}, "Cannot find Wireless device.\nCannot find Bluetooth device.\n"},
        {0x17, {"/get"}, "Wireless feature is On.\nCannot find Bluetooth device.\n"},
        {0x1A, {"/get"}, "Cannot find Wireless device.\nBluetooth feature is On.\n"},
        {0x11, {"/get", "/skip"}, "Wireless feature is On.\nBluetooth feature is Off.\n"},
        {0x03, {"/skip", "/get"}, "Kill Switch turns off.\nYou need to turn Kill Switch on.\n"},
        {0x1F, {"/getall"}, "Wireless feature is On.\nBluetooth feature is On.\n"},
        {0x1F, {"/?", "/get"}, "Wireless feature is On.\nBluetooth feature is On.\n"},
    };
    for (const Case& k : cases) {
        SetRegister(k.reg);
        ProcessResult r = Cmd(k.args);
        EXPECT_EQ(r.out, Crlf(k.out)) << Join(k.args) << " at " << std::hex << int(k.reg);
        EXPECT_EQ(Register(), k.reg) << "a report must not write";
    }
}

// A register that cannot be read is reported as the preset 0x66 and never written: the
// lines are printed as for 0x66, and the exit status tells that they stand on no reading.
TEST_F(KadoCmd, AnUnreadableRegisterIsNeverWritten) {
    struct Case {
        const char* state;  // the state file's text
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> env;
        const char* out;
        DWORD exitCode;
        std::vector<std::string> log;
        const char* stateAfter;
    } cases[] = {
        {"ZZ\n", {"/set=11"}, {}, "Enable Wireless feature.\nCannot find Bluetooth device.\n", 4,
         {"R BB --", "R BB --", "R BB --", "R BB --"}, "ZZ\n"},
        {"1F\n", {"/set=00"}, {{"HWQX_SIM_MODE", "nowrite"}},
         "Disable Wireless device.\nCannot find Bluetooth device.\n", 4,
         {"R BB --", "R BB --", "R BB --", "R BB --"}, "1F\n"},
        {"1F\n", {"/get"}, {{"HWQX_SIM_MODE", "nowrite"}},
         "Kill Switch turns off.\nCannot find Bluetooth device.\n", 4, {"R BB --", "R BB --"},
         "1F\n"},
        {"ZZ\n", {"/get"}, {}, "Kill Switch turns off.\nCannot find Bluetooth device.\n", 4,
         {"R BB --", "R BB --"}, "ZZ\n"},
        // One read fails and the second read of it answers: a normal switch.
        {"1C\n", {"/set=11"}, {{"HWQX_SIM_FAIL", "R2"}},
         "Enable Wireless feature.\nEnable Bluetooth feature.\n", 0,
         {"R BB 1C", "R BB --", "R BB 1C", "W BB 1D", "R BB 1D", "R BB 1D", "W BB 1F", "R BB 1F"},
         "1F\n"},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(WriteFileText(m_state, k.state));
        ::DeleteFileA(m_log.c_str());
        ProcessResult r = Run("KadoCmd.exe", k.args, k.env);
        std::string what = Join(k.args) + " on " + k.state;
        EXPECT_EQ(r.out, Crlf(k.out)) << what;
        EXPECT_EQ(r.exitCode, k.exitCode) << what;
        EXPECT_EQ(Log(), k.log) << what;
        EXPECT_EQ(ReadFileText(m_state), k.stateAfter) << what;
    }
}

// Every failure the simulator can cause shows in the exit status and on standard error,
// while standard output keeps the lines it always had. Each write is read back at once:
// a write the EC did not take is a failure, whatever the library answered.
TEST_F(KadoCmd, EveryEcFailureIsToldInTheStatusAndOnStandardError) {
    const char kUnread[] =
        "KadoCmd: the radio state could not be read from the EC; the lines printed do not show "
        "the radios.\n";
    struct Case {
        uint8_t reg;
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> env;
        const char* out;
        DWORD exitCode;
        std::string err;
        uint8_t after;
        std::vector<std::string> log;
    } cases[] = {
        {0x1F, {"/set=00"}, {{"HWQX_SIM_FAIL", "W1"}},
         "Disable Wireless device.\nDisable Bluetooth device.\n", 5,
         "KadoCmd: switching Wireless off failed: the EC did not take the write.\n", 0x1D,
         {"R BB 1F", "R BB 1F", "W BB --", "R BB 1F", "R BB 1F", "W BB 1D", "R BB 1D"}},
        {0x1C, {"/set=11"}, {{"HWQX_SIM_FAIL", "W2"}},
         "Enable Wireless feature.\nEnable Bluetooth feature.\n", 5,
         "KadoCmd: switching Bluetooth on failed: the EC did not take the write.\n", 0x1D, {}},
        // A failed write outweighs a failed read.
        {0x1C, {"/set=11"}, {{"HWQX_SIM_FAIL", "R1-2,W2"}},
         "Enable Wireless feature.\nEnable Bluetooth feature.\n", 5,
         std::string(kUnread) + "KadoCmd: switching Bluetooth on failed: the EC did not take the write.\n",
         0x1D, {}},
        {0x1C, {"/set=11"}, {{"HWQX_SIM_FAIL", "R3-4,W2"}},
         "Enable Wireless feature.\nEnable Bluetooth feature.\n", 5,
         "KadoCmd: switching Wireless on not confirmed: the radio state could not be read back "
         "after the write.\nKadoCmd: switching Bluetooth on failed: the EC did not take the write.\n",
         0x1D, {}},
        // The read-back of the first write fails, and its retry too.
        {0x1C, {"/set=11"}, {{"HWQX_SIM_FAIL", "R3-4"}},
         "Enable Wireless feature.\nEnable Bluetooth feature.\n", 4,
         "KadoCmd: switching Wireless on not confirmed: the radio state could not be read back "
         "after the write.\n",
         0x1F, {"R BB 1C", "R BB 1C", "W BB 1D", "R BB --", "R BB --", "R BB 1D", "W BB 1F", "R BB 1F"}},
        {0x1F, {"/get"}, {{"HWQX_SIM_MODE", "nowrite"}},
         "Kill Switch turns off.\nCannot find Bluetooth device.\n", 4, kUnread, 0x1F, {}},
        {0x1F, {"/set=00"}, {{"HWQX_SIM_MODE", "nowrite"}},
         "Disable Wireless device.\nCannot find Bluetooth device.\n", 4,
         std::string(kUnread) +
             "KadoCmd: switching Wireless off not done: the radio state could not be read, so "
             "nothing was written.\n",
         0x1F, {}},
        // The first read fails: the preset says Wireless is fitted, and the read inside its
        // switch says Bluetooth is.
        {0x1C, {"/set=11"}, {{"HWQX_SIM_FAIL", "R1-2"}},
         "Enable Wireless feature.\nEnable Bluetooth feature.\n", 4, kUnread, 0x1F, {}},
    };
    for (const Case& k : cases) {
        SetRegister(k.reg);
        ::DeleteFileA(m_log.c_str());
        ProcessResult r = Run("KadoCmd.exe", k.args, k.env);
        const std::string what = Join(k.args) + " with " + k.env[0].first + "=" + k.env[0].second;
        EXPECT_EQ(r.out, Crlf(k.out)) << what;
        EXPECT_EQ(r.err, Crlf(k.err)) << what;
        EXPECT_EQ(r.exitCode, k.exitCode) << what;
        EXPECT_EQ(Register(), k.after) << what;
        if (!k.log.empty()) {
            EXPECT_EQ(Log(), k.log) << what;
        }
    }
}

TEST_F(KadoCmd, ASwitchNotWrittenIsTraced) {
    ASSERT_TRUE(WriteFileText(m_state, "ZZ\n"));
    ProcessResult r = Run("KadoCmd.exe", {"/set=10"});
    auto traced = [&](const std::string& text) {
        return std::find(r.traces.begin(), r.traces.end(), text) != r.traces.end();
    };
    EXPECT_TRUE(traced("SystemController: read of register BB failed: the output byte kept "
                       "the presets 66 and 99"));
    EXPECT_TRUE(traced("SystemController: bit 01 not switched on: the register was not read"));
}

TEST_F(KadoCmd, SwitchReportsWritesAndCallSequence) {
    struct Case {
        uint8_t reg;
        std::vector<std::string> args;
        const char* out;
        uint8_t after;
        std::vector<std::string> log;
    } cases[] = {
        {0x1F, {"/set=10"}, "Enable Wireless feature.\nDisable Bluetooth device.\n", 0x1D,
         {"R BB 1F", "R BB 1F", "W BB 1F", "R BB 1F", "R BB 1F", "W BB 1D", "R BB 1D"}},
        {0x1C, {"/Set=11"}, "Enable Wireless feature.\nEnable Bluetooth feature.\n", 0x1F,
         {"R BB 1C", "R BB 1C", "W BB 1D", "R BB 1D", "R BB 1D", "W BB 1F", "R BB 1F"}},
        {0xFF, {"/set=00"}, "Disable Wireless device.\nDisable Bluetooth device.\n", 0xFC,
         {"R BB FF", "R BB FF", "W BB FE", "R BB FE", "R BB FE", "W BB FC", "R BB FC"}},
        // Only one character follows: the second is the blank after the argument.
        {0x1E, {"/set=1"}, "Enable Wireless feature.\nDisable Bluetooth device.\n", 0x1D, {}},
        {0x1F, {"/set="}, "Disable Wireless device.\nDisable Bluetooth device.\n", 0x1C, {}},
        {0x1E, {"/set=1x"}, "Enable Wireless feature.\nDisable Bluetooth device.\n", 0x1D, {}},
        {0x1D, {"/set=21"}, "Disable Wireless device.\nEnable Bluetooth feature.\n", 0x1E, {}},
        {0x1F, {"/get", "/set=00"}, "Disable Wireless device.\nDisable Bluetooth device.\n", 0x1C, {}},
        {0x10, {"/set=11", "/skip"}, "Enable Wireless feature.\nEnable Bluetooth feature.\n", 0x13,
         {"R BB 10", "R BB 10", "W BB 11", "R BB 11", "R BB 11", "W BB 13", "R BB 13"}},
        // Absent devices: nothing is written.
        {0x13, {"/set=11"}, "Cannot find Wireless device.\nCannot find Bluetooth device.\n", 0x13,
         {"R BB 13"}},
        {0x16, {"/set=01"}, "Disable Wireless device.\nCannot find Bluetooth device.\n", 0x16,
         {"R BB 16", "R BB 16", "W BB 16", "R BB 16"}},
        // The kill switch is not consulted when switching.
        {0x0C, {"/set=11"}, "Enable Wireless feature.\nEnable Bluetooth feature.\n", 0x0F, {}},
    };
    for (const Case& k : cases) {
        SetRegister(k.reg);
        ::DeleteFileA(m_log.c_str());
        ProcessResult r = Cmd(k.args);
        std::string what = Join(k.args) + " at " + std::to_string(k.reg);
        EXPECT_EQ(r.out, Crlf(k.out)) << what;
        EXPECT_EQ(Register(), k.after) << what;
        if (!k.log.empty()) {
            EXPECT_EQ(Log(), k.log) << what;
        }
    }
}

TEST_F(KadoCmd, UsageTextByteForByte) {
    ProcessResult r = Cmd({"/?"});
    EXPECT_EQ(r.out, Crlf("\nZentara.exe\n"
                          "\t/set=00\n\tDisable Wireless & Bluetooth\n"
                          "\t/set=01\n\tEnable Bluetooth only\n"
                          "\t/set=10\n\tEnable Wireless only\n"
                          "\t/set=11\n\tEnable Wireless & Bluetooth\n"
                          "\t/get\n\tQuery Wireless & Bluetooth current status\n"
                          "\t/skip\n\tDon't detect Wireless & Bluetooth hardware device\n"));
    EXPECT_TRUE(Log().empty());
}

TEST_F(KadoCmd, NoRecognisedCommandPrintsNothingAndTouchesNothing) {
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"/skip"}, {"hello", "/set"}}) {
        ProcessResult r = Cmd(args);
        EXPECT_EQ(r.out, "") << Join(args);
        EXPECT_TRUE(Log().empty()) << Join(args);
    }
}

TEST_F(KadoCmd, OverlongLineIsRefusedBeforeAnythingIsDone) {
    SetRegister(0x1F);
    // /skip would be lost if the line were cut at 259 characters.
    std::vector<std::string> args{"/set=00", std::string(260, 'x'), "/skip"};
    ProcessResult r = Run("KadoCmd.exe", args);
    EXPECT_EQ(r.exitCode, 3u);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("KadoCmd: the command line is too long (275 characters, at most 259)"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Register(), 0x1F);

    // The longest line that fits still runs: 253 + blank + "/get" + blank = 259.
    ProcessResult fits = Cmd({std::string(253, 'y'), "/get"});
    EXPECT_EQ(fits.out, Crlf("Wireless feature is On.\nBluetooth feature is On.\n"));
}

TEST_F(KadoCmd, TracesTheLineAndTheWirelessSwitch) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> traces;
    } cases[] = {
        {{"/SET=10"}, {"/set=10 ", "bluetooth=0, wireless=1", "wireless == DEVICEOPENED"}},
        {{"/set=01"}, {"/set=01 ", "bluetooth=1, wireless=0", "Disable Wireless device.\n"}},
        {{"/set="}, {"/set= ", "bluetooth=, wireless= ", "Disable Wireless device.\n"}},
        {{"/Get", "X"}, {"/get x "}},
        {{}, {""}},
    };
    for (const Case& k : cases) {
        SetRegister(0x1F);
        ProcessResult r = Cmd(k.args);
        EXPECT_EQ(r.traces, k.traces) << Join(k.args);
    }
}
