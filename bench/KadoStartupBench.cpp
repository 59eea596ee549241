// KadoStartupBench [RUNS]: how long Kado.exe takes from its process start to its icon in the
// notification area, against TrayBaseline.exe (a hidden window and one icon with a tip),
// in alternating runs, with the desktop already up (as after a user's logon). Kado's time
// to its frame window is printed beside. Each run ends the program before the next starts.
#include "bench/BenchKado.h"

#include <cstdlib>

namespace {

struct Start {
    double window, icon;  // milliseconds after the process start; 0: not seen
};

// One start of exe: its window of class cls and then the icon are polled for.
Start TimeStart(const char* exe, const char* cls, bool kado) {
    Pump(300);  // the previous icon gone, the taskbar settled
    const double t0 = NowMs();
    Start s = {0, 0};
    PROCESS_INFORMATION pi = StartProgram(BinFile(exe));
    while (!s.icon && NowMs() - t0 < 10000) {
        if (!s.window && ::FindWindowA(cls, nullptr)) s.window = NowMs() - t0;
        if (s.window && TrayIconShown()) s.icon = NowMs() - t0;
        if (!s.icon) Pump(1);
    }
    if (kado) {
        EndTrayProgram(pi.hProcess);
    } else {
        EndBaseline(::FindWindowA(cls, nullptr), pi.hProcess);
    }
    if (!s.icon) {
        fprintf(stderr, "%s: no tray icon within 10 s\n", exe);
        exit(1);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? atoi(argv[1]) : 20;
    // A window of our own keeps the virtual desktop alive between the runs.
    HWND keeper = ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  nullptr, nullptr);
    if (TrayProgramWindow() || ::FindWindowA(TRAY_BASELINE_CLASS, nullptr)) {
        fprintf(stderr, "a tray program or a baseline is already running; end it first\n");
        return 1;
    }
    std::vector<double> toWindow, toIcon, baseline;
    for (int i = -1; i < runs; ++i) {  // the first pair warms the loader and the page cache
        // The order swaps each run, so neither always follows the other.
        for (int k = 0; k < 2; ++k) {
            if ((k + i) % 2 == 0) {
                Start s = TimeStart("Kado.exe", KADO_WINDOW_CLASS, true);
                if (i < 0) continue;
                toWindow.push_back(s.window);
                toIcon.push_back(s.icon);
            } else {
                Start s = TimeStart("TrayBaseline.exe", TRAY_BASELINE_CLASS, false);
                if (i >= 0) baseline.push_back(s.icon);
            }
        }
    }
    ::DestroyWindow(keeper);
    Figures w = Summarise(toWindow), c = Summarise(toIcon), n = Summarise(baseline);
    printf("runs: %d each, alternating\n", runs);
    printf("tray baseline, start to tray icon: median %.1f ms (min %.1f, max %.1f)\n", n.median, n.low, n.high);
    printf("Kado, start to frame window:       median %.1f ms (min %.1f, max %.1f)\n", w.median, w.low, w.high);
    printf("Kado, start to tray icon:          median %.1f ms (min %.1f, max %.1f)\n", c.median, c.low, c.high);
    PrintRow("Kado start to its tray icon", c.median, n.median, "ms", "<= 1.2");
    return 0;
}
