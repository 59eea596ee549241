// HookBaseline: the floor of what a key pays for Kado's keyboard hook, for HookCostBench. A
// hidden window and, while armed (BASELINE_ARM), a low-level keyboard hook that does
// nothing but call the next hook. WM_CLOSE ends it.
#include <windows.h>

#include "bench/BaselineWindow.h"
#include "bench/Baselines.h"

namespace {

HHOOK s_hHook = nullptr;

LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam) noexcept {
    return ::CallNextHookEx(s_hHook, code, wParam, lParam);
}

LRESULT CALLBACK MainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result;
    if (HandleHookMessage(msg, wParam, &s_hHook, HookProc, &result)) return result;
    return ::DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return RunBaselineWindow(instance, HOOK_BASELINE_CLASS, MainProc);
}
