/*
 * Binds C++ objects to windows and routes window messages to them. CreateEx sets a hook that
 * subclasses the new window before its first message and stores the object in a window property.
 * ObjectWndProc finds the object through that property and calls WindowProc, which tries commands,
 * child notifications and the message map before the window's previous procedure. On WM_NCDESTROY
 * the object lets go of the window, and PostNcDestroy runs once no handler of the object is left
 * on the stack.
 */
#include "framework/CWnd.h"

#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "framework/CWinApp.h"
#include "framework/Trace.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

static const char s_szObjectProp[] = "KadoWndObject";

// The message whose handler is running, for Default(); saved and restored around every
// dispatch so that nested sends do not disturb it.
struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
static thread_local CurrentMessage t_current = {};

static std::unordered_map<HWND, std::unique_ptr<CWnd>> s_tempMap;

LRESULT CALLBACK ObjectWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    // Reached without an object only through a procedure that subclassed the window after us
    // and still chains here after we let go; the window's own procedure is unknown by then.
    if (!wnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);

    const CurrentMessage saved = t_current;
    t_current = {message, wParam, lParam};
    ++wnd->m_nHandlersRunning;
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // Comes after WindowProc, because handlers of this last message still need m_hWnd.
    if (message == WM_NCDESTROY) wnd->OnNcDestroyed();
    t_current = saved;
    // A frame deletes itself in PostNcDestroy; a handler further up the stack (one that ran
    // a modal loop in which the window was destroyed) must still find its object alive.
    if (--wnd->m_nHandlersRunning == 0 && wnd->m_bPostNcDestroyDue) {
        // Cleared before the call, because PostNcDestroy may delete the object; nothing below
        // touches wnd.
        wnd->m_bPostNcDestroyDue = false;
        wnd->PostNcDestroy();
    }
    return result;
}

// Windows creates the thread's default IME window inside the creation of its first top-level
// window; that window must not take the object waiting to be bound.
static bool IsImeWindow(const CREATESTRUCTA* cs) {
    // lpszClass may hold a class atom instead of a pointer, and an atom must not reach the string
    // comparison.
    return cs->lpszClass && !IS_INTRESOURCE(cs->lpszClass) && lstrcmpiA(cs->lpszClass, "IME") == 0;
}

thread_local CWnd::CreationHook* CWnd::CreationHook::t_pCurrent = nullptr;

// The system calls this on the creating thread before the window gets its first message. Once the
// waiting object is bound, m_bAttached keeps child windows made during the same creation from
// taking it.
LRESULT CALLBACK CWnd::CreationHook::HookProc(int code, WPARAM wParam, LPARAM lParam) {
    CreationHook* pending = t_pCurrent;
    if (code == HCBT_CREATEWND && pending && !pending->m_bAttached &&
        !IsImeWindow(reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs)) {
        pending->m_bAttached = pending->m_pWnd->SubclassWindow(reinterpret_cast<HWND>(wParam));
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Records nest through m_pOuter, so a window created inside another's WM_CREATE does not disturb
// the outer creation. HookProc then runs once for each installed hook, but looks at the innermost
// record each time.
CWnd::CreationHook::CreationHook(CWnd* wnd)
    : m_pWnd(wnd),
      m_pOuter(t_pCurrent),
      m_hHook(::SetWindowsHookExA(WH_CBT, HookProc, nullptr, ::GetCurrentThreadId())) {
    if (!m_hHook) TraceLastError("CWnd: cannot hook window creation");
    t_pCurrent = this;
}

CWnd::CreationHook::~CreationHook() {
    t_pCurrent = m_pOuter;
    if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
}

CWnd::~CWnd() {
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // Detaching first keeps the messages of the destruction away from an object whose derived
        // parts are already gone.
        HWND hWnd = Detach();
        ::DestroyWindow(hWnd);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return hWnd ? static_cast<CWnd*>(::GetPropA(hWnd, s_szObjectProp)) : nullptr;
}

// For a window without a bound object the result lives only until DeleteTempMap, so callers must
// not store it.
CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd) return nullptr;
    if (CWnd* wnd = FromHandlePermanent(hWnd)) return wnd;
    std::unique_ptr<CWnd>& temp = s_tempMap[hWnd];
    if (!temp) {
        temp = std::make_unique<CWnd>();
        temp->m_hWnd = hWnd;
    }
    return temp.get();
}

void CWnd::DeleteTempMap() {
    for (auto& entry : s_tempMap) entry.second->m_hWnd = nullptr;  // never bound: nothing to undo
    s_tempMap.clear();
}

BOOL CWnd::Attach(HWND hWnd) {
    // An object has at most one window and a window at most one object; a second binding on either
    // side is refused.
    if (m_hWnd || !hWnd || FromHandlePermanent(hWnd)) return FALSE;
    if (!::SetPropA(hWnd, s_szObjectProp, this)) return FALSE;
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (!hWnd) return nullptr;
    // Null for a window bound by Attach alone, whose procedure was never replaced.
    if (m_pfnSuper) {
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    ::RemovePropA(hWnd, s_szObjectProp);
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // The property must be set before the procedure is swapped, or ObjectWndProc would find no
    // object.
    if (!Attach(hWnd)) return FALSE;
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ObjectWndProc)));
    if (!m_pfnSuper) {  // a window of another process
        Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent || !parent->m_hWnd) return FALSE;
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

// Detach clears m_hWnd, so PostNcDestroy later runs without a window. The flag leaves that call to
// ObjectWndProc, which knows whether other handlers of this object are still running.
void CWnd::OnNcDestroyed() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    Detach();
    m_bPostNcDestroyDue = true;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA&) { return TRUE; }

// PreCreateWindow may change the settings or refuse them, and the hook binds the object during the
// system call. Apart from the first check, a FALSE result means that PostNcDestroy has run, so an
// object that deletes itself there is gone.
BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menuOrId,
                    void* param) {
    if (m_hWnd) return FALSE;
    CREATESTRUCTA cs = {};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = menuOrId;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    CreationHook hook(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                  static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Asked of the hook and not of this object, which may have deleted itself during the creation.
    if (!hook.Attached()) {
        if (hWnd) ::DestroyWindow(hWnd);
        PostNcDestroy();
        return FALSE;
    }
    // Bound but not created: the window saw WM_NCDESTROY, and PostNcDestroy has run.
    return hWnd != nullptr;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, void* param) {
    // The rectangle holds edges, the system wants a size: (10, 20, 110, 50) gives 100 by 30. For a
    // child window the menu argument carries the control id.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::DestroyWindow() { return m_hWnd && ::DestroyWindow(m_hWnd); }

void CWnd::PostNcDestroy() {}

// WM_COMMAND is matched by id and code, so it goes to OnCommand and skips the plain message
// lookup. Whatever nobody takes ends in DefWindowProc.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) return 0;
    } else {
        if (message == WM_DRAWITEM) {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // For a menu item hwndItem holds the menu handle, not a window.
            CWnd* child = item->CtlType == ODT_MENU ? nullptr : FromHandlePermanent(item->hwndItem);
            LRESULT result = 0;
            if (child && child->OnChildNotify(message, wParam, lParam, &result)) return result;
        }
        if (const MessageMapEntry* e = FindMessageEntry(message, 0, 0))
            return e->handler(this, wParam, lParam);
    }
    return DefWindowProc(message, wParam, lParam);
}

// The low word of wParam is the id, the high word the code: 0x0001E101 from an accelerator becomes
// OnCmdMsg(0xE101, 0), the same call as from a menu. A control's own object is asked before this
// window.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (control) {
        LRESULT ignored = 0;
        CWnd* child = FromHandlePermanent(control);
        if (child && child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored)) return TRUE;
    } else {
        code = 0;  // menus send 0, accelerators 1: both are plain commands
    }
    return OnCmdMsg(LOWORD(wParam), code);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // CallWindowProcA is needed because the saved value may be a special handle and not a callable
    // address.
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Passes on the parameters as they arrived, even if the handler changed its own copies. Meaningful
// only while a handler is running.
LRESULT CWnd::Default() {
    return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(MSG* msg) {
    for (HWND hWnd = msg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* wnd = FromHandlePermanent(hWnd);
        if (wnd && wnd->PreTranslateMessage(msg)) return TRUE;
        // GetParent gives the owner of a top-level pop-up, so without this stop the keys of a
        // dialog would reach the accelerators of its owner.
        if (!(::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)) break;
    }
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

BOOL CWnd::SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    return ::SetWindowPos(m_hWnd, insertAfter, x, y, width, height, flags);
}

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }

void CWnd::SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }

void CWnd::GetWindowText(CString& text) const {
    int length = ::GetWindowTextLengthA(m_hWnd);
    // The size passed counts the NUL, hence length + 1. The copied text can be shorter than the
    // length reported, so ReleaseBuffer takes the real count.
    int copied = ::GetWindowTextA(m_hWnd, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer(copied);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse) {
    return ::SetTimer(m_hWnd, id, elapse, nullptr);
}

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

struct ToolTipSwitch {
    HWND owner;
    BOOL enable;
};

// A tooltip is a pop-up owned by its window, not a child, so it is recognised by owner and class
// name. TRUE continues the enumeration, as a window may own several.
static BOOL CALLBACK SwitchOwnedToolTip(HWND hWnd, LPARAM lParam) {
    const auto* s = reinterpret_cast<const ToolTipSwitch*>(lParam);
    char className[32];
    if (::GetWindow(hWnd, GW_OWNER) == s->owner &&
        ::GetClassNameA(hWnd, className, sizeof className) &&
        lstrcmpiA(className, TOOLTIPS_CLASSA) == 0) {
        ::SendMessageA(hWnd, TTM_ACTIVATE, s->enable, 0);
    }
    return TRUE;
}

void CWnd::EnableToolTips(BOOL enable) {
    if (!m_hWnd) return;
    ToolTipSwitch s = {m_hWnd, enable};
    ::EnumThreadWindows(::GetCurrentThreadId(), SwitchOwnedToolTip, reinterpret_cast<LPARAM>(&s));
}

// An existing class of that name counts as success; the settings in wndClass are then not applied.
BOOL AfxRegisterClass(WNDCLASSA* wndClass) {
    WNDCLASSA existing;
    if (::GetClassInfoA(wndClass->hInstance, wndClass->lpszClassName, &existing)) return TRUE;
    return ::RegisterClassA(wndClass) != 0;
}

// The name is built from the settings, so equal settings share one class; double clicks with both
// redraw styles give a name starting with KadoWnd:b.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    static std::set<std::string> s_names;  // registered names; their text must stay put
    char name[96];
    snprintf(name, sizeof name, "KadoWnd:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
             static_cast<void*>(background), static_cast<void*>(icon));
    auto found = s_names.find(name);
    if (found != s_names.end()) return found->c_str();
    // A set does not move its elements when others are added, so pointers returned earlier stay
    // valid.
    const std::string& stored = *s_names.insert(name).first;
    WNDCLASSA wc = {};
    wc.style = classStyle;
    // The default procedure is enough, because SubclassWindow puts ObjectWndProc in front of it.
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = stored.c_str();
    if (!AfxRegisterClass(&wc))
        TraceLastError("AfxRegisterWndClass: cannot register %s", stored.c_str());
    return stored.c_str();
}
