#include "tray/CAppKit.h"

#include <algorithm>

#include "framework/CWinApp.h"
#include "framework/CWnd.h"

BOOL CAppKit::ForceForeground() {
    m_dwForegroundThread = ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr);
    // Windows lets a thread take the foreground only while it shares input with the
    // thread that has it.
    BOOL attached = Attach(m_dwForegroundThread);
    CWnd* main = AfxGetMainWnd();
    HWND hWnd = main ? main->m_hWnd : nullptr;
    ::SetForegroundWindow(hWnd);
    ::SetFocus(hWnd);
    ::ShowWindow(hWnd, SW_HIDE);
    return attached;
}

BOOL CAppKit::AttachForegroundInput() {
    return Attach(::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr));
}

BOOL CAppKit::Attach(DWORD thread) {
    const BOOL attached = ::AttachThreadInput(thread, ::GetCurrentThreadId(), TRUE);
    // Attachments do not count: one detach undoes any number of attaches.
    if (attached && std::find(m_attachedThreads.begin(), m_attachedThreads.end(), thread) ==
                        m_attachedThreads.end()) {
        m_attachedThreads.push_back(thread);
    }
    return attached;
}

void CAppKit::DetachInput() {
    for (DWORD thread : m_attachedThreads) ::AttachThreadInput(thread, ::GetCurrentThreadId(), FALSE);
    m_attachedThreads.clear();
}
