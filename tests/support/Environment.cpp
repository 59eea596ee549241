#include "tests/support/Environment.h"

#include <windows.h>

#include <cstring>
#include <map>

namespace {

// Windows treats variable names without regard to case ("Path" is "PATH") and keeps the
// block sorted that way.
struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return _stricmp(a.c_str(), b.c_str()) < 0;
    }
};

}  // namespace

std::string BuildEnvironment(const std::vector<std::pair<std::string, std::string>>& env) {
    std::map<std::string, std::string, NameLess> vars;
    char* block = ::GetEnvironmentStringsA();
    for (const char* p = block; *p; p += strlen(p) + 1) {
        std::string entry(p);
        size_t eq = entry.find('=', 1);
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    ::FreeEnvironmentStringsA(block);
    for (const auto& kv : env) {
        vars.erase(kv.first);
        if (!kv.second.empty()) vars.emplace(kv.first, kv.second);
    }
    std::string out;
    for (const auto& kv : vars) out += kv.first + "=" + kv.second + '\0';
    out += '\0';
    return out;
}
