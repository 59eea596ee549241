/*
 * Builds a top-level window from resources that share one id, then routes its commands and keys.
 * LoadFrame goes through CreateEx, which asks PreCreateWindow for the window class before the
 * window exists. Accelerator keys reach PreTranslateMessage from the message pump and come back as
 * WM_COMMAND, which ends in OnCmdMsg.
 */
#include "framework/CFrameWnd.h"

#include "framework/CWinApp.h"

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_MESSAGE(WM_ENDSESSION, OnEndSession)
END_MESSAGE_MAP()

BOOL CFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, void* context) {
    m_strTitle.LoadString(id);
    int newline = m_strTitle.Find("\n");
    // With "Editor\nDoc" the newline is at 6, so the title becomes "Editor".
    if (newline >= 0) m_strTitle = m_strTitle.Mid(0, newline);
    if (!CreateEx(0, nullptr, m_strTitle, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, nullptr, context)) {
        // PostNcDestroy has already deleted this object, so no member may be touched here.
        return FALSE;
    }
    // Added after creation so that nothing is left to free when the creation fails.
    HINSTANCE instance = AfxGetResourceHandle();
    if (HMENU menu = ::LoadMenuA(instance, MAKEINTRESOURCEA(id))) ::SetMenu(m_hWnd, menu);
    if (HICON icon = ::LoadIconA(instance, MAKEINTRESOURCEA(id)))
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    m_hAccelTable = ::LoadAcceleratorsA(instance, MAKEINTRESOURCEA(id));
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!cs.lpszClass) {
        // A system colour used as a class brush is its index plus one, so that index 0 does not
        // read as no brush.
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                           ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    }
    return TRUE;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code) {
    CWnd* view = FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST));
    if (view && view->OnCmdMsg(id, code)) return TRUE;
    if (CWnd::OnCmdMsg(id, code)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    return m_hAccelTable && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST &&
           ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg);
}

void CFrameWnd::PostNcDestroy() { delete this; }

LRESULT CFrameWnd::OnEndSession(WPARAM ending, LPARAM) {
    CWinApp* app = AfxGetApp();
    if (ending && app && app->m_pMainWnd == this) app->ExitInstance();
    return 0;
}
