// A HWQX.dll that needs a library of its own, KadoDependency.dll, to load: it shows where
// the binding lets the loader look for the EC library's dependencies. Its entry point
// answers nothing.
#include "core/HwqxApi.h"

extern "C" __declspec(dllimport) int KadoDependency();

extern "C" __declspec(dllexport) int HWQX_CALL HWQXEvaluate(uint8_t, uint8_t*, int32_t, uint8_t*, int32_t) {
    return KadoDependency();
}
