#pragma once
// The tray program's application object. It tells a close run (ask the running tray
// program to end) from a normal start, keeps one tray program per session, listens for
// the inter-process signals on a thread of its own, starts GDI+, loads the skin archive
// and creates the hidden main frame; at the end it releases all of that again.
//
// Owns for the whole run: the skin archive the dialogs draw from, the named events, the
// notify thread and its wait, and the lock that keeps the about box single.
#include <windows.h>

#include <atomic>

#include "framework/CEvent.h"
#include "framework/CMultiLock.h"
#include "framework/CMutex.h"
#include "framework/CSingleLock.h"
#include "framework/CWinApp.h"
#include "framework/CWinThread.h"
#include "skin/SkinArchive.h"

enum : int { SIGNAL_NOTIFY = 0, SIGNAL_CLOSE = 1, SIGNAL_COUNT = 2 };
// Exit status of a close run that found the tray program but could not signal it.
enum : int { EXIT_CLOSE_NOT_SIGNALLED = 3 };

class CKadoApp : public CWinApp {
    DECLARE_DYNAMIC(CKadoApp)

    CKadoApp();
    ~CKadoApp() override;

    BOOL InitInstance() override;
    // Stops the notify thread and releases what the run holds; safe to call again (the
    // end of the user's session calls it while the frame still exists). The exit status:
    // 0, or EXIT_CLOSE_NOT_SIGNALLED.
    int ExitInstance() override;

    // Held while the about box is open.
    CSingleLock* m_pAboutLock = nullptr;
    CMutex m_aboutMutex;
    CEvent* m_signalEvents[SIGNAL_COUNT] = {};
    CSyncObject* m_signalObjects[SIGNAL_COUNT] = {};
    CMultiLock* m_pSignalWait = nullptr;
    // Read by the notify thread at each post; 0 until start-up is complete.
    std::atomic<HWND> m_hMainFrame{nullptr};
    ULONG_PTR m_gdiplusToken = 0;
    HGLOBAL m_hArchiveResource = nullptr;
    const BYTE* m_pArchiveData = nullptr;
    SkinArchive m_skinArchive;
    CWinThread* m_pNotifyThread = nullptr;
    // Set by the notify thread after the close signal and by the user-interface thread at
    // exit; the notify thread checks it after every wake-up.
    std::atomic<bool> m_bStopNotify{false};
    // A close signal that came before the frame was published, not yet posted.
    std::atomic<bool> m_bExitPending{false};
    // Likewise a notification: the frame's first read may have come before the switch.
    std::atomic<bool> m_bRefreshPending{false};
    // Set by the notify thread when it posts a refresh, cleared by the frame as the refresh
    // starts: notifications meanwhile are served by that refresh, not queued behind it.
    std::atomic<bool> m_bRefreshPosted{false};
    int m_nExitStatus = 0;

    // Asks the frame to end (the close signal, on the notify thread). Before the frame is
    // published the request is kept and posted by the start-up once it is; true when it
    // was posted here.
    bool RequestExit();
    // Asks the frame to read the radios again (a notification, on the notify thread), kept
    // like a close request until start-up has published the frame. A refresh posted and not
    // yet started serves this one too.
    void RequestRefresh();

protected:
    void OnAppAbout();

private:
    void SendCloseSignal();
    BOOL StartSignalListener();
    BOOL RegisterFrameClass();
    void LoadSkinArchive();
    BOOL CreateMainFrame();
    bool PostPendingExit();
    void PostPendingRefresh();
    // The frame once published, and the request taken; null when either is missing.
    HWND TakePending(std::atomic<bool>& pending);
    void StopSignalListener();
    void ReleaseRunObjects();

    DECLARE_MESSAGE_MAP()
};

// Both are read across threads; a lock-free atomic needs no lock on either target.
static_assert(std::atomic<HWND>::is_always_lock_free, "frame handle shared with the notify thread");
static_assert(std::atomic<bool>::is_always_lock_free, "flags shared with the notify thread");
