// The inputs of ClassifyWindowsVersion, gathered from the running system.
#include <windows.h>

#include <cstring>

#include "skin/WindowsVersion.h"

int GetWindowsVersionCode() {
    // The extended structure first (156 bytes); systems that predate it reject that size,
    // so ask again with the plain one (148 bytes), which leaves the product type 0.
    OSVERSIONINFOEXA info;
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) {
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) return OSCODE_UNKNOWN;
    }

    WindowsVersionFacts facts;
    // GetNativeSystemInfo exists only from XP on; linking to it would stop the program from
    // loading on anything older, so it is looked up by name.
    using NativeInfoFn = void(WINAPI*)(LPSYSTEM_INFO);
    if (HMODULE hKernel = GetModuleHandleA("kernel32.dll")) {
        if (auto pfn = reinterpret_cast<NativeInfoFn>(GetProcAddress(hKernel, "GetNativeSystemInfo"))) {
            SYSTEM_INFO si;
            std::memset(&si, 0, sizeof si);
            pfn(&si);
            facts.bHasNativeArch = true;
            facts.nNativeArch = si.wProcessorArchitecture;
        }
    }

    facts.nPlatformId = info.dwPlatformId;
    facts.nMajor = info.dwMajorVersion;
    facts.nMinor = info.dwMinorVersion;
    facts.servicePack = std::string_view(info.szCSDVersion, strnlen(info.szCSDVersion, sizeof info.szCSDVersion));
    facts.nProductType = info.wProductType;
    facts.nServerR2 = GetSystemMetrics(SM_SERVERR2);
    return ClassifyWindowsVersion(facts);
}

static_assert(sizeof(OSVERSIONINFOEXA) == 156 && sizeof(OSVERSIONINFOA) == 148,
              "the version query sizes that old systems tell apart");
