// The version probe in a child process, with Wine told to report a given Windows version
// for that program (HKCU\Software\Wine\AppDefaults\<program>\Version).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "skin/WindowsVersion.h"
#include "tests/support/Files.h"
#include "tests/support/ProcessRunner.h"

namespace {

const char kAppDefaults[] = "Software\\Wine\\AppDefaults\\skin_version_probe.exe";

bool RunningOnWine() {
    HMODULE hNtdll = GetModuleHandleA("ntdll.dll");
    return hNtdll && GetProcAddress(hNtdll, "wine_get_version");
}

// The code the probe prints with Wine set to the given version; "" leaves Wine's default.
int ProbeAs(const std::string& version) {
    if (!version.empty()) {
        HKEY hKey = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kAppDefaults, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr) !=
            ERROR_SUCCESS) {
            return -100;
        }
        RegSetValueExA(hKey, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                       static_cast<DWORD>(version.size() + 1));
        RegCloseKey(hKey);
    }
    const ProcessResult r = RunProgram(BinDir() + "\\skin_version_probe.exe", {});
    RegDeleteKeyA(HKEY_CURRENT_USER, kAppDefaults);
    if (r.exitCode != 0 || r.out.empty()) return -100;
    return std::stoi(r.out);
}

TEST(WindowsVersionProbe, ClassifiesTheReportedVersion) {
    if (!RunningOnWine()) GTEST_SKIP() << "needs Wine to pretend other versions";
    const struct {
        const char* version;
        int code;
    } cases[] = {
        {"vista", OSCODE_VISTA_X64},
        {"win2008", OSCODE_SERVER_2008_X64},
        {"winxp64", OSCODE_XP_X64},
        {"win2003", OSCODE_SERVER_2003},
        {"win7", OSCODE_UNKNOWN},
        {"win10", OSCODE_UNKNOWN},
    };
    for (const auto& c : cases) EXPECT_EQ(ProbeAs(c.version), c.code) << c.version;
}

}  // namespace
