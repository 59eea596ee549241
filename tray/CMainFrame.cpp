#include "tray/CMainFrame.h"

#include <wtsapi32.h>

#include <cstring>

#include "core/EcLibrary.h"
#include "core/KadoContract.h"
#include "framework/CWinApp.h"
#include "framework/Trace.h"
#include "tray/CKadoApp.h"
#include "tray/HotkeyAction.h"
#include "tray/RadioDialogLauncher.h"
#include "tray/SessionReaction.h"
#include "tray/ShellMessages.h"
#include "tray/TrayState.h"
#include "ui/HookBusyGuard.h"
#include "ui/res/resource.h"

IMPLEMENT_DYNAMIC(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_MESSAGE(WM_CREATE, OnCreate)
    ON_MESSAGE(WM_CLOSE, OnClose)
    ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND(ID_OPTION, OnOption)
    ON_MESSAGE(WM_APP_EXIT, OnExitRequest)
    ON_MESSAGE(WM_STATUS_REFRESH, OnStatusRefresh)
    ON_MESSAGE(WM_SCANHOOK_KEY, OnScanHookKey)
    ON_MESSAGE(WM_POWERBROADCAST, OnPowerBroadcast)
    ON_MESSAGE(WM_WTSSESSION_CHANGE, OnSessionChange)
    ON_MESSAGE(WM_TRAY_NOTIFY, OnTrayNotify)
    ON_MESSAGE(WM_ENDSESSION, OnEndSession)
    ON_MESSAGE(WM_TIMER, OnTimer)
END_MESSAGE_MAP()

ScanHook CMainFrame::s_scanHook;

// Set by a console disconnect, cleared by the next connect (tray/SessionReaction.h).
static int s_bConsoleDisconnected = 0;
// A radio dialog is being shown: a second request is refused.
static int s_bDialogOpen = 0;

// The Windows-free choices read the system's own values.
static_assert(LLKHF_EXTENDED == HOOK_FLAG_EXTENDED && LLKHF_UP == HOOK_FLAG_UP, "hook flags");
static_assert(WTS_CONSOLE_CONNECT == SESSION_CONSOLE_CONNECT, "session events");
static_assert(WTS_CONSOLE_DISCONNECT == SESSION_CONSOLE_DISCONNECT, "session events");
static_assert(WTS_SESSION_LOCK == SESSION_LOCK && WTS_SESSION_UNLOCK == SESSION_UNLOCK, "session events");

CMainFrame::CMainFrame() : m_trayIcon(IDR_MAINFRAME) {}

CMainFrame::~CMainFrame() {
    if (m_hKeySemaphore) ::CloseHandle(m_hKeySemaphore);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
    // Other processes find the running tray program by this class.
    cs.lpszClass = KADO_WINDOW_CLASS;
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMainFrame::LoadEcLibrary() { return BindEcLibrary(&m_hRadioLibrary); }

BOOL CMainFrame::InstallHook() {
    // A pop-up open across a lock keeps the keys it held before: its arrows and Enter.
    const HWND popup = RunningRadioDialogWindow();
    return s_scanHook.Install(popup ? popup : m_hWnd, AfxGetInstanceHandle());
}

int CMainFrame::GetCurrentStatus() {
    ::OutputDebugStringA("[KADO] CMainFrame::GetCurrentStatus()");
    const RadioFlags flags = m_controller.ReadFlags();
    const bool read = !m_controller.ReadFailed();
    // A failed read holds the preset, not the radios: the tray keeps the state it read
    // last, and shows the preset only while it has never read the radios.
    if (read || !m_bStateRead) StoreRadioFlags(flags, *this);
    else ::OutputDebugStringA("[KADO] The radio state could not be read: the tray keeps the last state read.");
    m_bStateRead = m_bStateRead || read;
    if (!m_bWlanPresent && !m_bBtPresent) {
        ::OutputDebugStringA("[KADO] No Device!");
        return STATUS_NO_DEVICE;
    }
    return m_bHardSwitchOn ? STATUS_SWITCH_ON : STATUS_SWITCH_OFF;
}

void CMainFrame::UpdateTrayIcon() {
    RadioFlags flags = {m_bWlanPresent, m_bBtPresent, m_bHardSwitchOn, m_bWlanOn, m_bBtOn};
    m_trayIcon.SetCallbackTarget(this, WM_TRAY_NOTIFY);
    m_trayIcon.ShowState(ChooseTrayState(flags));
}

void CMainFrame::Refresh() {
    // The read runs on the hook's thread; a slow EC can cost the hook.
    HookBusyGuard busy;
    GetCurrentStatus();
    UpdateTrayIcon();
}

LRESULT CMainFrame::OnCreate(WPARAM, LPARAM) {
    if (Default() == -1) return -1;
    if (!m_wndView.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, 0, 0},
                          this, AFX_IDW_PANE_FIRST)) {
        ::OutputDebugStringA("Failed to create view window\n");
        return -1;
    }
    // Before the icon exists: its clicks come from the shell's process.
    AllowShellMessages(m_hWnd, WM_TRAY_NOTIFY);
    // Ends the process with its message box when the library cannot be bound, so no
    // tray icon is ever added without a radio to show.
    LoadEcLibrary();
    Refresh();
    m_hKeySemaphore = ::CreateSemaphoreA(nullptr, 1, 1, KADO_KEY_SEMAPHORE);
    if (!m_hKeySemaphore)
        TraceLastError("CMainFrame: the key semaphore \"%s\" cannot be created: every hotkey is dropped",
                       KADO_KEY_SEMAPHORE);
    m_sessions.Register(m_hWnd);
    m_hDisplayNotify = ::RegisterPowerSettingNotification(m_hWnd, &GUID_CONSOLE_DISPLAY_STATE,
                                                          DEVICE_NOTIFY_WINDOW_HANDLE);
    if (m_hDisplayNotify)
        Trace("CMainFrame: window %p is told when the display comes on", static_cast<void*>(m_hWnd));
    else
        TraceLastError("CMainFrame: no display notifications: a wake from modern standby goes unseen");
    InstallHook();
    // Only for the Restart Manager: the Run entry starts Kado at logon, and a crash or hang
    // is not to be repeated.
    if (FAILED(::RegisterApplicationRestart(L"", RESTART_NO_CRASH | RESTART_NO_HANG | RESTART_NO_REBOOT)))
        ::OutputDebugStringA("[KADO] CMainFrame: no restart by the Restart Manager");
    return 0;
}

// Ignored: the hidden frame must not end through WM_CLOSE, Alt+F4 or the system menu.
LRESULT CMainFrame::OnClose(WPARAM, LPARAM) { return 0; }

LRESULT CMainFrame::OnSetFocus(WPARAM, LPARAM) {
    ::SetFocus(m_wndView.m_hWnd);
    return 0;
}

LRESULT CMainFrame::OnExitRequest(WPARAM, LPARAM) {
    // A request can arrive while a radio dialog runs its modal loop: the dialog goes first,
    // while everything it uses is still there.
    CloseRunningRadioDialog();
    m_trayIcon.ShowState(0);
    m_sessions.Unregister();
    if (m_hDisplayNotify) ::UnregisterPowerSettingNotification(m_hDisplayNotify);
    m_hDisplayNotify = nullptr;
    s_scanHook.Remove();
    FreeEcLibrary(m_hRadioLibrary);
    m_hRadioLibrary = nullptr;
    // As the main window's destruction this ends the message loop; the object deletes
    // itself once this handler has returned.
    DestroyWindow();
    return 1;
}

void CMainFrame::OnAppExit() { OnExitRequest(0, 0); }

LRESULT CMainFrame::OnEndSession(WPARAM ending, LPARAM lParam) {
    // The Restart Manager closing Kado for an installer, in any session: the session goes
    // on, so Kado ends as on its menu's Exit; the restart registered at start-up brings it
    // back when the installer is done.
    if (ending && (lParam & ENDSESSION_CLOSEAPP)) {
        OnExitRequest(0, 0);
        return 0;
    }
    // The application's exit routine releases the skin archive the dialog draws from.
    if (ending) CloseRunningRadioDialog();
    return CFrameWnd::OnEndSession(ending, lParam);
}

LRESULT CMainFrame::OnStatusRefresh(WPARAM, LPARAM) {
    // Cleared before the read: a notification from here on needs a refresh of its own.
    if (CWinApp* app = AfxGetApp(); app && app->IsKindOf(RUNTIME_CLASS(CKadoApp)))
        static_cast<CKadoApp*>(app)->m_bRefreshPosted.store(false);
    Refresh();
    return 1;
}

LRESULT CMainFrame::OnScanHookKey(WPARAM flags, LPARAM scanCode) {
    // Taken for as long as a dialog opened by the hotkey is shown: keys that reach the
    // frame meanwhile (the hotkey's own release, repeats) are dropped, not queued.
    if (::WaitForSingleObject(m_hKeySemaphore, 0) != WAIT_OBJECT_0) return 1;
    switch (ChooseHotkeyAction(flags, scanCode)) {
        case HOTKEY_REFRESH:
            Refresh();
            break;
        case HOTKEY_RADIO_DIALOG:
            ShowRadioDialog(m_hWnd);
            break;
        case HOTKEY_DRIVER_NOTIFY: {
            HookBusyGuard busy;
            m_controller.NotifyDriver(RADIO_NOTIFY_TAG, 0, 0);
            break;
        }
        case HOTKEY_NONE:
            break;
    }
    ::ReleaseSemaphore(m_hKeySemaphore, 1, nullptr);
    return 1;
}

LRESULT CMainFrame::OnPowerBroadcast(WPARAM event, LPARAM setting) {
    if (event == PBT_APMRESUMESUSPEND || event == PBT_APMRESUMEAUTOMATIC) OnUserBack();
    // Modern standby may send no resume at all: the display coming on is the user's return.
    else if (event == PBT_POWERSETTINGCHANGE &&
             DisplayTurnedOn(reinterpret_cast<const POWERBROADCAST_SETTING*>(setting)))
        OnUserBack();
    return TRUE;
}

// Windows sends the state in force right after the registration too: no change, no read.
bool CMainFrame::DisplayTurnedOn(const POWERBROADCAST_SETTING* setting) {
    if (!setting || !IsEqualGUID(setting->PowerSetting, GUID_CONSOLE_DISPLAY_STATE) ||
        setting->DataLength < sizeof(DWORD))
        return false;
    DWORD state;
    memcpy(&state, setting->Data, sizeof state);
    const bool turnedOn = state == DISPLAY_STATE_ON && m_dwDisplayState != DISPLAY_STATE_ON;
    m_dwDisplayState = state;
    return turnedOn;
}

void CMainFrame::OnUserBack() {
    s_scanHook.Renew(AfxGetInstanceHandle());
    Refresh();
}

LRESULT CMainFrame::OnSessionChange(WPARAM event, LPARAM) {
    const SessionReaction reaction = ChooseSessionReaction(event, s_bConsoleDisconnected);
    if (reaction.hook == HOOK_INSTALL) InstallHook();
    else if (reaction.hook == HOOK_REMOVE) s_scanHook.Remove();
    if (reaction.refresh) Refresh();
    return 1;
}

// The shell's message has its number only at run time, so no message-map entry can name it.
LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TaskbarCreatedMessage() && message != 0) return OnTaskbarCreated(wParam, lParam);
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

LRESULT CMainFrame::OnTaskbarCreated(WPARAM, LPARAM) {
    // A restarted shell holds no icon of ours, whatever the last call left; after a change
    // of the display's scaling it may still hold it, and the tray icon then changes it.
    m_trayIcon.ForgetShownIcon();
    UpdateTrayIcon();
    return 0;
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
    RunRadioDialog(GetCurrentStatus(), m_appKit);
    // Whatever program was in front gets its input to itself again.
    m_appKit.DetachInput();
    // Not when the program ended meanwhile: the hook would outlive its window.
    if (::IsWindow(hookOwner)) s_scanHook.Install(hookOwner, AfxGetInstanceHandle());
    s_bDialogOpen = 0;
}

LRESULT CMainFrame::OnTrayNotify(WPARAM id, LPARAM event) {
    return m_trayIcon.HandleNotification(id, event);
}

LRESULT CMainFrame::OnTimer(WPARAM id, LPARAM) {
    if (!m_trayIcon.HandleTimer(id)) m_sessions.HandleTimer(id);
    return 0;
}
