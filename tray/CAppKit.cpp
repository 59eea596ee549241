#include "tray/CAppKit.h"

#include "framework/CWinApp.h"
#include "framework/CWnd.h"

BOOL CAppKit::ForceForeground() {
    m_dwForegroundThread = ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr);
    // Windows lets a thread take the foreground only while it shares input with the
    // thread that has it.
    BOOL attached = ::AttachThreadInput(m_dwForegroundThread, ::GetCurrentThreadId(), TRUE);
    CWnd* main = AfxGetMainWnd();
    HWND hWnd = main ? main->m_hWnd : nullptr;
    ::SetForegroundWindow(hWnd);
    ::SetFocus(hWnd);
    ::ShowWindow(hWnd, SW_HIDE);
    return attached;
}
