#include "tray/CAboutDlg.h"

#include <cstring>

#include "ui/res/resource.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()

// The installer's version strings are short; the read is bounded to this many bytes.
enum : DWORD { VERSION_BUFFER_SIZE = 20 };

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CWnd* line = GetDlgItem(IDC_ABOUT_VERSION);
    if (line) {
        CString text, version;
        line->GetWindowText(text);
        ReadVersionText(version);
        line->SetWindowText(text + version);
    }
    return TRUE;
}

void CAboutDlg::ReadVersionText(CString& version) {
    version.Empty();
    HKEY key;
    if (::RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\KADO", &key) != ERROR_SUCCESS) return;
    char buffer[VERSION_BUFFER_SIZE] = {};
    DWORD size = sizeof buffer;
    LONG result = ::RegQueryValueExA(key, "Version", nullptr, nullptr,
                                     reinterpret_cast<BYTE*>(buffer), &size);
    ::RegCloseKey(key);
    if (result != ERROR_SUCCESS) return;
    // The stored type is not checked, so the bytes need not be a terminated string: a
    // value that fills the buffer without a zero is not shown rather than read past it.
    if (strnlen(buffer, sizeof buffer) == sizeof buffer) return;
    version.Format("%s", buffer);
}
