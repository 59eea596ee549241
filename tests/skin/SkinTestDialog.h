#pragma once
// A skinned dialog for tests: the test says what happens before and after the base's
// initialisation, and the dialog writes down what it receives.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "skin/CTPButton.h"
#include "skin/CTPDialog.h"
#include "skin/SkinArchive.h"

class CSkinTestDlg : public CTPDialog {
public:
    CSkinTestDlg(UINT templateId, IStream* background) : CTPDialog(templateId, nullptr, background) {}

    // Runs in OnInitDialog before the base (skins the controls, as the real dialogs do).
    std::function<void(CSkinTestDlg&)> m_beforeBase;
    // Runs after the base with its result; unset, the dialog ends right there with IDOK.
    std::function<void(CSkinTestDlg&, BOOL)> m_afterBase;
    // False: the base's initialisation is not run at all (tests of LoadControlSkin alone).
    bool m_bRunBase = true;
    // True: WM_SYSCOMMAND is written down and not acted on (no move loop in unit tests).
    bool m_bSwallowSysCommand = false;

    CTPButton m_btn[3];
    std::vector<UINT> m_clicks;           // control ids of BN_CLICKED, in order
    std::vector<WPARAM> m_sysCommands;
    int m_nBackgroundPresses = 0;         // WM_LBUTTONDOWN on the dialog's own surface
    bool m_bEverShown = false;

    UINT BkWidth() const { return m_nBkWidth; }
    UINT BkHeight() const { return m_nBkHeight; }
    Gdiplus::Bitmap* Background() const { return m_pBackground; }
    HRGN LastRegion() const { return m_hRegion; }

    // The three selection buttons skinned from the shipped lists, as the selection dialog
    // does it.
    void SkinSelectionButtons(const SkinArchive& archive) {
        for (int i = 0; i < 3; ++i) {
            LoadControlSkin(&m_btn[i], 1001 + i, archive, "image/kon_main.txt", "image/kon_main.pos.txt");
        }
    }

    // Centres the window on the screen, as the real dialogs do after the base.
    void Centre() {
        RECT r;
        ::GetWindowRect(m_hWnd, &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        ::SetWindowPos(m_hWnd, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                       (::GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }

    BOOL OnInitDialog() override {
        if (m_beforeBase) m_beforeBase(*this);
        if (!m_bRunBase) {
            EndDialog(IDOK);
            return FALSE;
        }
        const BOOL result = CTPDialog::OnInitDialog();
        if (m_afterBase) {
            m_afterBase(*this, result);
        } else {
            EndDialog(IDOK);
        }
        return result;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED && lParam) m_clicks.push_back(LOWORD(wParam));
            break;
        case WM_SHOWWINDOW:
            if (wParam) m_bEverShown = true;
            break;
        case WM_WINDOWPOSCHANGED:
            if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW) m_bEverShown = true;
            break;
        case WM_LBUTTONDOWN:
            ++m_nBackgroundPresses;
            break;
        case WM_SYSCOMMAND:
            m_sysCommands.push_back(wParam);
            if (m_bSwallowSysCommand) return 0;
            break;
        default:
            break;
        }
        return CTPDialog::WindowProc(message, wParam, lParam);
    }
};
