#include "tray/RadioDialogLauncher.h"

#include "dialogs/CKadoDlg.h"
#include "dialogs/CSwitchOffDlg.h"
#include "framework/AfxMessageBox.h"
#include "tray/CKadoApp.h"
#include "tray/CMainFrame.h"

// The dialog being run, so that the program can close it before it ends.
static CDialog* s_pOpenDialog = nullptr;

static INT_PTR RunModal(CDialog& dialog) {
    s_pOpenDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    s_pOpenDialog = nullptr;
    return result;
}

void RunRadioDialog(int status, CAppKit& appKit) {
    // The pop-ups draw from the skin archive the program loaded at its start.
    const SkinArchive& skins = static_cast<CKadoApp*>(AfxGetApp())->m_skinArchive;
    switch (status) {
        case STATUS_SWITCH_ON: {
            CKadoDlg dialog(skins);
            appKit.ForceForeground();
            appKit.AttachForegroundInput();
            if (RunModal(dialog) == -1)
                AfxMessageBox("Tovani Kill SW Dialog box could not be created!", MB_OK);
            break;
        }
        case STATUS_SWITCH_OFF: {
            CSwitchOffDlg dialog(skins);
            // Its keys (Esc, Space, F1) act on it only while it is in front; Windows does
            // not activate a window of a process that had no input of its own.
            appKit.ForceForeground();
            appKit.AttachForegroundInput();
            RunModal(dialog);
            break;
        }
        default:
            ::OutputDebugStringA("No Wireless or Bluetooth Device Exist!!");
            break;
    }
}

void CloseRunningRadioDialog() {
    if (s_pOpenDialog && s_pOpenDialog->m_hWnd) s_pOpenDialog->DestroyWindow();
}

HWND RunningRadioDialogWindow() { return s_pOpenDialog ? s_pOpenDialog->m_hWnd : nullptr; }
