// RadioToggler wlan|bt COUNT: switches one radio COUNT times, on, off, on..., through the
// radio controller, so that two of them running at once exercise the cycle lock.
#include <cstdlib>
#include <cstring>

#include "core/EcLibrary.h"
#include "core/SystemController.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    bool wireless = strcmp(argv[1], "wlan") == 0;
    int count = atoi(argv[2]);
    HMODULE module = nullptr;
    BindEcLibrary(&module);
    SystemController controller;
    for (int i = 0; i < count; ++i) {
        BOOL on = i % 2 == 0;
        if (wireless) controller.SetWireless(on);
        else controller.SetBluetooth(on);
    }
    FreeEcLibrary(module);
    return 0;
}
