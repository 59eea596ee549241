#pragma once
// A modal dialog built from a dialog template resource (classic DIALOG or extended DIALOGEX).
// Guarantees of DoModal:
// - The owner is the parent given at construction, else the application's main window, else
//   none. The owner is disabled while the dialog runs and enabled again before the dialog
//   window is destroyed.
// - The dialog's object receives every message from the window's first one (WM_CREATE
//   included); WM_INITDIALOG runs OnInitDialog.
// - If OnInitDialog has called EndDialog, nothing is shown and DoModal returns at once.
//   Otherwise the dialog is shown (whether or not its template says WS_VISIBLE); one that
//   OnInitDialog did not show itself is first centred on the work area when its owner is
//   hidden or missing (a dialog that shows itself has placed itself). Then a modal
//   loop runs in which each queued message goes through the application's PreTranslateMessage
//   chain, so PreTranslateMessage of the dialog sees the messages of the dialog and of its
//   controls, and other windows of the thread (the main frame) keep handling their messages.
//   Modal loops nest: a handler running inside one may run another.
// - Returns the code given to EndDialog; -1 when the template is missing or the window could
//   not be created; IDCANCEL when the run ended without EndDialog (the dialog window was
//   destroyed by someone else, or WM_QUIT arrived, which is posted again for the outer loop).
// Enter gives OnOK and Esc (or the close box) OnCancel; by default they end the dialog with
// IDOK and IDCANCEL.
#include <windows.h>

#include "framework/CWnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    INT_PTR DoModal();
    // Ends the modal run with result once the current handler has returned.
    void EndDialog(int result);

    // Returns TRUE to let the system focus the first control. Default: TRUE.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Keyboard navigation of the dialog (IsDialogMessage) for its own and its controls'
    // messages.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    LRESULT HandleInitDialog(WPARAM, LPARAM);

    INT_PTR m_nModalResult = -1;
    bool m_bEnded = false;

    DECLARE_MESSAGE_MAP()
};
