#pragma once
// The frame's client view. It is never seen (the frame is parked off-screen at zero size)
// and draws nothing; it exists because the frame routes its commands through a view first.
#include "framework/CWnd.h"

class CChildView : public CWnd {
    DECLARE_DYNAMIC(CChildView)

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

protected:
    LRESULT OnPaint(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()
};
