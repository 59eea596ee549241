#include "framework/CToolTipCtrl.h"

#include <commctrl.h>

#include <cstddef>

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

// The record up to lParam: the size that version 5 of the common controls accepts. It refuses
// the larger record that the headers declare for Windows XP and later.
static constexpr UINT TOOLINFO_CLASSIC_SIZE = offsetof(TOOLINFOA, lParam) + sizeof(LPARAM);
#ifndef _WIN64
static_assert(TOOLINFO_CLASSIC_SIZE == 44, "classic 32-bit TOOLINFOA layout");
#endif

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    ::InitCommonControls();
    return CreateEx(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, const char* text) {
    if (!m_hWnd || !tool || !tool->m_hWnd) return FALSE;
    TOOLINFOA info = {};
    info.cbSize = TOOLINFO_CLASSIC_SIZE;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = ::GetParent(tool->m_hWnd);
    info.uId = reinterpret_cast<UINT_PTR>(tool->m_hWnd);
    info.lpszText = const_cast<char*>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

int CToolTipCtrl::SetMaxTipWidth(int width) {
    return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width));
}

void CToolTipCtrl::RelayEvent(MSG* msg) {
    if (m_hWnd) SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}
