// HWQX.dll stand-in: an embedded-controller simulator with the vendor library's export.
// Only register 0xBB exists. Test controls (environment):
//   HWQX_SIM_STATE  path of the state file (see SimState.h)
//   HWQX_SIM_MODE   "nowrite": reads leave the output byte untouched; writes still store
//   HWQX_SIM_LOG    path of a log that gets one line per call, "R BB 1C" or "W BB 1D"
//                   ("--" for a read that returned nothing)
#include <windows.h>

#include <cstring>
#include <type_traits>

#include "core/HwqxApi.h"
#include "core/RadioStatus.h"
#include "sim/SimState.h"

static bool NoWriteMode() {
    char mode[16];
    DWORD n = ::GetEnvironmentVariableA("HWQX_SIM_MODE", mode, sizeof mode);
    return n > 0 && n < sizeof mode && _stricmp(mode, "nowrite") == 0;
}

static int ReadRegister(uint8_t* output, int32_t outputLength) {
    SimState state;
    uint8_t value = 0;
    if (!output || outputLength < 1 || NoWriteMode() || !state.Read(&value)) {
        SimLogCall('R', EC_REG_RADIO, 0, false);
        return FALSE;
    }
    *output = value;
    SimLogCall('R', EC_REG_RADIO, value, true);
    return TRUE;
}

static int WriteRegister(uint8_t value) {
    SimState state;
    bool ok = state.Write(value);
    SimLogCall('W', EC_REG_RADIO, value, ok);
    return ok ? TRUE : FALSE;
}

extern "C" __declspec(dllexport) int HWQX_CALL HWQXEvaluate(uint8_t command, uint8_t* input,
                                                             int32_t inputLength, uint8_t* output,
                                                             int32_t outputLength) {
    if (!input || inputLength < 1 || input[0] != EC_REG_RADIO) return FALSE;
    if (command == EC_CMD_READ) return ReadRegister(output, outputLength);
    if (command == EC_CMD_WRITE && inputLength >= 2) return WriteRegister(input[1]);
    return FALSE;
}

static_assert(std::is_same<decltype(&HWQXEvaluate), HWQX_EVALUATE_FN>::value,
              "the export must match the type every caller uses");
