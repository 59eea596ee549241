#include "tray/CKadoApp.h"

#include <gdiplus.h>

#include <cstring>

#include "core/KadoContract.h"
#include "core/NamedSignal.h"
#include "core/ObjectSecurity.h"
#include "core/Ownership.h"
#include "framework/AfxWait.h"
#include "framework/Trace.h"
#include "tray/CAboutDlg.h"
#include "tray/CMainFrame.h"
#include "tray/CSingleInstance.h"
#include "tray/NotifyThread.h"
#include "ui/res/resource.h"

IMPLEMENT_DYNAMIC(CKadoApp, CWinApp)

BEGIN_MESSAGE_MAP(CKadoApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

// How long the exit waits for the woken notify thread to end. It only has to return from
// its wait; if it has not ended by then, what it might still touch is left in place.
enum : DWORD { NOTIFY_STOP_WAIT_MS = 2000 };

// The main frame's creation style.
enum : DWORD { FRAME_STYLE = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE };
static_assert(FRAME_STYLE == 0xCF8000, "the frame's creation style");
static_assert((CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW) == 0xB, "the frame's class style");

CKadoApp::CKadoApp() = default;

CKadoApp::~CKadoApp() {
    // Also the way out when the radio library could not be bound: the process then ends
    // from inside the frame's creation, and ExitInstance never runs.
    ReleaseRunObjects();
    if (m_gdiplusToken) Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

BOOL CKadoApp::InitInstance() {
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (strcmp(info.m_strFileName, KADO_CLOSE_COMMAND) == 0) {
        SendCloseSignal();
        return FALSE;
    }

    CSingleInstance instance;
    if (!instance.IsFirstInstance(KADO_WINDOW_CLASS)) return FALSE;

    m_pAboutLock = new CSingleLock(&m_aboutMutex, FALSE);
    if (!StartSignalListener()) return FALSE;

    // The tray itself does not draw with GDI+; only the dialogs' pictures depend on it.
    Gdiplus::GdiplusStartupInput gdiplusInput;
    if (Gdiplus::GdiplusStartup(&m_gdiplusToken, &gdiplusInput, nullptr) != Gdiplus::Ok)
        ::OutputDebugStringA("CKadoApp: GDI+ did not start");

    if (!RegisterFrameClass()) return FALSE;
    LoadSkinArchive();
    return CreateMainFrame();
}

// A close run: signal the running tray program, if any; the run does not wait for it. The
// event is opened with the one right setting it takes, all the tray program's event
// grants; a tray program found but not signalled ends the run with a status that says so.
void CKadoApp::SendCloseSignal() {
    if (!::FindWindowA(KADO_WINDOW_CLASS, nullptr)) return;
    if (const DWORD error = SetNamedEvent(KADO_CLOSE_EVENT)) {
        ::SetLastError(error);
        TraceLastError("CKadoApp: the running tray program could not be told to end");
        m_nExitStatus = EXIT_CLOSE_NOT_SIGNALLED;
    }
}

BOOL CKadoApp::StartSignalListener() {
    // The programs of this logon session may set the events, whatever the level this one
    // runs at (uiAccess or elevated); this program's own handles keep every right.
    NamedObjectSecurity security(ObjectAudience::LogonSession, SIGNAL_EVENT_RIGHTS);
    m_signalEvents[SIGNAL_NOTIFY] =
        new CEvent(FALSE, FALSE, KADO_NOTIFY_EVENT, security.Attributes());
    m_signalEvents[SIGNAL_CLOSE] =
        new CEvent(FALSE, FALSE, KADO_CLOSE_EVENT, security.Attributes());
    for (int i = 0; i < SIGNAL_COUNT; ++i) {
        if (!m_signalEvents[i]->m_hObject) {
            ::OutputDebugStringA("CKadoApp: the signal events could not be created");
            return FALSE;
        }
        m_signalObjects[i] = m_signalEvents[i];
    }
    m_pSignalWait = new CMultiLock(m_signalObjects, SIGNAL_COUNT, FALSE);
    m_pNotifyThread = AfxBeginThread(NotifyThreadProc, this, THREAD_PRIORITY_NORMAL, 0,
                                     CREATE_SUSPENDED);
    if (!m_pNotifyThread) return FALSE;
    // Read when the thread starts running: the application deletes the object.
    m_pNotifyThread->m_bAutoDelete = FALSE;
    m_pNotifyThread->ResumeThread();
    return TRUE;
}

BOOL CKadoApp::RegisterFrameClass() {
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;  // the framework subclasses the frame at creation
    wc.hInstance = m_hInstance;
    wc.hIcon = ::LoadIconA(m_hInstance, MAKEINTRESOURCEA(IDR_MAINFRAME));
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = KADO_WINDOW_CLASS;
    return AfxRegisterClass(&wc);
}

void CKadoApp::LoadSkinArchive() {
    HRSRC resource = ::FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_SKIN_TAR), "tar");
    m_hArchiveResource = resource ? ::LoadResource(nullptr, resource) : nullptr;
    m_pArchiveData =
        m_hArchiveResource ? static_cast<const BYTE*>(::LockResource(m_hArchiveResource)) : nullptr;
    if (!m_pArchiveData) {
        // The dialogs then find no pictures; the tray itself does not need them.
        ::OutputDebugStringA("CKadoApp: the skin archive resource is missing");
        return;
    }
    m_skinArchive.Load(m_pArchiveData, ::SizeofResource(nullptr, resource));
}

BOOL CKadoApp::CreateMainFrame() {
    CMainFrame* frame = new CMainFrame;
    // On failure the frame has deleted itself.
    if (!frame->LoadFrame(IDR_MAINFRAME, FRAME_STYLE, nullptr, nullptr)) return FALSE;
    m_pMainWnd = frame;
    // Never seen: zero-sized, off the top-left corner, and hidden.
    frame->SetWindowPos(HWND_TOPMOST, -100, -100, 0, 0, SWP_NOACTIVATE | SWP_FRAMECHANGED);
    frame->ShowWindow(SW_HIDE);
    frame->UpdateWindow();
    m_hMainFrame.store(frame->m_hWnd);
    PostPendingRefresh();
    PostPendingExit();
    return TRUE;
}

bool CKadoApp::RequestExit() {
    m_bExitPending.store(true);
    if (PostPendingExit()) return true;
    ::OutputDebugStringA("CKadoApp: close request kept until start-up is complete");
    return false;
}

void CKadoApp::RequestRefresh() {
    m_bRefreshPending.store(true);
    PostPendingRefresh();
}

// The notify thread and the start-up both call these, each after its own store (the
// request, the frame): whichever comes second sees both, and only one takes the request.
HWND CKadoApp::TakePending(std::atomic<bool>& pending) {
    HWND frame = m_hMainFrame.load();
    return frame && pending.exchange(false) ? frame : nullptr;
}

bool CKadoApp::PostPendingExit() {
    HWND frame = TakePending(m_bExitPending);
    if (!frame) return false;
    ::PostMessageA(frame, WM_APP_EXIT, 0, 0);
    return true;
}

void CKadoApp::PostPendingRefresh() {
    HWND frame = TakePending(m_bRefreshPending);
    if (!frame || m_bRefreshPosted.exchange(true)) return;
    if (!::PostMessageA(frame, WM_STATUS_REFRESH, 0, 0)) m_bRefreshPosted.store(false);
}

int CKadoApp::ExitInstance() {
    ReleaseRunObjects();
    return m_nExitStatus;
}

// Wakes the notify thread through its own event and lets it end before the events it
// waits on and its thread object are released. When it does not end in time, those stay
// in place for the last moments of the process rather than be pulled from under it.
void CKadoApp::StopSignalListener() {
    m_bStopNotify.store(true);
    if (m_pNotifyThread) {
        if (m_signalEvents[SIGNAL_NOTIFY]) m_signalEvents[SIGNAL_NOTIFY]->SetEvent();
        if (AfxWaitAnsweringSentMessages(m_pNotifyThread->m_hThread, NOTIFY_STOP_WAIT_MS) !=
            WAIT_OBJECT_0) {
            ::OutputDebugStringA("CKadoApp: the notify thread did not end; its objects are kept");
            return;
        }
        DeleteAndClear(m_pNotifyThread);
    }
    DeleteAndClear(m_pSignalWait);
    for (CEvent*& event : m_signalEvents) DeleteAndClear(event);
    for (CSyncObject*& object : m_signalObjects) object = nullptr;
}

void CKadoApp::ReleaseRunObjects() {
    StopSignalListener();
    if (m_pAboutLock) {
        m_pAboutLock->Unlock();
        DeleteAndClear(m_pAboutLock);
    }
    m_skinArchive.ReleaseAll();
}

void CKadoApp::OnAppAbout() {
    // The frame keeps handling the tray menu while the box is open; one box at a time.
    if (!m_pAboutLock || m_pAboutLock->IsLocked()) return;
    m_pAboutLock->Lock();
    CAboutDlg dialog;
    dialog.DoModal();
    // The end of the session runs the exit routine from inside the box's loop, and that
    // releases the lock with everything else.
    if (m_pAboutLock) m_pAboutLock->Unlock();
}
