// Prints the version code of the system it runs on.
#include <cstdio>

#include "skin/WindowsVersion.h"

int main() {
    std::printf("%d\n", GetWindowsVersionCode());
    return 0;
}
