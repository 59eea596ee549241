#include "ui/HookBusyGuard.h"

#include "framework/Trace.h"
#include "ui/ScanHook.h"

HookBusyGuard::~HookBusyGuard() {
    const ULONGLONG busy = ::GetTickCount64() - m_start;
    if (busy <= HOOK_SAFE_BUSY_MS) return;
    Trace("HookBusyGuard: the hook's thread was busy for %llu ms", busy);
    ScanHook().Renew(::GetModuleHandleA(nullptr));
}
