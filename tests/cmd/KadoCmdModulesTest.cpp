// What KadoCmd loads: a report opens no window, so user32, most of a console program's
// start-up under Wine, stays out until a switch looks for the tray program's window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "tests/support/SimFixture.h"

namespace {

std::string LowerBaseName(const std::string& path) {
    std::string name = path.substr(path.find_last_of("\\/") + 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

class KadoCmdModules : public SimFixture {};

}  // namespace

// The switch is where the delayed load must work: its call into user32 goes through the
// load thunk, which the linker can lose (the program then crashes at that call).
TEST_F(KadoCmdModules, OnlyASwitchLoadsUser32) {
    struct Case {
        const char* arg;
        bool user32;
    } cases[] = {{"/get", false}, {"/set=10", true}};
    for (const Case& k : cases) {
        SetRegister(0x1F);
        ProcessResult r = Run("KadoCmd.exe", {k.arg});
        EXPECT_FALSE(r.timedOut) << k.arg;
        EXPECT_EQ(r.exitCode, 0u) << k.arg << "\n" << r.err;
        std::vector<std::string> names;
        for (const std::string& path : r.modules) names.push_back(LowerBaseName(path));
        EXPECT_EQ(std::count(names.begin(), names.end(), ""), 0) << k.arg << ": a DLL without a name";
        EXPECT_EQ(std::count(names.begin(), names.end(), "user32.dll"), k.user32 ? 1 : 0)
            << k.arg << ": " << ::testing::PrintToString(r.modules);
    }
    EXPECT_EQ(Register(), 0x1D);
}
