#pragma once
// The application object: one per program, constructed during static initialisation.
// Guarantees: AfxGetApp() returns it from construction on; after AfxWinInit the instance
// handle and the application title are set. The title is the given name, else string 57344
// of the program's resources, else the program's file name without its extension.
// Run pumps messages on the calling thread until WM_QUIT, each one first offered to
// PreTranslateMessage (by default the objects from the message's window up to its top-level
// window, which is where the main frame translates its accelerators), then returns
// ExitInstance(). Destroying the main window (m_pMainWnd) posts WM_QUIT.
//
// A GUI program's entry point:
//   int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow) {
//       return AfxWinMain(instance, previous, cmdLine, cmdShow);
//   }
#include <windows.h>

#include <string>

#include "framework/CCommandLineInfo.h"
#include "framework/CWinThread.h"

class CWnd;

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)

    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    // TRUE to run the message loop; FALSE ends the program (ExitInstance still runs).
    virtual BOOL InitInstance();
    virtual int Run();
    // The program's exit code; the default returns WM_QUIT's exit code (0 before one came).
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Feeds the process's arguments, without the program name, to info.ParseParam in order.
    void ParseCommandLine(CCommandLineInfo& info);

    const char* m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = 0;
    CWnd* m_pMainWnd = nullptr;

private:
    friend BOOL AfxWinInit(HINSTANCE, HINSTANCE, LPSTR, int);
    void SetAppTitle();
    std::string m_strAppName;
    int m_nQuitCode = 0;
};

enum : UINT { AFX_IDS_APP_TITLE = 57344 };

CWinApp* AfxGetApp();
// The application's main window, or null.
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// Binds the application object to the module; FALSE when there is no application object.
BOOL AfxWinInit(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow);
// AfxWinInit, then InitInstance; Run when that succeeded, else ExitInstance. Returns the
// exit code they give, or -1 without an application object.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow);
// Gets the next message of the thread and handles it: the application's PreTranslateMessage
// (the window chain without an application object), then translation and dispatch. FALSE
// when the message is WM_QUIT, which msg then holds.
BOOL AfxPumpMessage(MSG& msg);
