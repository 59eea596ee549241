#pragma once
// Starts a program through the desktop's shell, in the shell's own process: the program
// runs as the user of the desktop, with the shell's own unelevated token, whatever token
// the caller has. The documented way there is the desktop's automation object (the
// shell's IShellDispatch2), reached from the desktop window of the shell's window list.
#include <windows.h>

// S_OK when the shell took the start; else what failed on the way (S_FALSE from the
// window list, no desktop window, is returned as E_FAIL). The caller has initialised COM
// in a single-threaded apartment.
HRESULT ShellExecuteOnDesktop(const wchar_t* program);
