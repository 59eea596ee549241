// KadoWindowWait [MS]: waits until the tray program's frame window exists, for scripts that
// start Kado detached and drive it next (./run --background). Exit status 0 once the window
// is there, 1 when MS milliseconds (default 30000) have passed without it, 2 for a bad MS.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "core/KadoContract.h"
#include "tests/support/WaitUntil.h"

int main(int argc, char** argv) {
    DWORD limitMs = 30000;
    if (argc > 1) {
        char* end = nullptr;
        limitMs = strtoul(argv[1], &end, 10);
        if (!end || *end) {
            fprintf(stderr, "KadoWindowWait: not a number of milliseconds: %s\n", argv[1]);
            return 2;
        }
    }
    return WaitUntil([] { return ::FindWindowA(KADO_WINDOW_CLASS, nullptr) != nullptr; }, limitMs) ? 0 : 1;
}
