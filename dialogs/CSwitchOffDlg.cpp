#include "dialogs/CSwitchOffDlg.h"

#include "core/KadoContract.h"
#include "dialogs/HelpFile.h"
#include "dialogs/RadioPopup.h"
#include "framework/CWinApp.h"
#include "ui/HookBusyGuard.h"
#include "ui/ScanHook.h"
#include "ui/res/resource.h"

IMPLEMENT_DYNAMIC(CSwitchOffDlg, CTPDialog)

BEGIN_MESSAGE_MAP(CSwitchOffDlg, CTPDialog)
    ON_MESSAGE(WM_CREATE, OnCreate)
    ON_MESSAGE(WM_TIMER, OnTimer)
    ON_BN_CLICKED(IDC_BTN_SWITCH_OFF, OnSwitchOffClicked)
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

enum : UINT_PTR { TIMER_AUTO_CLOSE = 2 };
enum : LPARAM { SCAN_ENTER = 0x1C, SCAN_REFRESH = 0x71 };

const char BACKGROUND[] = "image/W1x_map.png";
const char BUTTON_POSITIONS[] = "image/koff_main.pos.txt";
const Gdiplus::PointF CAPTION_PLACE(52, 127);

// The grey picture (through its image list), the caption and the button's name for the
// radios fitted.
struct SwitchOffLook {
    const char* imageList;
    UINT caption;
    UINT name;
};
SwitchOffLook ChooseLook(bool wlanPresent, bool btPresent) {
    if (wlanPresent && !btPresent) return {"image/nwl_main.txt", IDS_CAPTION_WLAN_OFF, IDS_NAME_WLAN_OFF};
    if (btPresent && !wlanPresent) return {"image/nbt_main.txt", IDS_CAPTION_BT_OFF, IDS_NAME_BT_OFF};
    return {"image/nall_main.txt", IDS_CAPTION_ALL_OFF, IDS_NAME_ALL_OFF};
}

}  // namespace

CSwitchOffDlg::CSwitchOffDlg(const SkinArchive& skins, CWnd* parent)
    : CTPDialog(IDD_SWITCHOFF_DIALOG, parent, skins.FindStream(BACKGROUND)), m_skins(skins) {}

CSwitchOffDlg::~CSwitchOffDlg() = default;

LRESULT CSwitchOffDlg::OnCreate(WPARAM, LPARAM) {
    if (Default() == -1) return -1;
    EnableToolTips(TRUE);
    m_tooltip.Create(this, 0);
    return 0;
}

BOOL CSwitchOffDlg::OnInitDialog() {
    // The set-up reads the EC and decodes pictures with the hook already aimed here.
    HookBusyGuard busy;
    s_scanHook.Install(m_hWnd, AfxGetInstanceHandle());
    RestartAutoClose(m_hWnd, TIMER_AUTO_CLOSE);
    m_tooltip.SetMaxTipWidth(POPUP_TIP_WIDTH);
    // The template's control: the button object is bound to it only by SetupSkin.
    if (CWnd* button = GetDlgItem(IDC_BTN_SWITCH_OFF))
        AddPopupTip(m_tooltip, m_strTip, *button, IDS_HINT_ALL_OFF);
    m_strCaption.LoadString(IDS_CAPTION_ALL_OFF);
    SetAccessibleName(m_hWnd, IDS_NAME_SWITCH_OFF);
    SetupSkin();
    const BOOL result = CTPDialog::OnInitDialog();
    CenterOnScreen(m_hWnd);
    return result;
}

void CSwitchOffDlg::SetupSkin() {
    const RadioFlags radios = m_controller.ReadFlags();
    const SwitchOffLook look = ChooseLook(radios.wlanPresent != 0, radios.btPresent != 0);
    LoadControlSkin(&m_btn, IDC_BTN_SWITCH_OFF, m_skins, look.imageList, BUTTON_POSITIONS);
    m_strCaption.LoadString(look.caption);
    SetAccessibleName(::GetDlgItem(m_hWnd, IDC_BTN_SWITCH_OFF), look.name);
}

void CSwitchOffDlg::Dismiss() {
    EnableToolTips(FALSE);
    s_scanHook.Remove();
    OnOK();
}

void CSwitchOffDlg::OnSwitchOffClicked() { Dismiss(); }

LRESULT CSwitchOffDlg::OnTimer(WPARAM id, LPARAM) {
    if (id == TIMER_AUTO_CLOSE) {
        KillTimer(TIMER_AUTO_CLOSE);
        OnOK();
    }
    return Default();
}

LRESULT CSwitchOffDlg::OnScanHookKey(WPARAM flags, LPARAM scanCode) {
    if (scanCode == SCAN_REFRESH) {
        // Pressed or released: the hard switch may just have been turned.
        RequestStatusRefresh();
        Dismiss();
    } else if (!(flags & LLKHF_UP) && scanCode == SCAN_ENTER) {
        Dismiss();
    }
    return 1;
}

BOOL CSwitchOffDlg::PreTranslateMessage(MSG* msg) {
    m_tooltip.RelayEvent(msg);
    if (msg->message == WM_MOUSEMOVE) StopAutoClose(m_hWnd, TIMER_AUTO_CLOSE);
    ButtonPointerLeft(m_hWnd, TIMER_AUTO_CLOSE, *msg);
    return CTPDialog::PreTranslateMessage(msg);
}

LRESULT CSwitchOffDlg::OnMouseMove(WPARAM, LPARAM) {
    TrackPointer(m_hWnd, m_bTracking);
    return Default();
}

LRESULT CSwitchOffDlg::OnMouseHover(WPARAM, LPARAM) { return 0; }

LRESULT CSwitchOffDlg::OnMouseLeave(WPARAM, LPARAM) {
    PointerLeft(m_hWnd, TIMER_AUTO_CLOSE, m_bTracking);
    return 0;
}

LRESULT CSwitchOffDlg::OnNcHitTest(WPARAM, LPARAM) {
    StopAutoClose(m_hWnd, TIMER_AUTO_CLOSE);
    return Default();
}

LRESULT CSwitchOffDlg::OnPaint(WPARAM, LPARAM) {
    PaintPopup(m_hWnd, m_pBackground, m_nBkWidth, m_nBkHeight, m_strCaption, &CAPTION_PLACE);
    return 0;
}

LRESULT CSwitchOffDlg::OnHelp(WPARAM, LPARAM) { return OpenHelpFile(); }
