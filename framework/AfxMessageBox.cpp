#include "framework/AfxMessageBox.h"

#include "framework/CWinApp.h"
#include "framework/CWnd.h"

int AfxMessageBox(const char* text, UINT type, UINT /*helpContext*/) {
    CWinApp* app = AfxGetApp();
    const char* caption = app && app->m_pszAppName ? app->m_pszAppName : nullptr;
    CWnd* mainWnd = AfxGetMainWnd();
    return ::MessageBoxA(mainWnd ? mainWnd->m_hWnd : nullptr, text, caption, type);
}
