// RadioToggler wlan|bt COUNT [READY START]: switches one radio COUNT times, on, off, on...,
// through the radio controller, so that two of them running at once exercise the cycle
// lock. With event names, it sets the event READY once the library is bound and waits for
// START before the first switch, so that two togglers start switching together.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "core/EcLibrary.h"
#include "core/SystemController.h"

// Sets the event ready, then waits up to a minute for start; false when either is missing.
static bool StartTogether(const char* ready, const char* start) {
    HANDLE hReady = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, ready);
    HANDLE hStart = ::OpenEventA(SYNCHRONIZE, FALSE, start);
    bool ok = hReady && hStart && ::SetEvent(hReady) &&
              ::WaitForSingleObject(hStart, 60000) == WAIT_OBJECT_0;
    if (hReady) ::CloseHandle(hReady);
    if (hStart) ::CloseHandle(hStart);
    return ok;
}

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) return 2;
    bool wireless = strcmp(argv[1], "wlan") == 0;
    int count = atoi(argv[2]);
    HMODULE module = nullptr;
    BindEcLibrary(&module);
    if (argc == 5 && !StartTogether(argv[3], argv[4])) return 3;
    SystemController controller;
    for (int i = 0; i < count; ++i) {
        BOOL on = i % 2 == 0;
        if (wireless) controller.SetWireless(on);
        else controller.SetBluetooth(on);
    }
    FreeEcLibrary(module);
    return 0;
}
