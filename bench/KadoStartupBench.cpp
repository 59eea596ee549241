// KadoStartupBench [RUNS]: how long Kado.exe takes from its process start to its frame
// window and to its icon in the notification area, with the desktop already up (as after
// a user's logon). Each run ends the tray program through its close signal. For scale, the
// start and end of a do-nothing program (Noop.exe) under the same Wine.
#include "bench/BenchKado.h"

#include <cstdlib>

int main(int argc, char** argv) {
    int runs = argc > 1 ? atoi(argv[1]) : 20;
    // A window of our own keeps the virtual desktop alive between the runs.
    HWND keeper = ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  nullptr, nullptr);
    if (TrayProgramWindow()) {
        fprintf(stderr, "a tray program is already running; end it first\n");
        return 1;
    }
    std::vector<double> toWindow, toIcon;
    for (int i = 0; i <= runs; ++i) {
        Pump(300);  // the previous icon gone, the taskbar settled
        double t0 = NowMs(), window = 0, icon = 0;
        PROCESS_INFORMATION pi = StartProgram(BinFile("Kado.exe"));
        while (!icon && NowMs() - t0 < 10000) {
            if (!window && TrayProgramWindow()) window = NowMs() - t0;
            if (window && TrayIconShown()) icon = NowMs() - t0;
            if (!icon) Pump(1);
        }
        EndTrayProgram(pi.hProcess);
        if (!icon) {
            fprintf(stderr, "run %d: no tray icon within 10 s\n", i);
            return 1;
        }
        if (i == 0) continue;  // warms the loader and the page cache
        toWindow.push_back(window);
        toIcon.push_back(icon);
    }
    std::vector<double> noop;
    for (int i = 0; i <= runs; ++i) {
        double t0 = NowMs();
        PROCESS_INFORMATION pi = StartProgram(BinFile("Noop.exe"));
        ::WaitForSingleObject(pi.hProcess, 10000);
        ::CloseHandle(pi.hProcess);
        if (i > 0) noop.push_back(NowMs() - t0);
    }
    ::DestroyWindow(keeper);
    Figures w = Summarise(toWindow), c = Summarise(toIcon), n = Summarise(noop);
    printf("runs: %d\n", runs);
    printf("do-nothing program, start to end: median %.1f ms (min %.1f, max %.1f)\n", n.median,
           n.low, n.high);
    printf("Kado, start to frame window:     median %.1f ms (min %.1f, max %.1f)\n", w.median, w.low, w.high);
    printf("Kado, start to tray icon:        median %.1f ms (min %.1f, max %.1f)\n", c.median, c.low, c.high);
    return 0;
}
