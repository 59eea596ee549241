#include "tray/NotifyThread.h"

#include "core/KadoContract.h"
#include "tray/CKadoApp.h"

// A post made before the frame exists would reach no window; it is simply not made. A
// refresh already posted and not yet started reads the register after this notification
// too, so no second one is queued behind it.
static void PostRefresh(CKadoApp* app) {
    HWND frame = app->m_hMainFrame.load();
    if (!frame || app->m_bRefreshPosted.exchange(true)) return;
    if (!::PostMessageA(frame, WM_STATUS_REFRESH, 0, 0)) app->m_bRefreshPosted.store(false);
}

UINT NotifyThreadProc(LPVOID param) {
    CKadoApp* app = static_cast<CKadoApp*>(param);
    while (!app->m_bStopNotify.load()) {
        // The lowest signalled index wins: a notify and a close set together give a
        // refresh first and the exit at the next wait.
        DWORD r = app->m_pSignalWait->Lock(INFINITE, FALSE, 0);
        if (app->m_bStopNotify.load()) break;
        if (r == WAIT_OBJECT_0 + SIGNAL_NOTIFY) {
            PostRefresh(app);
        } else if (r == WAIT_OBJECT_0 + SIGNAL_CLOSE) {
            // A request kept for the start-up leaves the thread listening.
            if (app->RequestExit()) app->m_bStopNotify.store(true);
        }
    }
    return 0;
}
