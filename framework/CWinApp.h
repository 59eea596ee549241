#pragma once
// The application object: one per program, constructed during static initialisation.
// Guarantees: AfxGetApp() returns it from construction on; after AfxWinInit the
// instance handle and the application title are set. The title is the given name,
// else string 57344 of the program's resources, else the program's file name without
// its extension.
#include <windows.h>
#include <string>

class CWinApp {
public:
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    const char* m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = 0;

private:
    friend BOOL AfxWinInit(HINSTANCE, HINSTANCE, LPSTR, int);
    void SetAppTitle();
    std::string m_strAppName;
};

enum : UINT { AFX_IDS_APP_TITLE = 57344 };

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// Binds the application object to the module; FALSE when there is no application object.
BOOL AfxWinInit(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow);
