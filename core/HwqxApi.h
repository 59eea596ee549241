#pragma once
// Binary contract of the vendor's EC access library HWQX.dll, shared by its callers and
// by our simulator of it.
//
// HWQXEvaluate(command, input, inputLength, output, outputLength)
//   command 176 (EC_CMD_READ),  input {register}:        output[0] = register's value
//   command 177 (EC_CMD_WRITE), input {register, value}: register = value; no output
// The result is the library's own and is not relied on.
//
// Calling convention: nothing we have says which one the vendor's library uses. Our
// simulator exports a __stdcall (WINAPI) entry point under its plain name "HWQXEvaluate"
// (no @20 decoration), and HWQX_EVALUATE_FN names that type. On x86_64 there is only one
// convention and the keyword is ignored; on i686 a mismatch would leave the stack pointer
// 20 bytes off after every call, so callers go through HwqxCallEitherConvention
// (core/EcCall.h), which works with either.
#include <stdint.h>

#ifdef _WIN32
#define HWQX_CALL __stdcall
#else
#define HWQX_CALL
#endif

typedef int(HWQX_CALL* HWQX_EVALUATE_FN)(uint8_t command, uint8_t* input, int32_t inputLength,
                                         uint8_t* output, int32_t outputLength);

#define HWQX_LIBRARY_FILE "HWQX.dll"
#define HWQX_MODULE_NAME "HWQX"
#define HWQX_EXPORT_NAME "HWQXEvaluate"
