// SoakBench [KEYS NOTIFIES POPUPS]: Kado under the simulator through KEYS refresh-key
// presses, NOTIFIES KadoCmd switches (each notifying it) and POPUPS pop-up open/close
// cycles (defaults 10000, 10000, 1000), in that order. Kado's handle count, GDI and USER
// object counts and private memory are read from outside the process after each tenth of
// each phase, and the last reading of a phase is compared with the one after its first
// tenth (the first steps warm up what lasts the whole run). Exit status 0 when Kado is
// still running, its icon shows the final register and nothing grew; 1 otherwise.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchKado.h"
#include "bench/KadoPopupWindow.h"
#include "tests/support/Files.h"
#include "tests/support/Input.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrayArea.h"
#include "tray/TrayState.h"

namespace {

struct Reading {
    DWORD handles, gdi, user;
    SIZE_T privateBytes;
};

Reading Read(HANDLE process) {
    Reading r = {};
    if (!::GetProcessHandleCount(process, &r.handles))
        fprintf(stderr, "GetProcessHandleCount: error %lu\n", ::GetLastError());
    r.gdi = ::GetGuiResources(process, GR_GDIOBJECTS);
    r.user = ::GetGuiResources(process, GR_USEROBJECTS);
    PROCESS_MEMORY_COUNTERS_EX m = {};
    m.cb = sizeof m;
    if (::GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&m), sizeof m))
        r.privateBytes = m.PrivateUsage;
    else
        fprintf(stderr, "GetProcessMemoryInfo: error %lu\n", ::GetLastError());
    return r;
}

void Print(const char* phase, int step, const Reading& r) {
    printf("%-8s %6d  handles %5lu  gdi %5lu  user %5lu  private %8.1f KiB\n", phase, step,
           static_cast<unsigned long>(r.handles), static_cast<unsigned long>(r.gdi),
           static_cast<unsigned long>(r.user), r.privateBytes / 1024.0);
    fflush(stdout);
}

// Returns once Kado's frame has handled everything posted to it before.
void Settle(HWND frame) {
    DWORD_PTR ignored;
    ::SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
    Pump(20);
}


// Opens the pop-up with the hotkey (again while the hook is still on its way back to the
// frame from the last one) and closes it with the refresh key; false when it never opened.
bool PopupCycle(DWORD pid) {
    HWND popup = nullptr;
    for (int attempt = 0; attempt < 20 && !popup; ++attempt) {
        TapScanKey(0x04, true);
        for (int i = 0; i < 25 && !(popup = KadoPopupWindow(pid)); ++i) Pump(10);
    }
    if (!popup) return false;
    DWORD_PTR ignored;
    ::SendMessageTimeoutA(popup, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    TapScanKey(0x71, false);
    for (int i = 0; i < 500 && ::IsWindow(popup) && ::IsWindowVisible(popup); ++i) Pump(10);
    return !::IsWindowVisible(popup);
}

struct Phase {
    const char* name;
    int steps;
    std::function<bool(int)> step;
};

}  // namespace

int main(int argc, char** argv) {
    const int keys = argc > 1 ? atoi(argv[1]) : 10000;
    const int notifies = argc > 2 ? atoi(argv[2]) : 10000;
    const int popups = argc > 3 ? atoi(argv[3]) : 1000;
    if (TrayProgramWindow()) {
        fprintf(stderr, "a tray program is already running; end it first\n");
        return 1;
    }
    TempDir dir;
    const std::string state = dir.File("state.txt");
    ::SetEnvironmentVariableA("HWQX_SIM_STATE", state.c_str());
    WriteFileText(state, "1F\n");

    PROCESS_INFORMATION kado = StartProgram(BinFile("Kado.exe"));
    for (int i = 0; i < 1000 && !TrayIconShown(); ++i) Pump(10);
    Pump(500);
    const HWND frame = TrayProgramWindow();
    HANDLE watch = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE,
                                 kado.dwProcessId);
    if (!watch) {
        fprintf(stderr, "cannot open Kado's process (error %lu)\n", ::GetLastError());
        return 1;
    }
    uint8_t last = 0x1F;
    static const char* const kSwitches[] = {"/set=00", "/set=10", "/set=01", "/set=11"};
    static const uint8_t kAfter[] = {0x1C, 0x1D, 0x1E, 0x1F};

    const Phase phases[] = {
        {"keys", keys, [&](int) { TapScanKey(0x71, false); return true; }},
        {"kadocmd", notifies,
         [&](int i) {
             ProcessOptions o;
             o.timeoutMs = 30000;
             // The runner itself tries again when Wine fails to start the program.
             ProcessResult r = RunProgram(BinFile("KadoCmd.exe"), {kSwitches[i % 4]}, o);
             if (!r.timedOut && r.exitCode == 0) last = kAfter[i % 4];
             if (r.timedOut || r.exitCode != 0)
                 fprintf(stderr, "KadoCmd %s: exit %lu%s\n%s", kSwitches[i % 4],
                         static_cast<unsigned long>(r.exitCode), r.timedOut ? " (timed out)" : "",
                         r.out.c_str());
             return !r.timedOut && r.exitCode == 0;
         }},
        {"popups", popups, [&](int) { return PopupCycle(kado.dwProcessId); }},
    };
    bool ok = true;
    for (const Phase& phase : phases) {
        if (phase.steps <= 0) continue;
        Reading first = {};
        for (int i = 1; i <= phase.steps && ok; ++i) {
            if (!phase.step(i - 1)) {
                fprintf(stderr, "%s: step %d failed\n", phase.name, i);
                ok = false;
            }
            const int tenth = phase.steps >= 10 ? phase.steps / 10 : 1;
            if (i % tenth == 0 || i == phase.steps) {
                Settle(frame);
                const Reading r = Read(watch);
                Print(phase.name, i, r);
                if (i == tenth) first = r;
                if (i == phase.steps && i > tenth &&
                    (r.handles > first.handles || r.gdi > first.gdi || r.user > first.user)) {
                    printf("%s: grew after the first tenth\n", phase.name);
                    ok = false;
                }
            }
            if (::WaitForSingleObject(watch, 0) == WAIT_OBJECT_0) {
                fprintf(stderr, "Kado ended during %s\n", phase.name);
                return 1;
            }
        }
    }
    // One more refresh, then the icon must show the register the last switch left.
    TapScanKey(0x71, false);
    Settle(frame);
    const RadioFlags flags = {(last >> 2) & 1, (last >> 3) & 1, (last >> 4) & 1, last & 1,
                              (last >> 1) & 1};
    const UINT expected = ChooseTrayState(flags), shown = WaitForTrayState(expected);
    printf("final register %02X: icon %u, expected %u\n", last, shown, expected);
    ok = ok && shown == expected;
    const bool running = ::WaitForSingleObject(watch, 0) == WAIT_TIMEOUT;
    printf("Kado still running: %s\n", running ? "yes" : "no");
    EndTrayProgram(kado.hProcess);
    ::CloseHandle(watch);
    printf("%s\n", ok && running ? "soak passed" : "soak FAILED");
    return ok && running ? 0 : 1;
}
