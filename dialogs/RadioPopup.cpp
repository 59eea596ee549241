#include "dialogs/RadioPopup.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "core/KadoContract.h"

void AddPopupTip(CToolTipCtrl& tooltip, CString& scratch, CWnd& tool, UINT id, bool oneLine) {
    scratch.LoadString(id);
    for (int at; oneLine && (at = scratch.Find("\n")) >= 0;) scratch = scratch.Mid(0, at) + " " + scratch.Mid(at + 1);
    tooltip.AddTool(&tool, scratch);
}

void SetAccessibleName(HWND window, UINT id) {
    CString text;
    text.LoadString(id);
    // The name is read as a label, where a single '&' marks a mnemonic and is dropped.
    std::string name;
    for (const char* c = text; *c; ++c) {
        if (*c == '&') name += '&';
        name += *c;
    }
    ::SetWindowTextA(window, name.c_str());
}

namespace {

bool QueryMessageDuration(ULONG& seconds) {
    return ::SystemParametersInfoW(SPI_GETMESSAGEDURATION, 0, &seconds, 0) != FALSE;
}

MessageDurationQuery s_pfnMessageDuration = &QueryMessageDuration;

}  // namespace

void SetMessageDurationQueryForTesting(MessageDurationQuery query) {
    s_pfnMessageDuration = query ? query : &QueryMessageDuration;
}

UINT PopupAutoCloseMs() {
    ULONG seconds = 0;
    if (!s_pfnMessageDuration(seconds) || seconds <= POPUP_DEFAULT_MESSAGE_SECONDS) return POPUP_AUTO_CLOSE_MS;
    // Past the longest timer the count would wrap around to a short one.
    const ULONG longest = USER_TIMER_MAXIMUM / 1000;
    return static_cast<UINT>(seconds < longest ? seconds : longest) * 1000;
}

void RestartAutoClose(HWND popup, UINT_PTR timerId) {
    ::KillTimer(popup, timerId);
    ::SetTimer(popup, timerId, PopupAutoCloseMs(), nullptr);
}

void StopAutoClose(HWND popup, UINT_PTR timerId) { ::KillTimer(popup, timerId); }

void PointerLeft(HWND popup, UINT_PTR timerId, bool& tracking) {
    tracking = false;
    RestartAutoClose(popup, timerId);
}

void ButtonPointerLeft(HWND popup, UINT_PTR timerId, const MSG& msg) {
    if (msg.message != WM_MOUSELEAVE || !::IsChild(popup, msg.hwnd)) return;
    POINT pointer;
    if (!::GetCursorPos(&pointer)) return;
    // From one button to another or onto the background the pointer is still over it.
    HWND under = ::WindowFromPoint(pointer);
    if (under != popup && !::IsChild(popup, under)) RestartAutoClose(popup, timerId);
}

void TrackPointer(HWND popup, bool& tracking) {
    if (tracking) return;
    tracking = true;
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof track;
    track.dwFlags = TME_HOVER | TME_LEAVE;
    track.hwndTrack = popup;
    track.dwHoverTime = HOVER_DEFAULT;
    ::_TrackMouseEvent(&track);
}

namespace {

const WCHAR CAPTION_FONT[] = L"Times New Roman";
const Gdiplus::REAL CAPTION_EM_PIXELS = 13;
const Gdiplus::ARGB CAPTION_COLOR = 0xFFFFFFFF;

std::wstring Widen(const char* text) {
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 1) return std::wstring();
    std::vector<WCHAR> wide(static_cast<size_t>(n));
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    return std::wstring(wide.data());
}

void AddCaption(Gdiplus::GraphicsPath& path, const CString& caption, const Gdiplus::PointF& layout) {
    const std::wstring text = Widen(caption);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::FontFamily family(CAPTION_FONT);
    // A system without the font still gets a caption, in its own serif face.
    const Gdiplus::FontFamily* face = family.IsAvailable() ? &family : Gdiplus::FontFamily::GenericSerif();
    path.AddString(text.c_str(), static_cast<INT>(text.size()), face, Gdiplus::FontStyleBold,
                   CAPTION_EM_PIXELS, layout, &format);
}

}  // namespace

void PaintPopup(HWND popup, Gdiplus::Image* background, UINT width, UINT height,
                const CString& caption, const Gdiplus::PointF* layout) {
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(popup, &ps);
    if (hDC) {
        Gdiplus::Graphics graphics(hDC);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        if (background) {
            const INT w = static_cast<INT>(width);
            const INT h = static_cast<INT>(height);
            graphics.DrawImage(background, Gdiplus::Rect(0, 0, w, h), 0, 0, w, h, Gdiplus::UnitPixel);
        }
        Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
        if (layout) AddCaption(path, caption, *layout);
        Gdiplus::SolidBrush white{Gdiplus::Color(CAPTION_COLOR)};
        graphics.FillPath(&white, &path);
    }
    ::EndPaint(popup, &ps);
}

void CenterOnScreen(HWND popup) {
    RECT window;
    ::GetWindowRect(popup, &window);
    const int left = (::GetSystemMetrics(SM_CXSCREEN) - (window.right - window.left)) / 2;
    const int top = (::GetSystemMetrics(SM_CYSCREEN) - (window.bottom - window.top)) / 2;
    ::SetWindowPos(popup, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void RequestStatusRefresh() {
    // Sent, not posted: the tray shows the new state before the pop-up goes.
    if (HWND frame = ::FindWindowA(KADO_WINDOW_CLASS, nullptr))
        ::SendMessageA(frame, WM_STATUS_REFRESH, 0, 0);
}
