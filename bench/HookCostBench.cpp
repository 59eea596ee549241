// HookCostBench [KEYS]: what a key pays for passing through the tray program's keyboard
// hook. Our own low-level hook, installed first, is the last of the chain; the time from
// SendInput to our hook is measured for KEYS key events, without and then with Kado.exe
// running (its hook, being newer, runs before ours). The key is one the tray program does
// not act on, so only the hook's forwarding is paid for.
#include "bench/BenchKado.h"

#include <cstdlib>

static HANDLE s_seen;
static double s_seenAt;
static HHOOK s_hook;

static LRESULT CALLBACK WatchKeys(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam)->scanCode == 0x64) {
        s_seenAt = NowMs();
        ::SetEvent(s_seen);
    }
    return ::CallNextHookEx(s_hook, code, wParam, lParam);
}

// The hook runs on the thread that installed it, while that thread waits for messages.
static DWORD WINAPI HookThread(LPVOID ready) {
    s_hook = ::SetWindowsHookExA(WH_KEYBOARD_LL, WatchKeys, ::GetModuleHandleA(nullptr), 0);
    ::SetEvent(ready);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) ::DispatchMessageA(&msg);
    ::UnhookWindowsHookEx(s_hook);
    return 0;
}

// Sends the key (F13 by scan code), pressed and released, keys times; the latency of each
// event until our hook saw it.
static std::vector<double> Measure(int keys) {
    std::vector<double> latencies;
    for (int i = 0; i < keys; ++i) {
        for (DWORD up : {0ul, static_cast<unsigned long>(KEYEVENTF_KEYUP)}) {
            INPUT in = {};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = 0x64;
            in.ki.dwFlags = KEYEVENTF_SCANCODE | up;
            ::ResetEvent(s_seen);
            double t0 = NowMs();
            ::SendInput(1, &in, sizeof in);
            if (::WaitForSingleObject(s_seen, 2000) != WAIT_OBJECT_0) {
                fprintf(stderr, "a key never reached the hook\n");
                exit(1);
            }
            latencies.push_back(s_seenAt - t0);
        }
        Pump(5);  // keys a few milliseconds apart, as typed
    }
    return latencies;
}

int main(int argc, char** argv) {
    int keys = argc > 1 ? atoi(argv[1]) : 200;
    if (TrayProgramWindow()) {
        fprintf(stderr, "a tray program is already running; end it first\n");
        return 1;
    }
    HWND keeper = ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  nullptr, nullptr);
    s_seen = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE ready = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD threadId;
    HANDLE thread = ::CreateThread(nullptr, 0, HookThread, ready, 0, &threadId);
    ::WaitForSingleObject(ready, INFINITE);

    Measure(20);  // warm-up
    Figures alone = Summarise(Measure(keys));

    PROCESS_INFORMATION kado = StartProgram(BinFile("Kado.exe"));
    for (int i = 0; i < 1000 && !TrayIconShown(); ++i) Pump(10);
    Pump(500);
    Measure(20);
    Figures beside = Summarise(Measure(keys));
    EndTrayProgram(kado.hProcess);

    ::PostThreadMessageA(threadId, WM_QUIT, 0, 0);
    ::WaitForSingleObject(thread, 5000);
    ::DestroyWindow(keeper);
    printf("key events: %d each way\n", keys * 2);
    printf("without Kado: median %.3f ms (min %.3f, max %.3f)\n", alone.median, alone.low, alone.high);
    printf("with Kado:    median %.3f ms (min %.3f, max %.3f)\n", beside.median, beside.low, beside.high);
    printf("cost of Kado's hook per key event: %.3f ms (median difference)\n",
           beside.median - alone.median);
    return 0;
}
