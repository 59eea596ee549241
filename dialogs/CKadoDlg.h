#pragma once
// The radio selection pop-up: one image button per radio combination the user can switch
// to (both radios, WLAN only, Bluetooth only), or a single button when only one radio is
// fitted. The highlight follows the pointer, the arrow keys and the radio hotkey; a click
// or Enter writes the chosen combination and asks the tray to show it; the pop-up closes
// by itself after a while untouched.
//
// For assistive technology the pop-up is named, each button is named by its caption line,
// the keyboard focus starts on the highlighted button and follows every move of the
// highlight, which raises the focus event that screen readers announce.
//
// Keys arrive from the keyboard hook as WM_SCANHOOK_KEY while the pop-up holds the hook; the
// arrows and Enter act only while the pop-up is the foreground window.
// The radio state is read once, when the pop-up opens. UI thread only; the object lives on
// its opener's stack for one DoModal.
#include <windows.h>

#include "core/SystemController.h"
#include "dialogs/RadioSelection.h"
#include "framework/CString.h"
#include "framework/CToolTipCtrl.h"
#include "skin/CTPButton.h"
#include "skin/CTPDialog.h"

class CKadoDlg : public CTPDialog {
    DECLARE_DYNAMIC(CKadoDlg)

    // skins: the archive the pop-up draws from, which outlives it.
    explicit CKadoDlg(const SkinArchive& skins, CWnd* parent = nullptr);
    ~CKadoDlg() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    void ReadRadioState();
    // Buttons, pictures, tips and choice slots for the radios fitted.
    void SetupSkin();
    // Names each shown button by its caption line; while the pop-up is still hidden.
    void NameButtons();
    // Restarts the count-down (unless the pointer is inside), moves the selection, and
    // shows it: highlight and caption, and the focus event when it moved.
    void RefreshSelection(bool initial, SelectionMove move);
    // Gives the highlighted button the keyboard focus, and so raises the focus event,
    // while the pop-up is active.
    void AnnounceSelection();
    // Puts a tooltip on show back in front of the pop-up.
    void KeepTipInFront();
    void SetHighlights(BYTE a, BYTE b, BYTE c);
    // Writes the selected combination unless it is already in force, then has the tray
    // refresh.
    void ApplySelection();
    // Gives up the hook and closes with IDOK.
    void Dismiss();

    int m_nButtons = 0;
    int m_nSelected = 0;
    int m_nCurrent = 0;
    BOOL m_bBtOn = FALSE;
    BOOL m_bWlanOn = FALSE;
    BOOL m_bBtPresent = FALSE;
    BOOL m_bWlanPresent = FALSE;
    BOOL m_bHardSwitchOn = FALSE;
    const SkinArchive& m_skins;
    SystemController m_controller;
    CTPButton m_btn[3];
    RadioChoice m_choices[3] = {ChoiceBothOn, ChoiceWlanOnly, ChoiceBtOnly};
    CString m_strTip;
    CString m_strCaption;
    CToolTipCtrl m_tooltip;
    bool m_bTracking = false;

protected:
    // Handler signatures as the message map calls them (framework/CCmdTarget.h).
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnTimer(WPARAM id, LPARAM);
    void OnBothOnClicked();
    void OnWlanOnClicked();
    void OnBtOnClicked();
    LRESULT OnScanHookKey(WPARAM flags, LPARAM scanCode);
    LRESULT OnMouseMove(WPARAM, LPARAM);
    LRESULT OnMouseHover(WPARAM, LPARAM);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    LRESULT OnNcHitTest(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnHelp(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    void SelectAndApply(int slot);
    // The caption of a slot: "Current Status" for the one in force, else "Change Status".
    UINT SlotCaption(int slot) const;
    // The button of a slot: the middle one holds the only slot of the one-button layout.
    CTPButton& SlotButton(int slot);
    bool HasThreeButtons() const { return m_bWlanPresent && m_bBtPresent; }
};
