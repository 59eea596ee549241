// Version classification: one row per code, and the inputs that must not change it.
#include <gtest/gtest.h>

#include "skin/WindowsVersion.h"

namespace {

// The facts for one system, followed by the code they must give. When hasArch is false, arch must
// have no influence; some rows set it to AMD64 all the same to prove that.
struct VersionRow {
    const char* what;
    uint32_t platform, major, minor;
    const char* servicePack;
    uint8_t productType;
    bool hasArch;
    uint16_t arch;
    int serverR2;
    int code;
};

// The values Windows itself uses for the product type. Rows with 0 stand for facts from a query
// that does not report one.
constexpr uint8_t WS = 1, DC = 2, SRV = 3;  // workstation, domain controller, server
// Windows' own processor architecture numbers. X86 is 0, the same as an unset field, which is why
// a separate flag says whether the architecture is known.
constexpr uint16_t X86 = 0, IA64 = 6, AMD64 = 9;

// Neighbouring rows often differ in one fact, which isolates the rule it decides. On platform 1
// the second character of the service pack counts: " C" gives OSR2, "C" does not. For 5.2 the R2
// flag comes first, then a workstation known to be AMD64 is XP x64, and the rest is Server 2003.
// For 6.0 a product type of 0 counts as a server, and a workstation of unknown architecture gets
// the plain Vista code. Versions from 6.1 on are expected to be unknown.
const VersionRow kRows[] = {
    {"NT 3.51", 2, 3, 51, "", 0, false, 0, 0, OSCODE_NT4},
    {"NT 4.0", 2, 4, 0, "Service Pack 6", 0, false, 0, 0, OSCODE_NT4},
    {"95", 1, 4, 0, "", 0, false, 0, 0, OSCODE_95},
    {"95 with B", 1, 4, 0, " B", 0, false, 0, 0, OSCODE_95},
    {"95 OSR2", 1, 4, 0, " C", 0, false, 0, 0, OSCODE_95_OSR2},
    {"95, C in the first place", 1, 4, 0, "C", 0, false, 0, 0, OSCODE_95},
    {"98", 1, 4, 10, "", 0, false, 0, 0, OSCODE_98},
    {"98 SE", 1, 4, 10, " A ", 0, false, 0, 0, OSCODE_98_SE},
    {"98, lower-case a", 1, 4, 10, " a", 0, false, 0, 0, OSCODE_98},
    {"Me", 1, 4, 90, "", 0, false, 0, 0, OSCODE_ME},
    {"9x with another minor", 1, 4, 20, "", 0, false, 0, 0, OSCODE_UNKNOWN},
    {"9x with another major", 1, 5, 0, "", 0, false, 0, 0, OSCODE_UNKNOWN},
    {"2000", 2, 5, 0, "", WS, false, 0, 0, OSCODE_2000},
    {"XP", 2, 5, 1, "Service Pack 3", WS, true, X86, 0, OSCODE_XP},
    {"XP on a 64-bit machine stays XP", 2, 5, 1, "", WS, true, AMD64, 0, OSCODE_XP},
    {"XP x64", 2, 5, 2, "", WS, true, AMD64, 0, OSCODE_XP_X64},
    {"5.2 workstation without native info", 2, 5, 2, "", WS, false, AMD64, 0, OSCODE_SERVER_2003},
    {"Server 2003", 2, 5, 2, "", SRV, true, X86, 0, OSCODE_SERVER_2003},
    {"Server 2003 x64", 2, 5, 2, "", SRV, true, AMD64, 0, OSCODE_SERVER_2003},
    {"5.2 with the plain query (product type 0)", 2, 5, 2, "", 0, true, AMD64, 0, OSCODE_SERVER_2003},
    {"Server 2003 R2", 2, 5, 2, "", SRV, true, X86, 1, OSCODE_SERVER_2003_R2},
    {"R2 flag outranks a workstation", 2, 5, 2, "", WS, true, AMD64, 1, OSCODE_SERVER_2003_R2},
    {"5.3", 2, 5, 3, "", WS, true, X86, 0, OSCODE_UNKNOWN},
    {"Vista", 2, 6, 0, "", WS, true, X86, 0, OSCODE_VISTA},
    {"Vista, no native info", 2, 6, 0, "", WS, false, AMD64, 0, OSCODE_VISTA},
    {"Vista x64", 2, 6, 0, "Service Pack 2", WS, true, AMD64, 0, OSCODE_VISTA_X64},
    {"Vista IA64", 2, 6, 0, "", WS, true, IA64, 0, OSCODE_VISTA_IA64},
    {"Server 2008", 2, 6, 0, "", SRV, true, X86, 0, OSCODE_SERVER_2008},
    {"Server 2008 domain controller", 2, 6, 0, "", DC, true, X86, 0, OSCODE_SERVER_2008},
    {"6.0 with the plain query", 2, 6, 0, "", 0, true, AMD64, 0, OSCODE_SERVER_2008_X64},
    {"Server 2008 x64", 2, 6, 0, "", SRV, true, AMD64, 0, OSCODE_SERVER_2008_X64},
    {"Server 2008 IA64", 2, 6, 0, "", SRV, true, IA64, 0, OSCODE_SERVER_2008_IA64},
    {"7", 2, 6, 1, "", WS, true, AMD64, 0, OSCODE_UNKNOWN},
    {"8.1", 2, 6, 3, "", WS, true, X86, 0, OSCODE_UNKNOWN},
    {"10", 2, 10, 0, "", WS, true, AMD64, 0, OSCODE_UNKNOWN},
    {"Win32s", 0, 3, 10, "", 0, false, 0, 0, OSCODE_UNKNOWN},
    {"CE", 3, 6, 0, "", WS, false, 0, 0, OSCODE_UNKNOWN},
};

TEST(WindowsVersion, ClassifiesEveryCode) {
    for (const VersionRow& r : kRows) {
        // Built anew for each row and filled completely, so no fact carries over from the row
        // before.
        WindowsVersionFacts f;
        f.nPlatformId = r.platform;
        f.nMajor = r.major;
        f.nMinor = r.minor;
        f.servicePack = r.servicePack;
        f.nProductType = r.productType;
        f.bHasNativeArch = r.hasArch;
        f.nNativeArch = r.arch;
        f.nServerR2 = r.serverR2;
        // Several rows share a code, so the row's label is needed to tell which one failed.
        EXPECT_EQ(ClassifyWindowsVersion(f), r.code) << r.what;
    }
}

}  // namespace
