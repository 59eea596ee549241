// UiStallBench [HOLD_MS]: how long the tray program's user-interface thread leaves others
// waiting while a switch of its pop-up waits for the radio cycle lock, which this program
// holds for HOLD_MS (default 2000). With the register at 1C the pop-up's Enter switches
// both radios on; meanwhile, every 10 ms, a key event is injected (the keyboard hook runs
// on that thread) and a message is sent to the frame, and each is timed until it returns.
#include "bench/BenchKado.h"

#include <cstdlib>

static bool WriteRegister(const char* text) {
    char path[MAX_PATH];
    DWORD n = ::GetEnvironmentVariableA("HWQX_SIM_STATE", path, sizeof path);
    if (n == 0 || n >= sizeof path) return false;
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = ::WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
    ::CloseHandle(file);
    return ok;
}

static void SendScan(WORD scan, bool extended, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wScan = scan;
    in.ki.dwFlags = KEYEVENTF_SCANCODE | (extended ? KEYEVENTF_EXTENDEDKEY : 0) |
                    (up ? KEYEVENTF_KEYUP : 0);
    ::SendInput(1, &in, sizeof in);
}

static BOOL CALLBACK FindPopup(HWND hWnd, LPARAM param) {
    auto* s = reinterpret_cast<std::pair<DWORD, HWND>*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    char cls[16] = {};
    ::GetClassNameA(hWnd, cls, sizeof cls);
    if (pid != s->first || strcmp(cls, "#32770") != 0 || !::IsWindowVisible(hWnd)) return TRUE;
    s->second = hWnd;
    return FALSE;
}

static HWND Popup(DWORD pid) {
    std::pair<DWORD, HWND> s{pid, nullptr};
    ::EnumWindows(FindPopup, reinterpret_cast<LPARAM>(&s));
    return s.second;
}

int main(int argc, char** argv) {
    const double holdMs = argc > 1 ? atof(argv[1]) : 2000;
    if (TrayProgramWindow()) {
        fprintf(stderr, "a tray program is already running; end it first\n");
        return 1;
    }
    if (!WriteRegister("1C\n")) {
        fprintf(stderr, "HWQX_SIM_STATE must name the simulator's state file\n");
        return 1;
    }
    PROCESS_INFORMATION kado = StartProgram(BinFile("Kado.exe"));
    for (int i = 0; i < 1000 && !TrayIconShown(); ++i) Pump(10);
    Pump(500);
    HWND frame = TrayProgramWindow();

    HANDLE lock = ::CreateMutexA(nullptr, TRUE, "ZentaraRadioLock");
    SendScan(0x04, true, false);
    SendScan(0x04, true, true);
    HWND popup = nullptr;
    for (int i = 0; i < 500 && !(popup = Popup(kado.dwProcessId)); ++i) Pump(10);
    if (!popup) {
        fprintf(stderr, "the pop-up did not open\n");
        EndTrayProgram(kado.hProcess);
        return 1;
    }
    Pump(300);
    SendScan(0x1C, false, false);
    SendScan(0x1C, false, true);

    std::vector<double> keys, messages;
    const double start = NowMs();
    while (NowMs() - start < holdMs) {
        double t0 = NowMs();
        SendScan(0x64, false, false);  // F13: nothing acts on it
        SendScan(0x64, false, true);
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
