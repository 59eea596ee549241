#pragma once
// A C++ object bound to a window.
//
// Binding. A window created by Create/CreateEx (or by CDialog::DoModal) is subclassed to its
// object before its first message, so WM_NCCREATE, WM_CREATE and everything after reach the
// object. SubclassWindow/SubclassDlgItem bind an existing window (a dialog's control) the same
// way from then on. The object is found from a window property; FromHandle gives that
// permanent object, or for a window without one a temporary CWnd that lives until the
// application's main message loop next runs out of messages (never during a handler or a
// modal loop). At WM_NCDESTROY the window gets its own procedure back, the object forgets
// the handle (m_hWnd is null again), and PostNcDestroy runs once the last handler of that
// object still on the stack has returned; if the window was the application's main window,
// m_pMainWnd is cleared and WM_QUIT is posted. An object destroyed while still bound
// unbinds first (no handler of a half-destroyed object runs) and then destroys the window.
//
// Message flow (WindowProc):
//   WM_COMMAND   from a control: first the control's object, OnChildNotify; then
//                OnCmdMsg(id, code), for which menus and accelerators both give code 0.
//   WM_DRAWITEM  from a control: first the control's object, OnChildNotify (CButton calls
//                DrawItem); then the message map.
//   others       the message map (CCmdTarget.h), this class first, then its bases.
// Whatever nothing takes goes to DefWindowProc, which calls the window's own procedure
// (for a dialog the dialog manager's). Default() does the same for the message being handled.
//
// Windows of the user-interface thread only.
#include <windows.h>

#include "framework/CCmdTarget.h"
#include "framework/CString.h"

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The bound object, or a temporary one; null only for a null handle.
    static CWnd* FromHandle(HWND hWnd);
    // The bound object, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Binds without subclassing: FromHandle finds the object, messages do not reach it.
    BOOL Attach(HWND hWnd);
    // Unbinds (restoring the window's own procedure if it was subclassed); returns the handle.
    HWND Detach();
    // FALSE when this object is already bound or the window already has an object.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    // Adjusts the creation parameters; FALSE cancels the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    // FALSE when the window could not be created; PostNcDestroy has then run once (a frame
    // has deleted itself), so the caller must not touch the object again.
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  int x, int y, int width, int height, HWND parent, HMENU menuOrId,
                  void* param = nullptr);
    // A child window with control id id.
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id, void* param = nullptr);
    BOOL DestroyWindow();
    // Runs after the window is gone; the default does nothing.
    virtual void PostNcDestroy();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message the current handler was called for.
    LRESULT Default();
    // Sees a queued message of this window or of a descendant before it is dispatched;
    // TRUE takes it (it is then neither translated nor dispatched). Default: FALSE.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Offers msg to PreTranslateMessage of each object from its window up through the
    // parents to the top-level window; TRUE as soon as one takes it.
    static BOOL WalkPreTranslateTree(MSG* msg);
    // A notification this control sent its parent (WM_COMMAND, WM_DRAWITEM); TRUE takes it,
    // with *result as the parent's answer. Default: FALSE.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Deletes the temporary objects of FromHandle.
    static void DeleteTempMap();

    CWnd* GetDlgItem(int id) const;  // null when there is no such child
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags);
    BOOL ShowWindow(int command);
    void UpdateWindow();
    void Invalidate(BOOL erase = TRUE);
    void SetWindowText(const char* text);
    void GetWindowText(CString& text) const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse);
    BOOL KillTimer(UINT_PTR id);
    // Switches the tooltip controls this window owns on or off (TTM_ACTIVATE); while off
    // they show no tips.
    void EnableToolTips(BOOL enable = TRUE);

protected:
    // While alive, the next window created on this thread is subclassed to wnd before its
    // first message.
    class CreationHook {
    public:
        explicit CreationHook(CWnd* wnd);
        ~CreationHook();
        CreationHook(const CreationHook&) = delete;
        CreationHook& operator=(const CreationHook&) = delete;
        bool Attached() const { return m_bAttached; }

    private:
        static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
        static thread_local CreationHook* t_pCurrent;
        CWnd* m_pWnd;
        CreationHook* m_pOuter;
        HHOOK m_hHook;
        bool m_bAttached = false;
    };

private:
    friend LRESULT CALLBACK ObjectWndProc(HWND, UINT, WPARAM, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    void OnNcDestroyed();

    WNDPROC m_pfnSuper = nullptr;   // the window's own procedure while subclassed
    int m_nHandlersRunning = 0;     // handlers of this object on the stack
    bool m_bPostNcDestroyDue = false;
};

// Registers a window class with DefWindowProcA as its procedure (windows are subclassed when
// created); TRUE also when the module already has a class of that name.
BOOL AfxRegisterClass(WNDCLASSA* wndClass);
// Name of a class with these settings, registered on first use; the text stays valid.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr,
                                HBRUSH background = nullptr, HICON icon = nullptr);
