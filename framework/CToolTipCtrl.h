#pragma once
// A tooltip control (the classic common controls' tooltips_class32).
// Guarantees: Create makes the control a pop-up owned by the parent, so it goes with the
// parent; tools are whole windows (a tool is identified by its window handle), whose tip
// shows when mouse messages for the tool are relayed with RelayEvent (the control does not
// subclass the tools). The control copies the tip texts.
#include <windows.h>

#include "framework/CWnd.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)

    BOOL Create(CWnd* parent, DWORD style = 0);
    // FALSE when the control does not take the tool.
    BOOL AddTool(CWnd* tool, const char* text);
    // The width at which tips wrap, so that "\n" in a tip starts a new line; returns the
    // previous width (-1: none).
    int SetMaxTipWidth(int width);
    void RelayEvent(MSG* msg);
};
