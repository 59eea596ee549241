#pragma once
// The process-wide binding of the EC access library.
#include <windows.h>
#include "core/HwqxApi.h"

// The library's entry point; null while the library is not bound.
extern HWQX_EVALUATE_FN g_pfnEvaluate;

// Process exit status after the library could not be bound.
enum { EXIT_EC_LIBRARY = 2 };

// Binds HWQX.dll once per process and stores its module in *module.
// A library already in the process is used as it is (result FALSE). Otherwise it is loaded
// from the program's own folder, else the system folder, else the Windows folder, never
// from the current folder or PATH, where a planted copy could run inside the program
// (result TRUE). When no library with the export can be bound, writes "HWQX.dll ERROR!" to
// standard error, shows it in a message box when the window station is one a user sees,
// and ends the process with EXIT_EC_LIBRARY.
BOOL BindEcLibrary(HMODULE* module);

// Unbinds: frees the module only if BindEcLibrary loaded it.
void FreeEcLibrary(HMODULE module);
