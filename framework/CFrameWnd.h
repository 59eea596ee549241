#pragma once
// The main frame window.
// Guarantees:
// - LoadFrame(id, ...) creates the frame with string id (up to its first '\n') as title, then
//   gives it menu id, icon id and accelerator table id; each resource that is missing is
//   simply left out. FWS_ADDTOTITLE is accepted and kept in the style (the system ignores
//   that bit on frames; there is no document name to add).
// - PreCreateWindow supplies a framework-registered class when none is set and keeps a class
//   that is set, so a derived frame may name its own class (registered beforehand).
// - Commands (OnCmdMsg) go to the view first, that is the child window with id
//   AFX_IDW_PANE_FIRST if it has an object, then to the frame's own map, then to the
//   application object. A derived frame may override OnCmdMsg to offer commands elsewhere
//   first.
// - Keyboard messages for the frame or its descendants are translated with the accelerator
//   table before dispatch.
// - Frames are allocated with new: after the window is destroyed (or its creation failed)
//   the object deletes itself. WM_ENDSESSION with wParam TRUE at the application's main
//   window runs the application's ExitInstance.
#include <windows.h>

#include "framework/CString.h"
#include "framework/CWnd.h"

enum : UINT { AFX_IDW_PANE_FIRST = 0xE900 };
enum : DWORD { FWS_ADDTOTITLE = 0x8000 };

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)

    // FALSE when the window could not be created; the object has then deleted itself.
    BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, void* context = nullptr);

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PostNcDestroy() override;

    // A derived frame that handles WM_ENDSESSION itself calls this one too.
    LRESULT OnEndSession(WPARAM ending, LPARAM);

    HACCEL m_hAccelTable = nullptr;
    CString m_strTitle;

private:

    DECLARE_MESSAGE_MAP()
};
