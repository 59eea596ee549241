#pragma once
// Shared by the tray program's benchmarks: starting and ending Kado.exe of the same bin
// folder, and telling whether the desktop's notification area shows an icon.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <wtsapi32.h>

#include "bench/Baselines.h"
#include "core/KadoContract.h"

inline double NowMs() {
    static LARGE_INTEGER s_frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(s_frequency.QuadPart);
}

inline std::string BinFile(const char* name) {
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string s(path, n);
    return s.substr(0, s.find_last_of('\\') + 1) + name;
}

// Handles messages for a while: the benchmark's own windows and hooks need the loop.
inline void Pump(DWORD ms) {
    DWORD end = ::GetTickCount() + ms;
    do {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    } while (static_cast<LONG>(end - ::GetTickCount()) > 0);
}

inline PROCESS_INFORMATION StartProgram(const std::string& exe, const std::string& args = "") {
    std::string line = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &si, &pi)) {
        fprintf(stderr, "cannot start %s (error %lu)\n", exe.c_str(), ::GetLastError());
        exit(1);
    }
    ::CloseHandle(pi.hThread);
    return pi;
}

inline HWND TrayProgramWindow() { return ::FindWindowA(KADO_WINDOW_CLASS, nullptr); }

// Ends the running tray program through its close signal and waits for the process.
inline void EndTrayProgram(HANDLE process) {
    if (HANDLE close = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, KADO_CLOSE_EVENT)) {
        ::SetEvent(close);
        ::CloseHandle(close);
    }
    if (::WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) ::TerminateProcess(process, 1);
    ::CloseHandle(process);
}

// True when the taskbar is up and its right end, where the notification area is, holds
// something of another colour than the bar itself.
inline bool TrayIconShown() {
    HWND bar = ::FindWindowA("Shell_TrayWnd", nullptr);
    if (!bar || !::IsWindowVisible(bar)) return false;
    RECT r;
    ::GetWindowRect(bar, &r);
    HDC screen = ::GetDC(nullptr);
    COLORREF background = ::GetPixel(screen, r.right - 1, r.bottom - 1);
    bool found = false;
    const int y = (r.top + r.bottom) / 2;
    for (int x = r.right - 2; x > r.right - 40 && !found; --x)
        found = ::GetPixel(screen, x, y) != background;
    ::ReleaseDC(nullptr, screen);
    return found;
}

// Finds a program's window by class, handling messages while it comes up; null after ms.
inline HWND WaitForWindow(const char* cls, DWORD ms) {
    for (DWORD waited = 0; waited < ms; waited += 10) {
        if (HWND hWnd = ::FindWindowA(cls, nullptr)) return hWnd;
        Pump(10);
    }
    return nullptr;
}

// Ends a baseline program through its window and waits for the process.
inline void EndBaseline(HWND window, HANDLE process) {
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) ::TerminateProcess(process, 1);
    ::CloseHandle(process);
}

// Gives a running program's keyboard hook back (on) or takes it away. Kado drops and
// reinstalls its hook on the session lock and unlock notifications, which reach its frame
// here as the window messages the system sends; the baselines answer BASELINE_ARM.
inline void ArmHook(HWND window, bool kado, bool on) {
    DWORD_PTR ignored;
    if (kado) {
        ::SendMessageTimeoutA(window, WM_WTSSESSION_CHANGE, on ? WTS_SESSION_UNLOCK : WTS_SESSION_LOCK, 0,
                              SMTO_NORMAL, 5000, &ignored);
    } else {
        ::SendMessageTimeoutA(window, BASELINE_ARM, on ? 1 : 0, 0, SMTO_NORMAL, 5000, &ignored);
    }
}

// Kado and a baseline program running side by side for a whole sitting.
struct SideBySide {
    PROCESS_INFORMATION kado, baseline;
    HWND frame, baseWnd;  // the windows that arm and disarm them
};

// Starts Kado (until its icon shows) and then the baseline exe with its window of class
// cls; exits when either does not come up.
inline SideBySide StartSideBySide(const char* exe, const char* cls) {
    SideBySide s;
    s.kado = StartProgram(BinFile("Kado.exe"));
    for (int i = 0; i < 1000 && !TrayIconShown(); ++i) Pump(10);
    s.frame = WaitForWindow(KADO_WINDOW_CLASS, 10000);
    s.baseline = StartProgram(BinFile(exe));
    s.baseWnd = WaitForWindow(cls, 10000);
    if (!s.frame || !s.baseWnd) {
        fprintf(stderr, "Kado or the baseline did not start\n");
        exit(1);
    }
    return s;
}

// Ends both, Kado's hook given back first as it was at its start.
inline void EndSideBySide(SideBySide& s) {
    ArmHook(s.frame, true, true);
    EndBaseline(s.baseWnd, s.baseline.hProcess);
    EndTrayProgram(s.kado.hProcess);
}

struct Figures {
    double median, low, high;
    double p10, p25, p75, p90;
};

// The q-quantile (0..1) of sorted v, between the two nearest ranks: the median of an even
// count is the mean of the middle two.
inline double Quantile(const std::vector<double>& v, double q) {
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t below = static_cast<size_t>(at);
    if (below + 1 >= v.size()) return v.back();
    return v[below] + (at - static_cast<double>(below)) * (v[below + 1] - v[below]);
}

inline Figures Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {Quantile(v, 0.5), v.front(), v.back(), Quantile(v, 0.1), Quantile(v, 0.25), Quantile(v, 0.75),
            Quantile(v, 0.9)};
}

// One line of a distribution, for tables of runs that spread widely.
inline void PrintDistribution(const char* name, const Figures& f) {
    printf("%-9s %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f\n", name, f.low, f.p10, f.p25, f.median, f.p75, f.p90,
           f.high);
}

// One row of bench/all.sh's table: the job, both medians, their ratio and the target.
inline void PrintRow(const char* job, double ours, double baseline, const char* unit, const char* target) {
    printf("| %s | %.3f %s | %.3f %s | %.2f | %s |\n", job, ours, unit, baseline, unit, ours / baseline, target);
}
