// The environment the process runner hands to the programs it starts.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/Environment.h"

namespace {

// The block's entries whose name is name, compared as Windows compares names.
std::vector<std::string> Entries(const std::string& block, const char* name) {
    std::vector<std::string> found;
    for (const char* p = block.c_str(); *p; p += strlen(p) + 1) {
        const char* eq = strchr(p + 1, '=');
        if (eq && static_cast<size_t>(eq - p) == strlen(name) && _strnicmp(p, name, eq - p) == 0)
            found.push_back(p);
    }
    return found;
}

}  // namespace

TEST(BuildEnvironment, OverridesMatchNamesWithoutRegardToCase) {
    ASSERT_TRUE(::SetEnvironmentVariableA("KadoRunnerPath", "inherited"));
    EXPECT_EQ(Entries(BuildEnvironment({}), "KadoRunnerPath"), std::vector<std::string>{"KadoRunnerPath=inherited"});
    EXPECT_EQ(Entries(BuildEnvironment({{"KADORUNNERPATH", "mine"}}), "KadoRunnerPath"),
              std::vector<std::string>{"KADORUNNERPATH=mine"});
    EXPECT_TRUE(Entries(BuildEnvironment({{"kadorunnerpath", ""}}), "KadoRunnerPath").empty());
    ::SetEnvironmentVariableA("KadoRunnerPath", nullptr);

    // Sorted as Windows sorts the block: without regard to case.
    const std::string block = BuildEnvironment({{"aKadoFirst", "1"}, {"ZKadoLast", "1"}, {"bKadoSecond", "1"}});
    std::string previous;
    for (const char* p = block.c_str(); *p; p += strlen(p) + 1) {
        const std::string name(p, strchr(p + 1, '=') - p);
        EXPECT_LT(_stricmp(previous.c_str(), name.c_str()), 0) << previous << " before " << name;
        previous = name;
    }
}
