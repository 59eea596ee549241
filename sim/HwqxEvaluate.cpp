// HWQX.dll stand-in: an embedded-controller simulator with the vendor library's export.
// Only register 0xBB exists. Test controls (environment, read at every call):
//   HWQX_SIM_STATE     path of the state file (see SimState.h)
//   HWQX_SIM_MODE      "nowrite": reads leave the output byte untouched; writes still store
//   HWQX_SIM_FAIL      "R2": the second read of this process fails as above; "W1": the first
//                      write fails and stores nothing; "R2,W1": both; "R3-4": the third and
//                      fourth reads (see SimText.h)
//   HWQX_SIM_DELAY_MS  waits this long before every call, outside the simulator's lock,
//                      to widen the window between a caller's read and its write
//   HWQX_SIM_LOG       path of a log that gets one line per call: "R BB 1C" or "W BB 1D",
//                      "--" for the value of a call that failed, and for a call that is
//                      not a read or write of the register as the callers make them
//                      "? cmd=B0 in=BB len=1 out=none" (command, up to two input bytes,
//                      input length, output length or "none" for a null output)
// An unusable control value counts as a failure of every call, so a mistyped test cannot
// pass on a simulator that ignored it.
#include <windows.h>

#include <cstdio>
#include <string>
#include <type_traits>

#include "core/HwqxApi.h"
#include "core/RadioStatus.h"
#include "sim/SimState.h"

// The environment variable's value, or "" when it is unset or too long for a control.
static std::string Control(const char* name) {
    char value[64];
    DWORD n = ::GetEnvironmentVariableA(name, value, sizeof value);
    return n < sizeof value ? std::string(value, n) : std::string("?");
}

static bool NoWriteMode() { return _stricmp(Control("HWQX_SIM_MODE").c_str(), "nowrite") == 0; }

// Counts this call of its kind and tells whether HWQX_SIM_FAIL makes it fail.
static bool FailsOnCue(char kind) {
    static volatile LONG s_nReads = 0, s_nWrites = 0;
    const LONG n = ::InterlockedIncrement(kind == 'R' ? &s_nReads : &s_nWrites);
    std::string text = Control("HWQX_SIM_FAIL");
    if (text.empty()) return false;
    SimFailRule rule;
    if (!ParseSimFail(text.c_str(), &rule)) return true;
    return rule.Fails(kind, static_cast<uint32_t>(n));
}

// Sleeps for HWQX_SIM_DELAY_MS; false when the value is unusable.
static bool DelayOnCue() {
    std::string text = Control("HWQX_SIM_DELAY_MS");
    if (text.empty()) return true;
    uint32_t ms = 0;
    if (!ParseSimDelay(text.c_str(), &ms)) return false;
    ::Sleep(ms);
    return true;
}

static void LogCall(char kind, uint8_t value, bool completed) {
    char line[16];
    if (completed) snprintf(line, sizeof line, "%c %02X %02X", kind, EC_REG_RADIO, value);
    else snprintf(line, sizeof line, "%c %02X --", kind, EC_REG_RADIO);
    SimLog(line);
}

static void LogMalformedCall(uint8_t command, const uint8_t* input, int32_t inputLength,
                             const uint8_t* output, int32_t outputLength) {
    char line[80];
    int n = snprintf(line, sizeof line, "? cmd=%02X in=", command);
    if (!input || inputLength < 1) n += snprintf(line + n, sizeof line - n, "none");
    else if (inputLength < 2) n += snprintf(line + n, sizeof line - n, "%02X", input[0]);
    else n += snprintf(line + n, sizeof line - n, "%02X,%02X", input[0], input[1]);
    n += snprintf(line + n, sizeof line - n, " len=%ld out=", static_cast<long>(inputLength));
    if (!output) snprintf(line + n, sizeof line - n, "none");
    else snprintf(line + n, sizeof line - n, "%ld", static_cast<long>(outputLength));
    SimLog(line);
}

static bool IsReadCall(uint8_t command, int32_t inputLength, const uint8_t* output,
                       int32_t outputLength) {
    return command == EC_CMD_READ && inputLength == 1 && output && outputLength == 1;
}

static bool IsWriteCall(uint8_t command, int32_t inputLength) {
    return command == EC_CMD_WRITE && inputLength == 2;
}

static int ReadRegister(uint8_t* output, bool fails) {
    SimState state;
    uint8_t value = 0;
    if (fails || NoWriteMode() || !state.Read(&value)) {
        LogCall('R', 0, false);
        return FALSE;
    }
    *output = value;
    LogCall('R', value, true);
    return TRUE;
}

static int WriteRegister(uint8_t value, bool fails) {
    SimState state;
    bool ok = !fails && state.Write(value);
    LogCall('W', value, ok);
    return ok ? TRUE : FALSE;
}

#ifdef HWQX_SIM_CDECL
// A second build exports the entry point as __cdecl, so the callers' binding can be linked
// and checked against a library of either convention.
#define HWQX_SIM_CALL __cdecl
#else
#define HWQX_SIM_CALL HWQX_CALL
#endif

extern "C" __declspec(dllexport) int HWQX_SIM_CALL HWQXEvaluate(uint8_t command, uint8_t* input,
                                                                 int32_t inputLength,
                                                                 uint8_t* output,
                                                                 int32_t outputLength) {
    const bool delayed = DelayOnCue();
    const bool addressed = input && inputLength >= 1 && input[0] == EC_REG_RADIO;
    if (addressed && IsReadCall(command, inputLength, output, outputLength))
        return ReadRegister(output, FailsOnCue('R') || !delayed);
    if (addressed && IsWriteCall(command, inputLength))
        return WriteRegister(input[1], FailsOnCue('W') || !delayed);
    SimState lock;  // the log's lines stay whole and in order with the other calls'
    LogMalformedCall(command, input, inputLength, output, outputLength);
    return FALSE;
}

#ifndef HWQX_SIM_CDECL
static_assert(std::is_same<decltype(&HWQXEvaluate), HWQX_EVALUATE_FN>::value,
              "the export must match the type every caller uses");
#endif
