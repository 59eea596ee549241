// HookCostBench [ROUNDS [KEYS]]: what a key pays for passing through the tray program's
// keyboard hook. Our own low-level hook, installed first, is the last of the chain; the time
// from SendInput to our hook is measured with Kado's hook ahead of it, with HookBaseline's
// (a hook that only calls the next one) in its place, and with neither. Kado and the
// baseline run side by side for the whole sitting and take turns, only one of them armed:
// ROUNDS rounds (default 10) of KEYS presses and releases (default 30) each way, the order
// of the three rotating every round. The key is one the tray program does not act on, so
// only the hook's forwarding is paid for.
#include "bench/BenchKado.h"
#include "bench/KeyWatch.h"

#include <cstdlib>

// The key pressed and released, keys times; the latency of each event until our hook saw it.
static std::vector<double> Measure(KeyWatch& watch, int keys) {
    std::vector<double> latencies;
    for (int i = 0; i < keys; ++i) {
        latencies.push_back(watch.Send(false));
        latencies.push_back(watch.Send(true));
        Pump(5);  // keys a few milliseconds apart, as typed
    }
    return latencies;
}

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? atoi(argv[1]) : 10;
    const int keys = argc > 2 ? atoi(argv[2]) : 30;
    if (TrayProgramWindow() || ::FindWindowA(HOOK_BASELINE_CLASS, nullptr)) {
        fprintf(stderr, "a tray program or a baseline is already running; end it first\n");
        return 1;
    }
    HWND keeper = ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  nullptr, nullptr);
    KeyWatch watch;

    SideBySide both = StartSideBySide("HookBaseline.exe", HOOK_BASELINE_CLASS);
    const HWND frame = both.frame, baseWnd = both.baseWnd;
    ArmHook(frame, true, false);
    // Each turn: nobody's hook, Kado's, the baseline's.
    std::vector<double> latencies[3];
    for (int round = -1; round < rounds; ++round) {  // the first round warms all three
        for (int k = 0; k < 3; ++k) {
            const int turn = (k + round + 1) % 3;
            if (turn == 1) ArmHook(frame, true, true);
            if (turn == 2) ArmHook(baseWnd, false, true);
            Pump(200);
            std::vector<double> v = Measure(watch, keys);
            if (round >= 0) latencies[turn].insert(latencies[turn].end(), v.begin(), v.end());
            if (turn == 1) ArmHook(frame, true, false);
            if (turn == 2) ArmHook(baseWnd, false, false);
        }
    }
    EndSideBySide(both);

    ::DestroyWindow(keeper);
    const Figures alone = Summarise(latencies[0]), beside = Summarise(latencies[1]),
                  noop = Summarise(latencies[2]);
    printf("key events: %d each way, in %d alternating rounds\n", rounds * keys * 2, rounds);
    printf("no hook ahead:       median %.3f ms (min %.3f, max %.3f)\n", alone.median, alone.low, alone.high);
    printf("no-op hook ahead:    median %.3f ms (min %.3f, max %.3f)\n", noop.median, noop.low, noop.high);
    printf("Kado's hook ahead:   median %.3f ms (min %.3f, max %.3f)\n", beside.median, beside.low, beside.high);
    PrintRow("key event from SendInput to a later hook", beside.median, noop.median, "ms", "<= 1.05");
    return 0;
}
