#include "skin/WindowsVersion.h"

int ClassifyWindowsVersion(const WindowsVersionFacts& f) {
    const bool bAmd64 = f.bHasNativeArch && f.nNativeArch == OSARCH_AMD64;
    const bool bIa64 = f.bHasNativeArch && f.nNativeArch == OSARCH_IA64;
    // Service-pack letters of the 9x line: " C" marks OSR2, " A" the second edition.
    const char letter = f.servicePack.size() > 1 ? f.servicePack[1] : '\0';

    if (f.nPlatformId == OSPLATFORM_WIN9X) {
        if (f.nMajor != 4) return OSCODE_UNKNOWN;
        switch (f.nMinor) {
        case 0: return letter == 'C' ? OSCODE_95_OSR2 : OSCODE_95;
        case 10: return letter == 'A' ? OSCODE_98_SE : OSCODE_98;
        case 90: return OSCODE_ME;
        default: return OSCODE_UNKNOWN;
        }
    }
    if (f.nPlatformId != OSPLATFORM_NT) return OSCODE_UNKNOWN;
    if (f.nMajor <= 4) return OSCODE_NT4;
    if (f.nMajor == 5) {
        switch (f.nMinor) {
        case 0: return OSCODE_2000;
        case 1: return OSCODE_XP;
        case 2:
            if (f.nServerR2 != 0) return OSCODE_SERVER_2003_R2;
            if (f.nProductType == OSPRODUCT_WORKSTATION && bAmd64) return OSCODE_XP_X64;
            return OSCODE_SERVER_2003;
        default: return OSCODE_UNKNOWN;
        }
    }
    if (f.nMajor == 6 && f.nMinor == 0) {
        if (f.nProductType == OSPRODUCT_WORKSTATION) {
            return bAmd64 ? OSCODE_VISTA_X64 : bIa64 ? OSCODE_VISTA_IA64 : OSCODE_VISTA;
        }
        return bAmd64 ? OSCODE_SERVER_2008_X64 : bIa64 ? OSCODE_SERVER_2008_IA64 : OSCODE_SERVER_2008;
    }
    return OSCODE_UNKNOWN;
}
