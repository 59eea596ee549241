#pragma once
// The program's one icon in the notification area: the shell's icon record, kept across
// calls, and the icon's mouse callbacks turned into the context menu or its default
// command.
//
// Guarantees:
// - hIcon in the record is non-null exactly while the shell is believed to show the icon;
//   a removal, a failed shell call or ForgetShownIcon clears it, so the next state adds
//   the icon anew.
// - The shell's belief wins over ours: an add it refuses is made a change (it still shows
//   the id: an earlier add timed out yet was carried out, or a new taskbar kept the icon),
//   a change it refuses is made an add (it lost the icon).
// - While an icon is wanted and not shown, it is tried again on a timer of the callback
//   window that backs off from 1 s to 60 s, and stops once the icon is up or removed.
// - Removing an icon that is not shown calls nothing and succeeds.
// - A failed shell call is traced with its message, the icon id and the error code.
// - The menu resource with the icon's id is loaded for each callback and destroyed again.
#include <windows.h>
#include <shellapi.h>

#include "framework/CCmdTarget.h"
#include "framework/CWnd.h"
#include "tray/BackoffTimer.h"

// The icon's retry timer on its callback window.
enum : UINT_PTR { TIMER_TRAY_RETRY = 0x7101 };

class CTrayIcon : public CCmdTarget {
    DECLARE_DYNAMIC(CTrayIcon)

    // The icon id is also the id of its first tip string and of its menu resource.
    explicit CTrayIcon(UINT id);
    ~CTrayIcon() override;

    // Where callbacks (message, with wParam the icon id, lParam the mouse message) and
    // the menu's commands go.
    void SetCallbackTarget(CWnd* window, UINT message);
    // Shows the icon and tip resources with that number; 0 removes the icon.
    BOOL ShowState(UINT number);
    BOOL ApplyIcon(HICON icon);
    // The notification area was created anew without our icon: the next state adds it.
    void ForgetShownIcon() { m_iconData.hIcon = nullptr; }
    // The callback window's WM_TIMER: true when it was the retry timer, and the wanted
    // icon has been tried again.
    bool HandleTimer(UINT_PTR id);
    // 1 when the right button's release showed the menu or a left double click sent the
    // menu's first command; 0 for everything else.
    virtual LRESULT HandleNotification(WPARAM id, LPARAM event);

    NOTIFYICONDATAA m_iconData;

    // The shell call; tests put a recording stand-in here.
    static BOOL(WINAPI* s_pfnShellNotify)(DWORD message, PNOTIFYICONDATAA data);

private:
    BOOL CallShell(DWORD message);

    HICON m_hWantedIcon = nullptr;  // what the last state asked for; null: no icon
    BackoffTimer m_retry{TIMER_TRAY_RETRY, 1000, 60000};
};

#ifndef _WIN64
// The record the shell is handed is the full-size one of the 32-bit program.
static_assert(sizeof(NOTIFYICONDATAA) == 508, "NOTIFYICONDATAA of the 32-bit program");
#endif
