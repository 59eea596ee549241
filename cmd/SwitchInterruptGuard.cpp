#include "cmd/SwitchInterruptGuard.h"

#include <cstdio>

#include "framework/Trace.h"

enum : LONG { INTERRUPT_IDLE, INTERRUPT_SWITCHING, INTERRUPT_ENDING };

static volatile LONG s_nState = INTERRUPT_IDLE;
// Manual-reset, set while no switch is under way: what an interrupt during a switch waits on.
static HANDLE s_hSwitchDone = nullptr;

// Runs on a thread the system starts for each console event.
static BOOL WINAPI OnConsoleControl(DWORD type) {
    // Ending is decided in one step with the switch's start, so no switch begins behind it.
    if (::InterlockedCompareExchange(&s_nState, INTERRUPT_ENDING, INTERRUPT_IDLE) !=
        INTERRUPT_SWITCHING) {
        ::ExitProcess(STATUS_CONTROL_C_EXIT);
    }
    Trace("console event %lu during a switch: the program ends when the switch is done",
          static_cast<unsigned long>(type));
    ::WaitForSingleObject(s_hSwitchDone, INFINITE);
    return TRUE;
}

void SwitchInterruptGuard::Install() {
    s_hSwitchDone = ::CreateEventA(nullptr, TRUE, TRUE, nullptr);
    if (!s_hSwitchDone) {
        TraceLastError("switch guard: no event, console interrupts end the program at once");
        return;
    }
    if (!::SetConsoleCtrlHandler(OnConsoleControl, TRUE))
        TraceLastError("switch guard: no console control handler");
}

SwitchInterruptGuard::SwitchInterruptGuard() {
    if (s_hSwitchDone) ::ResetEvent(s_hSwitchDone);
    if (::InterlockedCompareExchange(&s_nState, INTERRUPT_SWITCHING, INTERRUPT_IDLE) ==
        INTERRUPT_ENDING) {
        ::Sleep(INFINITE);  // the handler's ExitProcess ends this thread
    }
}

SwitchInterruptGuard::~SwitchInterruptGuard() {
    // A closing console ends the process as soon as the handler returns.
    fflush(stdout);
    ::InterlockedExchange(&s_nState, INTERRUPT_IDLE);
    if (s_hSwitchDone) ::SetEvent(s_hSwitchDone);
}
