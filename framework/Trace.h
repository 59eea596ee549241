#pragma once
// Traces to the debugger output, which is this system's log (tests read it as a debugger
// does). One line per call, cut at 511 characters.
#include <windows.h>

// The formatted text, as it is.
void Trace(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

// The formatted text followed by " (error N)", N being GetLastError() as it was on entry:
// what failed, where, and what the system said.
void TraceLastError(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
