#include "framework/CDialog.h"

#include <cstring>
#include <vector>

#include "framework/CWinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

// Every message reaches the object through its subclassed window procedure; this procedure
// only has to exist, since the dialog manager sends WM_INITDIALOG only to dialogs with one.
static INT_PTR CALLBACK NullDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The style's place in a template: first in a DLGTEMPLATE, after dlgVer, signature (0xFFFF),
// helpID and exStyle in a DLGTEMPLATEEX.
static size_t StyleOffset(const std::vector<BYTE>& tmpl) {
    WORD signature = 0;
    if (tmpl.size() >= 4) memcpy(&signature, tmpl.data() + 2, sizeof signature);
    return signature == 0xFFFF ? 12 : 0;
}

static void CenterOnWorkArea(HWND dialog) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoA(::MonitorFromWindow(dialog, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
    RECT window;
    ::GetWindowRect(dialog, &window);
    const RECT& work = monitor.rcWork;
    const int left = work.left + ((work.right - work.left) - (window.right - window.left)) / 2;
    const int top = work.top + ((work.bottom - work.top) - (window.bottom - window.top)) / 2;
    ::SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

INT_PTR CDialog::DoModal() {
    HINSTANCE instance = AfxGetResourceHandle();
    HRSRC resource = ::FindResourceA(instance, MAKEINTRESOURCEA(m_nIDTemplate), RT_DIALOG);
    HGLOBAL loaded = resource ? ::LoadResource(instance, resource) : nullptr;
    const BYTE* bytes = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (!bytes || m_hWnd) return -1;

    // A copy without WS_VISIBLE: the dialog manager would otherwise show the dialog right
    // after WM_INITDIALOG, even when OnInitDialog has already ended it.
    std::vector<BYTE> tmpl(bytes, bytes + ::SizeofResource(instance, resource));
    const size_t styleAt = StyleOffset(tmpl);
    if (tmpl.size() < styleAt + sizeof(DWORD)) return -1;
    DWORD style;
    memcpy(&style, tmpl.data() + styleAt, sizeof style);
    style &= ~static_cast<DWORD>(WS_VISIBLE);
    memcpy(tmpl.data() + styleAt, &style, sizeof style);

    CWnd* ownerWnd = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    HWND owner = ownerWnd ? ownerWnd->m_hWnd : nullptr;
    const bool disabledOwner = owner && ::IsWindowEnabled(owner);
    if (disabledOwner) ::EnableWindow(owner, FALSE);

    m_nModalResult = -1;
    m_bEnded = false;
    HWND dialog;
    bool attached;
    {
        CreationHook hook(this);
        dialog = ::CreateDialogIndirectParamA(
            instance, reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data()), owner, NullDialogProc, 0);
        attached = hook.Attached();
    }
    INT_PTR result = -1;
    if (dialog && attached) {
        if (!m_bEnded && m_hWnd && !::IsWindowVisible(m_hWnd)) {
            // The template places the dialog relative to its owner: a hidden owner (a tray
            // program's parked frame) or none would leave it in a corner of the screen.
            if (!owner || !::IsWindowVisible(owner)) CenterOnWorkArea(m_hWnd);
            ShowWindow(SW_SHOWNORMAL);
        }
        MSG msg;
        while (!m_bEnded && m_hWnd) {
            if (!AfxPumpMessage(msg)) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
        }
        result = m_bEnded ? m_nModalResult : IDCANCEL;
    }
    // The owner is enabled before the dialog goes, so that the system gives it the
    // activation rather than some other program's window.
    if (disabledOwner) ::EnableWindow(owner, TRUE);
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    else if (dialog && !attached) ::DestroyWindow(dialog);
    return result;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_bEnded = true;
}

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (!m_hWnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))) return FALSE;
    return ::IsDialogMessageA(m_hWnd, msg);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }
