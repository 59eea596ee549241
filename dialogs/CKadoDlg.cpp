#include "dialogs/CKadoDlg.h"

#include "core/KadoContract.h"
#include "dialogs/HelpFile.h"
#include "dialogs/RadioPopup.h"
#include "framework/CWinApp.h"
#include "framework/Trace.h"
#include "ui/HookBusyGuard.h"
#include "ui/ScanHook.h"
#include "ui/res/resource.h"

IMPLEMENT_DYNAMIC(CKadoDlg, CTPDialog)

BEGIN_MESSAGE_MAP(CKadoDlg, CTPDialog)
    ON_MESSAGE(WM_CREATE, OnCreate)
    ON_MESSAGE(WM_TIMER, OnTimer)
    ON_BN_CLICKED(IDC_BTN_BOTH_ON, OnBothOnClicked)
    ON_BN_CLICKED(IDC_BTN_WLAN_ON, OnWlanOnClicked)
    ON_BN_CLICKED(IDC_BTN_BT_ON, OnBtOnClicked)
    ON_MESSAGE(WM_SCANHOOK_KEY, OnScanHookKey)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
    ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_NCHITTEST, OnNcHitTest)
    ON_MESSAGE(WM_PAINT, OnPaint)
    ON_MESSAGE(WM_HELP, OnHelp)
END_MESSAGE_MAP()

// This pop-up's handle on the process's one keyboard hook.
static ScanHook s_scanHook;

namespace {

enum : UINT_PTR { TIMER_AUTO_CLOSE = 1, TIMER_TIP_IN_FRONT = 3 };
// How long after the focus has moved a tooltip on show is put back in front.
const UINT TIP_IN_FRONT_DELAY_MS = 100;

enum : LPARAM {
    SCAN_RADIO_DIALOG = 0x04,  // the hotkey, with the 0xE0 prefix
    SCAN_ENTER = 0x1C,
    SCAN_LEFT = 0x4B,          // also keypad 4
    SCAN_RIGHT = 0x4D,         // also keypad 6
    SCAN_REFRESH = 0x71,
};

const char W3X_BACKGROUND[] = "image/W3x_map.png";
const char W1X_BACKGROUND[] = "image/W1x_map.png";
const char BUTTON_IMAGES[] = "image/kon_main.txt";
const char BUTTON_POSITIONS[] = "image/kon_main.pos.txt";
const char BT_ONLY_PICTURE[] = "image/4bluetooth.bmp";

const UINT BUTTON_IDS[3] = {IDC_BTN_BOTH_ON, IDC_BTN_WLAN_ON, IDC_BTN_BT_ON};
const UINT TIP_IDS[3] = {IDS_HINT_BOTH_ON, IDS_HINT_WLAN_ON, IDS_HINT_BT_ON};
const UINT CURRENT_CAPTIONS[3] = {IDS_CURRENT_BOTH_ON, IDS_CURRENT_WLAN_ON, IDS_CURRENT_BT_ON};
const UINT CHANGE_CAPTIONS[3] = {IDS_CHANGE_BOTH_ON, IDS_CHANGE_WLAN_ON, IDS_CHANGE_BT_ON};

// Where the caption's top centre sits in each layout.
const Gdiplus::PointF THREE_BUTTON_CAPTION(128, 169);
const Gdiplus::PointF ONE_BUTTON_CAPTION(52, 127);
const POINT ONE_BUTTON_PLACE = {14, 44};

// Key messages the dialog manager would act on: Space clicks the button with the focus, Tab
// and the arrows move the focus, which screen readers would announce instead of the
// highlight (the arrows move the highlight through the keyboard hook).
bool IsDialogManagerKey(const MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
    switch (msg.wParam) {
        case VK_SPACE:
        case VK_TAB:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            return true;
        default:
            return false;
    }
}

}  // namespace

CKadoDlg::CKadoDlg(const SkinArchive& skins, CWnd* parent)
    : CTPDialog(IDD_KADO_DIALOG, parent, skins.FindStream(W3X_BACKGROUND)), m_skins(skins) {}

CKadoDlg::~CKadoDlg() = default;

LRESULT CKadoDlg::OnCreate(WPARAM, LPARAM) {
    if (Default() == -1) return -1;
    EnableToolTips(TRUE);
    m_tooltip.Create(this, 0);
    return 0;
}

BOOL CKadoDlg::OnInitDialog() {
    // The set-up reads the EC and decodes pictures with the hook already aimed here.
    HookBusyGuard busy;
    s_scanHook.Install(m_hWnd, AfxGetInstanceHandle());
    RestartAutoClose(m_hWnd, TIMER_AUTO_CLOSE);
    ::SetActiveWindow(m_hWnd);
    SetAccessibleName(m_hWnd, IDS_NAME_SELECTION);
    ReadRadioState();
    SetupSkin();
    NameButtons();
    RefreshSelection(true, MOVE_NONE);
    if (!CTPDialog::OnInitDialog()) return FALSE;
    CenterOnScreen(m_hWnd);
    // The focus, which screen readers announce first, on the highlighted button rather
    // than the first in the tab order: FALSE keeps it there.
    ::SetFocus(SlotButton(m_nSelected).m_hWnd);
    return FALSE;
}

void CKadoDlg::ReadRadioState() { StoreRadioFlags(m_controller.ReadFlags(), *this); }

void CKadoDlg::SetupSkin() {
    if (!m_bWlanPresent && !m_bBtPresent) return;
    for (int i = 0; i < 3; ++i)
        LoadControlSkin(&m_btn[i], BUTTON_IDS[i], m_skins, BUTTON_IMAGES, BUTTON_POSITIONS);

    if (HasThreeButtons()) {
        m_tooltip.SetMaxTipWidth(POPUP_TIP_WIDTH);
        for (int i = 0; i < 3; ++i) AddPopupTip(m_tooltip, m_strTip, m_btn[i], TIP_IDS[i]);
        const ThreeButtonLook look = ChooseThreeButtonLook(m_bWlanOn, m_bBtOn);
        for (int i = 0; i < 3; ++i) m_btn[i].SetImage(m_skins.FindStream(look.pictures[i]));
        m_nSelected = look.firstSelection;
        m_nCurrent = look.current;
        m_choices[0] = ChoiceBothOn;
        m_choices[1] = ChoiceWlanOnly;
        m_choices[2] = ChoiceBtOnly;
        m_nButtons = 3;
    } else {
        // One radio: its own button in the middle slot, on the narrow background. The
        // tip stays on one line.
        AddPopupTip(m_tooltip, m_strTip, m_btn[1], m_bBtPresent ? IDS_HINT_BT_ON : IDS_HINT_WLAN_ON, true);
        ReplaceBackground(m_skins.FindStream(W1X_BACKGROUND));
        m_nSelected = 0;
        // The missing radio's on-bit says nothing: its slot does not exist here.
        m_nCurrent = (m_bBtPresent ? m_bBtOn : m_bWlanOn) ? 0 : SLOT_NONE;
        m_choices[0] = m_bBtPresent ? ChoiceBtOnly : ChoiceWlanOnly;
        m_nButtons = 1;
        // The image list gives the middle button the WLAN picture.
        if (m_bBtPresent) m_btn[1].SetImage(m_skins.FindStream(BT_ONLY_PICTURE));
        m_btn[1].ShowWindow(SW_HIDE);
        m_btn[1].SetWindowPos(nullptr, ONE_BUTTON_PLACE.x, ONE_BUTTON_PLACE.y, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER);
        m_btn[0].ShowWindow(SW_HIDE);
        m_btn[2].ShowWindow(SW_HIDE);
        m_btn[1].ShowWindow(SW_SHOW);
    }
}

UINT CKadoDlg::SlotCaption(int slot) const {
    const RadioChoice choice = m_choices[slot];
    return slot == m_nCurrent ? CURRENT_CAPTIONS[choice] : CHANGE_CAPTIONS[choice];
}

CTPButton& CKadoDlg::SlotButton(int slot) { return m_btn[m_nButtons == 1 ? 1 : slot]; }

void CKadoDlg::NameButtons() {
    for (int slot = 0; slot < m_nButtons; ++slot) SetAccessibleName(SlotButton(slot).m_hWnd, SlotCaption(slot));
}

void CKadoDlg::AnnounceSelection() {
    // Not from a pop-up the user has left for another window.
    if (m_nButtons == 0 || ::GetActiveWindow() != m_hWnd) return;
    // The keyboard focus itself, which raises the focus event: screen readers that check
    // the focus state ignore an event for a window that does not have it, and would go on
    // reading the first button while Enter applies another.
    ::SetFocus(SlotButton(m_nSelected).m_hWnd);
    // Under Wine the focus moving brings the pop-up in front of its own tooltip a moment
    // later, through the display server: a tip on show is put back in front after that.
    SetTimer(TIMER_TIP_IN_FRONT, TIP_IN_FRONT_DELAY_MS);
}

void CKadoDlg::KeepTipInFront() {
    KillTimer(TIMER_TIP_IN_FRONT);
    if (m_tooltip.m_hWnd && ::IsWindowVisible(m_tooltip.m_hWnd))
        ::SetWindowPos(m_tooltip.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CKadoDlg::RefreshSelection(bool initial, SelectionMove move) {
    if (m_bTracking) StopAutoClose(m_hWnd, TIMER_AUTO_CLOSE);
    else RestartAutoClose(m_hWnd, TIMER_AUTO_CLOSE);
    const int before = m_nSelected;
    if (!initial && move != MOVE_NONE) m_nSelected = MoveSelection(m_nSelected, m_nButtons, move);
    if (m_nButtons == 3) {
        m_strCaption.LoadString(SlotCaption(m_nSelected));
        SetHighlights(m_nSelected == 0, m_nSelected == 1, m_nSelected == 2);
        Invalidate(TRUE);
    } else if (m_nButtons == 1) {
        m_strCaption.LoadString(m_bBtPresent ? IDS_CAPTION_BT_ON : IDS_CAPTION_WLAN_ON);
        Invalidate(TRUE);
    }
    if (m_nSelected != before) AnnounceSelection();
}

void CKadoDlg::SetHighlights(BYTE a, BYTE b, BYTE c) {
    m_btn[0].SetHighlight(a);
    m_btn[1].SetHighlight(b);
    m_btn[2].SetHighlight(c);
}

void CKadoDlg::ApplySelection() {
    if (!m_bHardSwitchOn) return;
    if (m_nSelected == m_nCurrent) return;
    if (m_nSelected < 0 || m_nSelected >= m_nButtons) return;
    RadioWrite writes[2];
    const int n = ChoiceWrites(m_choices[m_nSelected], HasThreeButtons(), writes);
    // Each write is a read-and-write cycle of its own, so the second sees the first.
    for (int i = 0; i < n; ++i) {
        const bool done = writes[i].bluetooth ? m_controller.SetBluetooth(writes[i].on)
                                              : m_controller.SetWireless(writes[i].on);
        if (!done)
            Trace("CKadoDlg: the pick of choice %d: switching %s %s %s",
                  static_cast<int>(m_choices[m_nSelected]), writes[i].bluetooth ? "Bluetooth" : "WLAN",
                  writes[i].on ? "on" : "off", SwitchFailureText(m_controller.LastSwitch()));
    }
    // The frame reads the register afresh, so the icon shows what the EC holds, failed
    // switches included.
    RequestStatusRefresh();
}

void CKadoDlg::Dismiss() {
    EnableToolTips(FALSE);
    s_scanHook.Remove();
    ::SetActiveWindow(::GetWindow(m_hWnd, GW_HWNDNEXT));
    OnOK();
}

void CKadoDlg::SelectAndApply(int slot) {
    m_nSelected = m_nButtons == 1 ? 0 : slot;
    ApplySelection();
    Dismiss();
}

void CKadoDlg::OnBothOnClicked() { SelectAndApply(0); }
void CKadoDlg::OnWlanOnClicked() { SelectAndApply(1); }
void CKadoDlg::OnBtOnClicked() { SelectAndApply(2); }

LRESULT CKadoDlg::OnTimer(WPARAM id, LPARAM) {
    if (id == TIMER_TIP_IN_FRONT) KeepTipInFront();
    if (id == TIMER_AUTO_CLOSE) {
        KillTimer(TIMER_AUTO_CLOSE);
        Dismiss();
    }
    return Default();
}

LRESULT CKadoDlg::OnScanHookKey(WPARAM flags, LPARAM scanCode) {
    // The hook sees the keys typed into every program: while another one is in front they
    // are its keys, except the hotkey, which brings the pop-up back, and the refresh key.
    const bool hotkey = scanCode == SCAN_RADIO_DIALOG && (flags & LLKHF_EXTENDED);
    if (!hotkey && scanCode != SCAN_REFRESH && ::GetForegroundWindow() != m_hWnd) return 1;
    // Activation alone leaves a pop-up behind another program's window.
    if (hotkey && !(flags & LLKHF_UP)) ::SetForegroundWindow(m_hWnd);
    ::SetActiveWindow(m_hWnd);
    if (flags & LLKHF_UP) return 1;
    switch (scanCode) {
        case SCAN_LEFT:
            RefreshSelection(false, MOVE_LEFT);
            break;
        case SCAN_RIGHT:
            RefreshSelection(false, MOVE_RIGHT);
            break;
        case SCAN_RADIO_DIALOG:
            if (hotkey) RefreshSelection(false, MOVE_RIGHT);
            break;
        case SCAN_ENTER:
            ApplySelection();
            Dismiss();
            break;
        case SCAN_REFRESH:
            RequestStatusRefresh();
            Dismiss();
            break;
        default:
            break;
    }
    return 1;
}

BOOL CKadoDlg::PreTranslateMessage(MSG* msg) {
    m_tooltip.RelayEvent(msg);
    if (IsDialogManagerKey(*msg)) return TRUE;
    if (msg->message == WM_MOUSEMOVE) StopAutoClose(m_hWnd, TIMER_AUTO_CLOSE);
    ButtonPointerLeft(m_hWnd, TIMER_AUTO_CLOSE, *msg);
    if (HasThreeButtons() && msg->message == WM_MOUSEHOVER) {
        const int id = ::GetDlgCtrlID(msg->hwnd);
        for (int slot = 0; slot < 3; ++slot) {
            if (static_cast<UINT>(id) != BUTTON_IDS[slot]) continue;
            m_strCaption.LoadString(SlotCaption(slot));
            if (slot == m_nSelected) continue;
            m_nSelected = slot;
            AnnounceSelection();
        }
        // The hovered button shows its own hover look instead.
        SetHighlights(0, 0, 0);
        Invalidate(TRUE);
    }
    return CTPDialog::PreTranslateMessage(msg);
}

LRESULT CKadoDlg::OnMouseMove(WPARAM, LPARAM) {
    TrackPointer(m_hWnd, m_bTracking);
    return Default();
}

// Hover over the pop-up or a button is handled as it is taken from the queue.
LRESULT CKadoDlg::OnMouseHover(WPARAM, LPARAM) { return 0; }

LRESULT CKadoDlg::OnMouseLeave(WPARAM, LPARAM) {
    PointerLeft(m_hWnd, TIMER_AUTO_CLOSE, m_bTracking);
    return 0;
}

LRESULT CKadoDlg::OnNcHitTest(WPARAM, LPARAM) {
    StopAutoClose(m_hWnd, TIMER_AUTO_CLOSE);
    return Default();
}

LRESULT CKadoDlg::OnPaint(WPARAM, LPARAM) {
    const Gdiplus::PointF* layout = nullptr;
    if (HasThreeButtons()) layout = &THREE_BUTTON_CAPTION;
    else if (m_bWlanPresent || m_bBtPresent) layout = &ONE_BUTTON_CAPTION;
    PaintPopup(m_hWnd, m_pBackground, m_nBkWidth, m_nBkHeight, m_strCaption, layout);
    return 0;
}

LRESULT CKadoDlg::OnHelp(WPARAM, LPARAM) { return OpenHelpFile(); }
