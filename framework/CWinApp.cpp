/*
 * Starts the program and runs its main message loop. The application object puts itself in s_pApp
 * when constructed, which is how AfxWinMain finds it, fills in the module data and calls
 * InitInstance. Run then repeats AfxPumpMessage until WM_QUIT and takes the exit code from
 * ExitInstance.
 */
#include "framework/CWinApp.h"

#include <cstdlib>

#include "framework/CWnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

static CWinApp* s_pApp = nullptr;

CWinApp::CWinApp(const char* appName) {
    if (appName) {
        m_strAppName = appName;
        m_pszAppName = m_strAppName.c_str();
    }
    s_pApp = this;
}

CWinApp::~CWinApp() {
    // An object that a later one has replaced leaves the pointer alone.
    if (s_pApp == this) s_pApp = nullptr;
}

void CWinApp::SetAppTitle() {
    if (m_pszAppName) return;
    char buf[MAX_PATH];
    // Look for the string's block first: a program without a string table then never
    // loads user32 just for its title.
    int n = 0;
    // String resources are stored in blocks of 16, numbered from 1: 57344 / 16 + 1 = 3585.
    if (::FindResourceA(m_hInstance, MAKEINTRESOURCEA(AFX_IDS_APP_TITLE / 16 + 1), RT_STRING))
        n = ::LoadStringA(m_hInstance, AFX_IDS_APP_TITLE, buf, sizeof buf);
    if (n > 0) {
        m_strAppName.assign(buf, static_cast<size_t>(n));
    } else {
        DWORD len = ::GetModuleFileNameA(m_hInstance, buf, sizeof buf);
        // A length equal to the buffer size means that the path was cut off; the title is then
        // empty.
        if (len == 0 || len >= sizeof buf) buf[0] = '\0';
        const char* base = buf;
        for (const char* p = buf; *p; ++p)
            if (*p == '\\' || *p == '/') base = p + 1;
        m_strAppName = base;
        // Only the last extension goes: my.app.exe becomes my.app.
        size_t dot = m_strAppName.rfind('.');
        if (dot != std::string::npos) m_strAppName.resize(dot);
    }
    // Taken once the text is final, since changing the string can move its characters.
    m_pszAppName = m_strAppName.c_str();
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    MSG msg;
    for (;;) {
        // Only the outermost loop may drop temporary window objects: a handler that runs a
        // modal loop may still hold one.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) CWnd::DeleteTempMap();
        if (!AfxPumpMessage(msg)) break;
    }
    // AfxPumpMessage leaves WM_QUIT in msg; its wParam is the code given to PostQuitMessage.
    m_nQuitCode = static_cast<int>(msg.wParam);
    return ExitInstance();
}

int CWinApp::ExitInstance() { return m_nQuitCode; }

BOOL CWinApp::PreTranslateMessage(MSG* msg) { return CWnd::WalkPreTranslateTree(msg); }

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    for (int i = 1; i < __argc; ++i) info.ParseParam(__argv[i]);
}

CWinApp* AfxGetApp() { return s_pApp; }

CWnd* AfxGetMainWnd() { return s_pApp ? s_pApp->m_pMainWnd : nullptr; }

HINSTANCE AfxGetInstanceHandle() {
    return s_pApp && s_pApp->m_hInstance ? s_pApp->m_hInstance : ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

BOOL AfxWinInit(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow) {
    if (!s_pApp) return FALSE;
    s_pApp->m_hInstance = instance;
    s_pApp->m_lpCmdLine = cmdLine;
    s_pApp->m_nCmdShow = cmdShow;
    s_pApp->SetAppTitle();
    return TRUE;
}

int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow) {
    CWinApp* app = AfxGetApp();
    if (!app || !AfxWinInit(instance, previous, cmdLine, cmdShow)) return -1;
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}

BOOL AfxPumpMessage(MSG& msg) {
    // GetMessage fails (-1) only for an invalid window filter, and there is none.
    if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) return FALSE;
    CWinApp* app = AfxGetApp();
    // A message that was taken must not be dispatched as well, or one key press would act twice.
    BOOL taken = app ? app->PreTranslateMessage(&msg) : CWnd::WalkPreTranslateTree(&msg);
    if (!taken) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}
