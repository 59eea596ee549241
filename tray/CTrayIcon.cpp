#include "tray/CTrayIcon.h"

#include "framework/CWinApp.h"
#include "framework/Trace.h"

IMPLEMENT_DYNAMIC(CTrayIcon, CCmdTarget)

BOOL(WINAPI* CTrayIcon::s_pfnShellNotify)(DWORD, PNOTIFYICONDATAA) = ::Shell_NotifyIconA;

CTrayIcon::CTrayIcon(UINT id) {
    ZeroMemory(&m_iconData, sizeof m_iconData);
    m_iconData.cbSize = sizeof m_iconData;
    m_iconData.uID = id;
    ::LoadStringA(AfxGetResourceHandle(), id, m_iconData.szTip, sizeof m_iconData.szTip);
}

CTrayIcon::~CTrayIcon() { ShowState(0); }

void CTrayIcon::SetCallbackTarget(CWnd* window, UINT message) {
    m_iconData.hWnd = window ? window->GetSafeHwnd() : nullptr;
    m_iconData.uCallbackMessage = message;
}

BOOL CTrayIcon::ShowState(UINT number) {
    HICON icon = nullptr;
    if (number != 0) {
        ::LoadStringA(AfxGetResourceHandle(), number, m_iconData.szTip, sizeof m_iconData.szTip);
        icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(number));
    }
    return ApplyIcon(icon);
}

BOOL CTrayIcon::ApplyIcon(HICON icon) {
    m_hWantedIcon = icon;
    DWORD message;
    m_iconData.uFlags = 0;
    if (icon) {
        message = m_iconData.hIcon ? NIM_MODIFY : NIM_ADD;
        m_iconData.hIcon = icon;
        m_iconData.uFlags = NIF_ICON;
    } else {
        m_retry.Stop();
        if (!m_iconData.hIcon) return TRUE;
        message = NIM_DELETE;
    }
    if (m_iconData.szTip[0]) m_iconData.uFlags |= NIF_TIP;
    if (m_iconData.uCallbackMessage && m_iconData.hWnd) m_iconData.uFlags |= NIF_MESSAGE;
    BOOL ok = CallShell(message);
    // Windows refuses an add of an id it still shows and a change of one it does not: the
    // other message then says the same.
    if (!ok && message != NIM_DELETE) ok = CallShell(message == NIM_ADD ? NIM_MODIFY : NIM_ADD);
    if (message == NIM_DELETE || !ok) m_iconData.hIcon = nullptr;
    if (icon && ok) m_retry.Stop();
    else if (icon && m_iconData.hWnd) m_retry.Schedule(m_iconData.hWnd);
    return ok;
}

BOOL CTrayIcon::CallShell(DWORD message) {
    const BOOL ok = s_pfnShellNotify(message, &m_iconData);
    if (!ok) {
        static_assert(NIM_ADD == 0 && NIM_MODIFY == 1 && NIM_DELETE == 2, "the names below");
        static const char* const kNames[] = {"NIM_ADD", "NIM_MODIFY", "NIM_DELETE"};
        TraceLastError("CTrayIcon: %s of icon %u failed", kNames[message], m_iconData.uID);
    }
    return ok;
}

bool CTrayIcon::HandleTimer(UINT_PTR id) {
    if (!m_retry.Take(id)) return false;
    if (m_hWantedIcon) ApplyIcon(m_hWantedIcon);
    return true;
}

LRESULT CTrayIcon::HandleNotification(WPARAM id, LPARAM event) {
    if (id != m_iconData.uID || (event != WM_RBUTTONUP && event != WM_LBUTTONDBLCLK)) return 0;
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_iconData.uID));
    HMENU popup = menu ? ::GetSubMenu(menu, 0) : nullptr;
    if (!popup) {
        TraceLastError("CTrayIcon: no menu %u", m_iconData.uID);
        if (menu) ::DestroyMenu(menu);
        return 0;
    }
    if (event == WM_RBUTTONUP) {
        ::SetMenuDefaultItem(popup, 0, TRUE);
        POINT at;
        ::GetCursorPos(&at);
        // Without the foreground, the menu would not close when the user clicks elsewhere.
        ::SetForegroundWindow(m_iconData.hWnd);
        ::TrackPopupMenu(popup, 0, at.x, at.y, 0, m_iconData.hWnd, nullptr);
        // Windows: without a message to the window after the menu, the next menu may appear
        // and at once disappear.
        ::PostMessageA(m_iconData.hWnd, WM_NULL, 0, 0);
    } else {
        ::SendMessageA(m_iconData.hWnd, WM_COMMAND, ::GetMenuItemID(popup, 0), 0);
    }
    ::DestroyMenu(menu);
    return 1;
}
