#include "framework/Trace.h"

#include <cstdarg>
#include <cstdio>

namespace {

enum : size_t { TRACE_CAPACITY = 512 };

void Emit(const char* format, va_list args, const DWORD* error) {
    char line[TRACE_CAPACITY];
    int n = std::vsnprintf(line, sizeof line, format, args);
    if (n < 0) n = 0;
    if (error && static_cast<size_t>(n) < sizeof line)
        std::snprintf(line + n, sizeof line - n, " (error %lu)", static_cast<unsigned long>(*error));
    ::OutputDebugStringA(line);
}

}  // namespace

void Trace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Emit(format, args, nullptr);
    va_end(args);
}

void TraceLastError(const char* format, ...) {
    // Read before anything here can change it.
    const DWORD error = ::GetLastError();
    va_list args;
    va_start(args, format);
    Emit(format, args, &error);
    va_end(args);
}
