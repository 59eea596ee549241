// The radio dialog launcher: the frame's way from "&Option", the tray icon's double click
// and the radio hotkey to the dialog that fits the radio state.
#include "dialogs/CKadoDlg.h"
#include "dialogs/CSwitchOffDlg.h"
#include "framework/AfxMessageBox.h"
#include "framework/CWinApp.h"
#include "tray/CMainFrame.h"

// A radio dialog is being shown: a second request is refused.
static int s_bDialogOpen = 0;
// The dialog being shown, so that the program can close it before it ends.
static CDialog* s_pOpenDialog = nullptr;

static INT_PTR RunModal(CDialog& dialog) {
    s_pOpenDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    s_pOpenDialog = nullptr;
    return result;
}

void CMainFrame::OnOption() {
    m_appKit.ForceForeground();
    m_appKit.AttachForegroundInput();
    ShowRadioDialog(m_hWnd);
}

void CMainFrame::ShowRadioDialog(HWND hookOwner) {
    if (s_bDialogOpen) return;
    s_bDialogOpen = 1;
    // The dialog takes the hook for itself while it is open.
    s_scanHook.Remove();
    switch (GetCurrentStatus()) {
        case STATUS_SWITCH_ON: {
            CKadoDlg dialog;
            m_appKit.ForceForeground();
            m_appKit.AttachForegroundInput();
            if (RunModal(dialog) == -1)
                AfxMessageBox("Tovani Kill SW Dialog box could not be created!", MB_OK);
            break;
        }
        case STATUS_SWITCH_OFF: {
            CSwitchOffDlg dialog;
            RunModal(dialog);
            break;
        }
        default:
            ::OutputDebugStringA("No Wireless or Bluetooth Device Exist!!");
            break;
    }
    // Whatever program was in front gets its input to itself again.
    m_appKit.DetachInput();
    // Not when the program ended meanwhile: the hook would outlive its window.
    if (::IsWindow(hookOwner)) s_scanHook.Install(hookOwner, AfxGetInstanceHandle());
    s_bDialogOpen = 0;
}

void CMainFrame::CloseRadioDialog() {
    if (s_pOpenDialog && s_pOpenDialog->m_hWnd) s_pOpenDialog->DestroyWindow();
}
