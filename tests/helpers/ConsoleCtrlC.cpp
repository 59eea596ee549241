// ConsoleCtrlC PID: presses Ctrl+C in the console of process PID, as a user at that console
// would: every process attached to it gets CTRL_C_EVENT. A program of its own does it, since
// a process must leave its own console to join another. Exit status 0 once the event is sent.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        fputs("usage: ConsoleCtrlC PID\n", stderr);
        return 2;
    }
    const DWORD pid = strtoul(argv[1], nullptr, 10);
    ::FreeConsole();
    if (!::AttachConsole(pid)) {
        fprintf(stderr, "ConsoleCtrlC: cannot join the console of %lu (error %lu)\n",
                static_cast<unsigned long>(pid), static_cast<unsigned long>(::GetLastError()));
        return 1;
    }
    ::SetConsoleCtrlHandler(nullptr, TRUE);  // the event is for the others on the console
    if (!::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
        fprintf(stderr, "ConsoleCtrlC: no event (error %lu)\n",
                static_cast<unsigned long>(::GetLastError()));
        return 1;
    }
    return 0;
}
