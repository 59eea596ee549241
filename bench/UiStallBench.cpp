// UiStallBench [HOLD_MS]: how long the tray program's user-interface thread leaves others
// waiting while a switch of its pop-up waits for the radio cycle lock, which this program
// holds for HOLD_MS (default 2000). With the register at 1C the pop-up's Enter switches
// both radios on; meanwhile, every 10 ms, a key event is injected (the keyboard hook runs
// on that thread) and a message is sent to the frame, and each is timed until it returns.
#include "bench/BenchKado.h"
#include "bench/KadoPopupWindow.h"
#include "core/KadoContract.h"
#include "tests/support/Files.h"
#include "tests/support/Input.h"
#include "tests/support/TempDir.h"

#include <cstdlib>

int main(int argc, char** argv) {
    const double holdMs = argc > 1 ? atof(argv[1]) : 2000;
    if (TrayProgramWindow()) {
        fprintf(stderr, "a tray program is already running; end it first\n");
        return 1;
    }
    // A simulated EC of this run's own, which Kado inherits.
    TempDir dir;
    ::SetEnvironmentVariableA("HWQX_SIM_STATE", dir.File("state.txt").c_str());
    WriteFileText(dir.File("state.txt"), "1C\n");
    PROCESS_INFORMATION kado = StartProgram(BinFile("Kado.exe"));
    for (int i = 0; i < 1000 && !TrayIconShown(); ++i) Pump(10);
    Pump(500);
    HWND frame = TrayProgramWindow();

    HANDLE lock = ::CreateMutexA(nullptr, TRUE, RADIO_CYCLE_LOCK_NAME);
    TapScanKey(0x04, true);
    HWND popup = nullptr;
    for (int i = 0; i < 500 && !(popup = KadoPopupWindow(kado.dwProcessId)); ++i) Pump(10);
    if (!popup) {
        fprintf(stderr, "the pop-up did not open\n");
        EndTrayProgram(kado.hProcess);
        return 1;
    }
    Pump(300);
    TapScanKey(0x1C, false);

    std::vector<double> keys, messages;
    const double start = NowMs();
    while (NowMs() - start < holdMs) {
        double t0 = NowMs();
        TapScanKey(0x64, false);  // F13: nothing acts on it
        keys.push_back(NowMs() - t0);
        t0 = NowMs();
        DWORD_PTR ignored;
        ::SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
        messages.push_back(NowMs() - t0);
        Pump(10);
    }
    const bool stillOpen = ::IsWindow(popup) && ::IsWindowVisible(popup);
    ::ReleaseMutex(lock);
    const double released = NowMs();
    while (::IsWindow(popup) && ::IsWindowVisible(popup) && NowMs() - released < 10000) Pump(5);
    const double closedAfter = NowMs() - released;
    EndTrayProgram(kado.hProcess);
    ::CloseHandle(lock);

    Figures k = Summarise(keys), m = Summarise(messages);
    printf("lock held for %.0f ms with the pop-up's switch waiting (still open at the end: %s)\n",
           holdMs, stillOpen ? "yes" : "no");
    printf("key events (2 per sample, %zu samples): median %.2f ms, longest %.2f ms\n", keys.size(),
           k.median, k.high);
    printf("message sent to the frame: median %.2f ms, longest %.2f ms\n", m.median, m.high);
    printf("pop-up closed %.0f ms after the lock was released\n", closedAfter);
    return 0;
}
