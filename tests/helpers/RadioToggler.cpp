// RadioToggler wlan|bt COUNT [READY START [notify]]: switches one radio COUNT times, on,
// off, on..., through the radio controller, so that two of them running at once exercise
// the cycle lock. With event names, it sets the event READY once the library is bound and
// waits for START before the first switch, so that two togglers start switching together.
// With "notify" it tells a running tray program after every switch, as KadoCmd does.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "core/EcLibrary.h"
#include "core/KadoContract.h"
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

static void NotifyTrayProgram() {
    if (HANDLE event = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, KADO_NOTIFY_EVENT)) {
        ::SetEvent(event);
        ::CloseHandle(event);
    }
}

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5 && !(argc == 6 && strcmp(argv[5], "notify") == 0)) return 2;
    const bool notify = argc == 6;
    bool wireless = strcmp(argv[1], "wlan") == 0;
    int count = atoi(argv[2]);
    HMODULE module = nullptr;
    BindEcLibrary(&module);
    if (argc >= 5 && !StartTogether(argv[3], argv[4])) return 3;
    SystemController controller;
    for (int i = 0; i < count; ++i) {
        BOOL on = i % 2 == 0;
        if (wireless) controller.SetWireless(on);
        else controller.SetBluetooth(on);
        if (notify) NotifyTrayProgram();
    }
    FreeEcLibrary(module);
    return 0;
}
