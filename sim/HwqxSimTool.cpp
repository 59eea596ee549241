// HwqxSim.exe: shows and changes the simulated EC register, so the utility can be
// demonstrated without the hardware.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/RadioStatus.h"
#include "sim/RefreshKey.h"
#include "sim/SimState.h"

static const char kUsage[] =
    "usage: HwqxSim get                 show the register and its meaning\n"
    "       HwqxSim set XX              store XX (two hexadecimal digits)\n"
    "       HwqxSim reset               forget the state (reads as 1F again)\n"
    "       HwqxSim switch on|off       turn the hard radio switch on or off\n"
    "       HwqxSim fit wlan|bt         fit a radio device\n"
    "       HwqxSim remove wlan|bt      remove a radio device\n"
    "Then switch, fit and remove type the status-refresh key (scan code 71), as the\n"
    "notebook does, so that a running Kado reads the radios again. Put --no-key before\n"
    "the command to leave the key out.\n";

static void Show(uint8_t v) {
    printf("%02X\n", v);
    printf("WLAN:        %s, %s\n", (v & RS_WIRELESS_PRESENT) ? "fitted" : "not fitted",
           (v & RS_WIRELESS_ON) ? "on" : "off");
    printf("Bluetooth:   %s, %s\n", (v & RS_BLUETOOTH_PRESENT) ? "fitted" : "not fitted",
           (v & RS_BLUETOOTH_ON) ? "on" : "off");
    printf("Hard switch: %s\n", (v & RS_KILLSWITCH_ON) ? "on" : "off");
}

// The bit a word names, or 0.
static uint8_t DeviceBit(const char* word) {
    if (strcmp(word, "wlan") == 0) return RS_WIRELESS_PRESENT;
    if (strcmp(word, "bt") == 0) return RS_BLUETOOTH_PRESENT;
    return 0;
}

// What a command did: the register to show, or why there is none.
struct Outcome {
    int status;  // the exit status: 0 done, 1 failed, 2 not a command
    uint8_t value;
    std::string message;
};

// Carries out one command; the simulator's lock is held only for this, not while the
// result is printed, so a slow console never holds up the programs that read the EC.
static Outcome Carry(const char* verb, const char* arg) {
    SimState state;
    uint8_t value = 0;
    if (strcmp(verb, "reset") == 0) {
        if (!state.Reset()) return {1, 0, "cannot remove the state file " + state.Where()};
        if (!state.Read(&value)) return {1, 0, "cannot read the state file " + state.Where()};
        return {0, value, ""};
    }
    if (strcmp(verb, "set") == 0) {
        if (!ParseSimState(arg, strlen(arg), &value)) return {1, 0, "set takes two hexadecimal digits"};
    } else {
        if (!state.Read(&value)) return {1, 0, "cannot read the state file " + state.Where()};
        if (strcmp(verb, "get") == 0) return {0, value, ""};
        if (strcmp(verb, "switch") == 0 && strcmp(arg, "on") == 0) {
            value |= RS_KILLSWITCH_ON;
        } else if (strcmp(verb, "switch") == 0 && strcmp(arg, "off") == 0) {
            value &= ~RS_KILLSWITCH_ON;
        } else if (strcmp(verb, "fit") == 0 && DeviceBit(arg)) {
            value |= DeviceBit(arg);
        } else if (strcmp(verb, "remove") == 0 && DeviceBit(arg)) {
            value &= ~DeviceBit(arg);
        } else {
            return {2, 0, ""};
        }
    }
    if (!state.Write(value)) return {1, 0, "cannot write the state file " + state.Where()};
    return {0, value, ""};
}

// The commands that stand for something the platform itself would see happen.
static bool IsPlatformEvent(const char* verb) {
    return strcmp(verb, "switch") == 0 || strcmp(verb, "fit") == 0 || strcmp(verb, "remove") == 0;
}

int main(int argc, char** argv) {
    int first = 1;
    const bool typeKey = !(argc > 1 && strcmp(argv[1], "--no-key") == 0);
    if (!typeKey) ++first;
    if (argc <= first) {
        fputs(kUsage, stderr);
        return 2;
    }
    const char* verb = argv[first];
    const Outcome done = Carry(verb, argc > first + 1 ? argv[first + 1] : "");
    if (done.status == 2) fputs(kUsage, stderr);
    else if (done.status != 0) fprintf(stderr, "HwqxSim: %s\n", done.message.c_str());
    else Show(done.value);
    // After the register has changed, as the platform's key follows the change it reports.
    if (done.status == 0 && typeKey && IsPlatformEvent(verb) && !TypeRefreshKey())
        fprintf(stderr,
                "HwqxSim: the status-refresh key could not be typed (error %lu); a running Kado "
                "shows the change at its next refresh.\n",
                ::GetLastError());
    return done.status;
}
