#pragma once
// Classifies the running Windows version into the small codes the skinned dialogs test
// (only the two desktop Vista codes change behaviour: they turn on composition and blur).
// Pure: the Windows side (GetWindowsVersionCode) gathers the inputs.
#include <cstdint>
#include <string_view>

enum : int {
    OSCODE_UNKNOWN = -1,  // also every version from 6.1 on, and a failed query
    OSCODE_NT4 = 0,       // NT 4.0 or earlier
    OSCODE_95 = 1,
    OSCODE_95_OSR2 = 2,
    OSCODE_98 = 3,
    OSCODE_98_SE = 4,
    OSCODE_ME = 5,
    OSCODE_2000 = 6,
    OSCODE_XP = 7,
    OSCODE_XP_X64 = 8,
    OSCODE_SERVER_2003 = 9,
    OSCODE_SERVER_2003_R2 = 10,
    OSCODE_VISTA = 11,
    OSCODE_VISTA_X64 = 12,
    OSCODE_VISTA_IA64 = 13,
    OSCODE_SERVER_2008 = 14,
    OSCODE_SERVER_2008_X64 = 15,
    OSCODE_SERVER_2008_IA64 = 16,
};

// The values of the version query and system information fields that the codes depend on.
enum : uint32_t {
    OSPLATFORM_WIN9X = 1,      // VER_PLATFORM_WIN32_WINDOWS
    OSPLATFORM_NT = 2,         // VER_PLATFORM_WIN32_NT
    OSPRODUCT_WORKSTATION = 1, // VER_NT_WORKSTATION
    OSARCH_IA64 = 6,           // PROCESSOR_ARCHITECTURE_IA64
    OSARCH_AMD64 = 9,          // PROCESSOR_ARCHITECTURE_AMD64
};

struct WindowsVersionFacts {
    uint32_t nPlatformId = 0;
    uint32_t nMajor = 0;
    uint32_t nMinor = 0;
    std::string_view servicePack;  // szCSDVersion up to its NUL
    uint8_t nProductType = 0;      // 0 when only the plain version structure was filled
    bool bHasNativeArch = false;   // false when GetNativeSystemInfo does not exist
    uint16_t nNativeArch = 0;
    int nServerR2 = 0;             // GetSystemMetrics(SM_SERVERR2)
};

int ClassifyWindowsVersion(const WindowsVersionFacts& facts);

// Queries the running system (skin/WindowsVersionProbe.cpp, Windows only) and classifies it.
int GetWindowsVersionCode();
