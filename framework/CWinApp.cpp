#include "framework/CWinApp.h"

#include <cstring>

static CWinApp* s_pApp = nullptr;

CWinApp::CWinApp(const char* appName) {
    if (appName) {
        m_strAppName = appName;
        m_pszAppName = m_strAppName.c_str();
    }
    s_pApp = this;
}

CWinApp::~CWinApp() {
    if (s_pApp == this) s_pApp = nullptr;
}

void CWinApp::SetAppTitle() {
    if (m_pszAppName) return;
    char buf[MAX_PATH];
    // Look for the string's block first: a program without a string table then never
    // loads user32 just for its title.
    int n = 0;
    if (::FindResourceA(m_hInstance, MAKEINTRESOURCEA(AFX_IDS_APP_TITLE / 16 + 1), RT_STRING))
        n = ::LoadStringA(m_hInstance, AFX_IDS_APP_TITLE, buf, sizeof buf);
    if (n > 0) {
        m_strAppName.assign(buf, static_cast<size_t>(n));
    } else {
        DWORD len = ::GetModuleFileNameA(m_hInstance, buf, sizeof buf);
        if (len == 0 || len >= sizeof buf) buf[0] = '\0';
        const char* base = buf;
        for (const char* p = buf; *p; ++p)
            if (*p == '\\' || *p == '/') base = p + 1;
        m_strAppName = base;
        size_t dot = m_strAppName.rfind('.');
        if (dot != std::string::npos) m_strAppName.resize(dot);
    }
    m_pszAppName = m_strAppName.c_str();
}

CWinApp* AfxGetApp() { return s_pApp; }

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
