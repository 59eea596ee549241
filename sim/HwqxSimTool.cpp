// HwqxSim.exe: shows and changes the simulated EC register, so the utility can be
// demonstrated without the hardware.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/RadioStatus.h"
#include "sim/SimState.h"

static const char kUsage[] =
    "usage: HwqxSim get                 show the register and its meaning\n"
    "       HwqxSim set XX              store XX (two hexadecimal digits)\n"
    "       HwqxSim reset               forget the state (reads as 1F again)\n"
    "       HwqxSim switch on|off       turn the hard radio switch on or off\n"
    "       HwqxSim fit wlan|bt         fit a radio device\n"
    "       HwqxSim remove wlan|bt      remove a radio device\n";

static void Show(uint8_t v) {
    printf("%02X\n", v);
    printf("WLAN:        %s, %s\n", (v & RS_WIRELESS_PRESENT) ? "fitted" : "not fitted",
           (v & RS_WIRELESS_ON) ? "on" : "off");
    printf("Bluetooth:   %s, %s\n", (v & RS_BLUETOOTH_PRESENT) ? "fitted" : "not fitted",
           (v & RS_BLUETOOTH_ON) ? "on" : "off");
    printf("Hard switch: %s\n", (v & RS_KILLSWITCH_ON) ? "on" : "off");
}

static int Fail(const char* message) {
    fprintf(stderr, "HwqxSim: %s\n", message);
    return 1;
}

// The bit a word names, or 0.
static uint8_t DeviceBit(const char* word) {
    if (strcmp(word, "wlan") == 0) return RS_WIRELESS_PRESENT;
    if (strcmp(word, "bt") == 0) return RS_BLUETOOTH_PRESENT;
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fputs(kUsage, stderr);
        return 2;
    }
    const char* verb = argv[1];
    const char* arg = argc > 2 ? argv[2] : "";
    SimState state;
    uint8_t value = 0;

    if (strcmp(verb, "reset") == 0) {
        if (!state.Reset()) return Fail("cannot remove the state file");
        return state.Read(&value) ? (Show(value), 0) : Fail("cannot read the state");
    }
    if (strcmp(verb, "set") == 0) {
        if (!ParseSimState(arg, strlen(arg), &value)) return Fail("set takes two hexadecimal digits");
    } else {
        if (!state.Read(&value)) return Fail(("cannot read the state file " + state.Path()).c_str());
        if (strcmp(verb, "get") == 0) {
            Show(value);
            return 0;
        }
        if (strcmp(verb, "switch") == 0 && strcmp(arg, "on") == 0) {
            value |= RS_KILLSWITCH_ON;
        } else if (strcmp(verb, "switch") == 0 && strcmp(arg, "off") == 0) {
            value &= ~RS_KILLSWITCH_ON;
        } else if (strcmp(verb, "fit") == 0 && DeviceBit(arg)) {
            value |= DeviceBit(arg);
        } else if (strcmp(verb, "remove") == 0 && DeviceBit(arg)) {
            value &= ~DeviceBit(arg);
        } else {
            fputs(kUsage, stderr);
            return 2;
        }
    }
    if (!state.Write(value)) return Fail(("cannot write the state file " + state.Path()).c_str());
    Show(value);
    return 0;
}
