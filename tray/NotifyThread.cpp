#include "tray/NotifyThread.h"

#include "core/KadoContract.h"
#include "tray/CKadoApp.h"

UINT NotifyThreadProc(LPVOID param) {
    CKadoApp* app = static_cast<CKadoApp*>(param);
    while (!app->m_bStopNotify.load()) {
        // The lowest signalled index wins: a notify and a close set together give a
        // refresh first and the exit at the next wait.
        DWORD r = app->m_pSignalWait->Lock(INFINITE, FALSE, 0);
        if (app->m_bStopNotify.load()) break;
        if (r == WAIT_OBJECT_0 + SIGNAL_NOTIFY) {
            app->RequestRefresh();
        } else if (r == WAIT_OBJECT_0 + SIGNAL_CLOSE) {
            // A request kept for the start-up leaves the thread listening.
            if (app->RequestExit()) app->m_bStopNotify.store(true);
        }
    }
    return 0;
}
