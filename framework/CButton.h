#pragma once
// A button control, usually bound to a dialog's control with SubclassDlgItem.
// Guarantee: for an owner-drawn button bound to this object, every WM_DRAWITEM the parent
// receives for it calls DrawItem (the parent's answer is TRUE), and the parent's own message
// map does not see it.
#include <windows.h>

#include "framework/CWnd.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

    // Paints the button for an owner-draw request. Default: nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
