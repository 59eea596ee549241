// KadoCmd: reads and switches the notebook's radios from a command line.
#include <windows.h>

#include <cstdio>

#include "cmd/CommandLine.h"
#include "cmd/SwitchInterruptGuard.h"
#include "cmd/ZNTCmdEngine.h"
#include "framework/CWinApp.h"

// Exit status for a command line too long to hold; nothing has been done then.
enum { EXIT_LINE_TOO_LONG = 3 };

ZNTCmdEngine theEngine;
CWinApp theApp;

static void RunCommandLine(const char* joined) {
    CString line(joined);
    line.MakeLower();
    ::OutputDebugStringA(line);
    theEngine.ProcessCommandLine(line);
}

int main(int argc, char** argv, char** /*envp*/) {
    if (!AfxWinInit(::GetModuleHandleA(nullptr), nullptr, ::GetCommandLineA(), 0)) {
        fputs("Fatal Error: MFC initialization failed\n", stderr);
        fflush(stderr);
        return 1;
    }
    SwitchInterruptGuard::Install();
    char line[COMMAND_LINE_CAPACITY] = {};
    size_t needed = 0;
    if (!JoinArguments(argc, argv, line, sizeof line, &needed)) {
        fprintf(stderr,
                "KadoCmd: the command line is too long (%u characters, at most %d); "
                "nothing was done.\n",
                static_cast<unsigned>(needed), COMMAND_LINE_CAPACITY - 1);
        return EXIT_LINE_TOO_LONG;
    }
    RunCommandLine(line);
    return theEngine.ExitStatus();
}
