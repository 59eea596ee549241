#pragma once
// Calls the EC library's entry point whichever calling convention the library was built
// with (see HwqxApi.h).
#include "core/HwqxApi.h"

// On i686 a small thunk keeps the stack pointer in a callee-saved register across the
// call and restores it afterwards, so a callee that pops its five arguments (__stdcall)
// and one that leaves them (__cdecl) both return to a balanced stack. On x86_64 there is
// only one convention and this is a plain call.
extern "C" int HwqxCallEitherConvention(HWQX_EVALUATE_FN entry, uint8_t command, uint8_t* input,
                                        int32_t inputLength, uint8_t* output,
                                        int32_t outputLength);
