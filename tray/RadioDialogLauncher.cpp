// The radio dialog launcher: the frame's way from "&Option", the tray icon's double click
// and the radio hotkey to the dialog that fits the radio state.
#include "framework/CWinApp.h"
#include "tray/CMainFrame.h"

// A radio dialog is being shown: a second request is refused.
static int s_bDialogOpen = 0;

void CMainFrame::OnOption() {
    m_appKit.ForceForeground();
    ::AttachThreadInput(::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr),
                        ::GetCurrentThreadId(), TRUE);
    ShowRadioDialog(m_hWnd);
}

void CMainFrame::ShowRadioDialog(HWND hookOwner) {
    if (s_bDialogOpen) return;
    s_bDialogOpen = 1;
    // The dialog takes the hook for itself while it is open.
    s_scanHook.Remove();
    switch (GetCurrentStatus()) {
        case STATUS_SWITCH_ON:
            ::OutputDebugStringA("ShowRadioDialog: radio selection dialog");
            break;
        case STATUS_SWITCH_OFF:
            ::OutputDebugStringA("ShowRadioDialog: hard-switch-off dialog");
            break;
        default:
            ::OutputDebugStringA("No Wireless or Bluetooth Device Exist!!");
            break;
    }
    s_scanHook.Install(hookOwner, AfxGetInstanceHandle());
    s_bDialogOpen = 0;
}
