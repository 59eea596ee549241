#pragma once
// The tray program's hidden main window and hub. It owns the radio controller and the
// tray icon, keeps the radio state of the last read, picks the tray icon and tip from
// it, turns the hotkeys, the inter-process signals and the system's power and session
// notifications into refreshes, hands requests for a radio dialog to the launcher, and
// tears the program down on "E&xit" or the close signal.
//
// User-interface thread only. Modal dialogs run nested loops, so every handler here can
// also run while a dialog is open.
#include <windows.h>

#include "core/SystemController.h"
#include "framework/CFrameWnd.h"
#include "tray/CAppKit.h"
#include "tray/CChildView.h"
#include "tray/CTrayIcon.h"
#include "tray/SessionNotifications.h"
#include "ui/ScanHook.h"

// What GetCurrentStatus found.
enum : int {
    STATUS_NO_DEVICE = 0,        // neither radio fitted
    STATUS_SWITCH_ON = 1,        // a radio fitted, hard switch on
    STATUS_SWITCH_OFF = 2,       // a radio fitted, hard switch off
};

class CMainFrame : public CFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)

    CMainFrame();
    ~CMainFrame() override;

    // Reads the radio register into the five flags; one of the STATUS_ values.
    int GetCurrentStatus();
    // Shows the icon and tip that the flags of the last read call for.
    void UpdateTrayIcon();
    // Opens the radio dialog that fits the state (tray/RadioDialogLauncher.h), handing it
    // the keyboard hook and giving the hook back to hookOwner afterwards. Refuses while a
    // dialog is open.
    void ShowRadioDialog(HWND hookOwner);

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    SystemController m_controller;
    CAppKit m_appKit;
    int m_bBtOn = 0;
    int m_bWlanOn = 0;
    int m_bBtPresent = 0;
    int m_bWlanPresent = 0;
    int m_bHardSwitchOn = 0;
    bool m_bStateRead = false;  // a read of the radios has succeeded: the flags are real
    CChildView m_wndView;
    CTrayIcon m_trayIcon;
    HANDLE m_hKeySemaphore = nullptr;
    HMODULE m_hRadioLibrary = nullptr;
    SessionNotifications m_sessions;
    // GUID_CONSOLE_DISPLAY_STATE's values.
    enum : DWORD { DISPLAY_STATE_OFF = 0, DISPLAY_STATE_ON = 1, DISPLAY_STATE_DIMMED = 2 };
    // The console display's power setting, for the user's return from modern standby.
    HPOWERNOTIFY m_hDisplayNotify = nullptr;
    DWORD m_dwDisplayState = DISPLAY_STATE_ON;  // the last one Windows told; on at start

protected:
    // Handlers, as the message map calls them (framework/CCmdTarget.h).
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnClose(WPARAM, LPARAM);
    LRESULT OnSetFocus(WPARAM, LPARAM);
    LRESULT OnExitRequest(WPARAM, LPARAM);
    LRESULT OnEndSession(WPARAM ending, LPARAM);
    void OnAppExit();
    void OnOption();
    LRESULT OnStatusRefresh(WPARAM, LPARAM);
    LRESULT OnScanHookKey(WPARAM flags, LPARAM scanCode);
    LRESULT OnPowerBroadcast(WPARAM event, LPARAM);
    LRESULT OnSessionChange(WPARAM event, LPARAM);
    LRESULT OnTrayNotify(WPARAM id, LPARAM event);
    // The icon's and the session registration's retries.
    LRESULT OnTimer(WPARAM id, LPARAM);
    // The shell's "TaskbarCreated": the icon is added again with the state of the last read.
    LRESULT OnTaskbarCreated(WPARAM, LPARAM);

private:
    BOOL LoadEcLibrary();
    void Refresh();
    // Aims the keyboard hook at its target: the radio pop-up while one is open, else the frame.
    BOOL InstallHook();
    // Resume, or the display on again: the radios may have changed meanwhile, and Windows
    // may have taken the hook away while the machine was busy waking.
    void OnUserBack();
    // A power-setting notification that the console display came on from off or dimmed.
    bool DisplayTurnedOn(const POWERBROADCAST_SETTING* setting);

    // The frame's handle on the process's one keyboard hook.
    static ScanHook s_scanHook;

    DECLARE_MESSAGE_MAP()
};
