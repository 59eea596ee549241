#include "framework/AfxMessageBox.h"
#include "framework/CWinApp.h"

int AfxMessageBox(const char* text, UINT type, UINT /*helpContext*/) {
    CWinApp* app = AfxGetApp();
    const char* caption = app && app->m_pszAppName ? app->m_pszAppName : nullptr;
    return ::MessageBoxA(nullptr, text, caption, type);
}
