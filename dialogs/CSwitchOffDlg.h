#pragma once
// The pop-up shown instead of the radio selection while the hard radio switch is off: one
// grey button for the radios fitted and a caption saying they are off. It switches
// nothing; a click, Enter, the refresh key or a while untouched closes it.
//
// Keys arrive from the keyboard hook as WM_SCANHOOK_KEY while the pop-up holds the hook.
// UI thread only; the object lives on its opener's stack for one DoModal.
#include <windows.h>

#include "core/SystemController.h"
#include "framework/CString.h"
#include "framework/CToolTipCtrl.h"
#include "skin/CTPButton.h"
#include "skin/CTPDialog.h"

class CSwitchOffDlg : public CTPDialog {
    DECLARE_DYNAMIC(CSwitchOffDlg)

    // skins: the archive the pop-up draws from, which outlives it.
    explicit CSwitchOffDlg(const SkinArchive& skins, CWnd* parent = nullptr);
    ~CSwitchOffDlg() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    // The button's picture, the caption and the button's name for the radios fitted.
    void SetupSkin();
    // Gives up the hook and closes with IDOK.
    void Dismiss();

    const SkinArchive& m_skins;
    SystemController m_controller;
    CTPButton m_btn;
    CToolTipCtrl m_tooltip;
    CString m_strTip;
    CString m_strCaption;
    bool m_bTracking = false;

protected:
    // Handler signatures as the message map calls them (framework/CCmdTarget.h).
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnTimer(WPARAM id, LPARAM);
    void OnSwitchOffClicked();
    LRESULT OnScanHookKey(WPARAM flags, LPARAM scanCode);
    LRESULT OnMouseMove(WPARAM, LPARAM);
    LRESULT OnMouseHover(WPARAM, LPARAM);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    LRESULT OnNcHitTest(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnHelp(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()
};
