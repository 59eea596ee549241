#include "tray/ShellMessages.h"

#include <initializer_list>

#include "framework/Trace.h"

BOOL(WINAPI* ShellMessageFilter::s_pfnChange)(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT) =
    ::ChangeWindowMessageFilterEx;

UINT TaskbarCreatedMessage() {
    static const UINT s_uTaskbarCreated = ::RegisterWindowMessageA("TaskbarCreated");
    return s_uTaskbarCreated;
}

bool AllowShellMessages(HWND frame, UINT trayCallback) {
    bool allowed = true;
    for (UINT message : {TaskbarCreatedMessage(), trayCallback}) {
        if (!message) continue;
        if (ShellMessageFilter::s_pfnChange(frame, message, MSGFLT_ALLOW, nullptr)) {
            Trace("ShellMessages: window %p allows message 0x%X from the shell", static_cast<void*>(frame), message);
        } else {
            TraceLastError("ShellMessages: message 0x%X from the shell cannot be allowed", message);
            allowed = false;
        }
    }
    return allowed;
}
