// Modal dialogs and the controls bound to their objects.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/CButton.h"
#include "framework/CDialog.h"
#include "framework/CToolTipCtrl.h"
#include "tests/framework/FrameworkTestIds.h"
#include "tests/framework/TestApp.h"

namespace {

enum : UINT { MSG_PROBE = WM_APP + 1, MSG_FINISH = WM_APP + 2 };

// Records what reaches it; DrawItem stands for an owner-drawn button's painting.
class CTestButton : public CButton {
public:
    std::vector<UINT> m_drawnIds;
    std::vector<std::string> m_log;
    bool m_bTakesClicks = false;

    void DrawItem(LPDRAWITEMSTRUCT item) override {
        EXPECT_EQ(m_hWnd, item->hwndItem);
        m_drawnIds.push_back(item->CtlID);
    }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == WM_COMMAND && m_bTakesClicks) {
            m_log.push_back("took click");
            return TRUE;
        }
        return CButton::OnChildNotify(message, wParam, lParam, result);
    }

private:
    LRESULT OnProbe(WPARAM w, LPARAM l) {
        m_log.push_back("probe");
        return static_cast<LRESULT>(w) + l;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestButton, CButton)
    ON_MESSAGE(MSG_PROBE, OnProbe)
END_MESSAGE_MAP()

// A dialog whose initialisation and message filter the test supplies, and which logs what
// its own message map receives.
class CScriptedDialog : public CDialog {
public:
    explicit CScriptedDialog(UINT id) : CDialog(id) {}

    std::function<BOOL(CScriptedDialog&)> m_onInit;
    std::function<BOOL(MSG*)> m_onPreTranslate;
    std::vector<std::string> m_log;
    std::vector<UINT> m_drawnIds;  // WM_DRAWITEM that reached the dialog's own map
    bool m_bShown = false;
    CTestButton m_btn1;
    CTestButton m_btn2;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        return m_onInit ? m_onInit(*this) : TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        if (m_onPreTranslate && m_onPreTranslate(msg)) return TRUE;
        return CDialog::PreTranslateMessage(msg);
    }

private:
    LRESULT OnCreate(WPARAM, LPARAM) {
        m_log.push_back("create");
        return Default();
    }
    LRESULT OnShowWindow(WPARAM show, LPARAM) {
        if (show) m_bShown = true;
        return Default();
    }
    LRESULT OnProbe(WPARAM, LPARAM) {
        m_log.push_back("dialog probe");
        return 0;
    }
    LRESULT OnFinish(WPARAM code, LPARAM) {
        EndDialog(static_cast<int>(code));
        return 0;
    }
    LRESULT OnDrawItem(WPARAM, LPARAM lParam) {
        m_drawnIds.push_back(reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->CtlID);
        return TRUE;
    }
    void OnClicked2() { m_log.push_back("dialog click 2"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScriptedDialog, CDialog)
    ON_MESSAGE(WM_CREATE, OnCreate)
    ON_MESSAGE(WM_SHOWWINDOW, OnShowWindow)
    ON_MESSAGE(MSG_PROBE, OnProbe)
    ON_MESSAGE(MSG_FINISH, OnFinish)
    ON_MESSAGE(WM_DRAWITEM, OnDrawItem)
    ON_BN_CLICKED(IDC_OWNERDRAW_2, OnClicked2)
END_MESSAGE_MAP()

class DialogTest : public MessageLoopTest {
protected:
    // A plain top-level window as the application's main window, the owner of the dialogs.
    void SetUp() override {
        MessageLoopTest::SetUp();
        ASSERT_TRUE(m_main.CreateEx(0, TestWindowClass(), "main", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                    200, nullptr, nullptr));
        TestApp().m_pMainWnd = &m_main;
    }
    void TearDown() override {
        TestApp().m_pMainWnd = nullptr;
        m_main.DestroyWindow();
        MessageLoopTest::TearDown();
    }
    CWnd m_main;
};

const UINT kTemplates[] = {IDD_TEST_CLASSIC, IDD_TEST_EXTENDED};

TEST_F(DialogTest, AMissingTemplateGivesMinusOne) {
    CScriptedDialog dlg(IDD_MISSING);
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_TRUE(::IsWindowEnabled(m_main.m_hWnd));
}

TEST_F(DialogTest, EndDialogInOnInitDialogGivesItsCodeWithoutShowingAnything) {
    for (UINT id : kTemplates) {
        CScriptedDialog dlg(id);
        dlg.m_onInit = [](CScriptedDialog& d) {
            d.EndDialog(-1);
            return FALSE;
        };
        EXPECT_EQ(-1, dlg.DoModal()) << id;
        EXPECT_FALSE(dlg.m_bShown) << id;
        EXPECT_EQ(std::vector<std::string>{"create"}, dlg.m_log) << id;
        EXPECT_EQ(nullptr, dlg.m_hWnd) << id;
        EXPECT_TRUE(::IsWindowEnabled(m_main.m_hWnd)) << id;
    }
}

TEST_F(DialogTest, EnterEscAndTheCloseBoxEndTheDialogThroughOnOkAndOnCancel) {
    struct Case {
        UINT message;
        WPARAM wParam;
        INT_PTR result;
    };
    const Case cases[] = {
        {WM_KEYDOWN, VK_RETURN, IDOK},
        {WM_KEYDOWN, VK_ESCAPE, IDCANCEL},
        {WM_CLOSE, 0, IDCANCEL},
    };
    for (UINT id : kTemplates) {
        for (const Case& c : cases) {
            CScriptedDialog dlg(id);
            dlg.m_onInit = [&c](CScriptedDialog& d) {
                d.PostMessage(c.message, c.wParam, 0);
                return TRUE;
            };
            EXPECT_EQ(c.result, dlg.DoModal())
                << "template " << id << ", message " << c.message << ", key " << c.wParam;
            EXPECT_TRUE(dlg.m_bShown);
        }
    }
}

TEST_F(DialogTest, PreTranslateMessageSeesTheQueuedMessagesOfTheDialogAndItsControls) {
    CScriptedDialog dlg(IDD_TEST_EXTENDED);
    std::vector<std::string> seen;
    dlg.m_onInit = [](CScriptedDialog& d) {
        EXPECT_TRUE(d.m_btn1.SubclassDlgItem(IDC_OWNERDRAW_1, &d));
        d.m_btn1.PostMessage(MSG_PROBE);
        d.PostMessage(MSG_PROBE);
        d.PostMessage(MSG_FINISH, 7);
        return TRUE;
    };
    dlg.m_onPreTranslate = [&](MSG* msg) {
        if (msg->message != MSG_PROBE) return FALSE;
        const bool forButton = msg->hwnd == dlg.m_btn1.m_hWnd;
        seen.push_back(forButton ? "button" : "dialog");
        return forButton ? TRUE : FALSE;  // the button's message is taken here
    };
    EXPECT_EQ(7, dlg.DoModal());
    EXPECT_EQ((std::vector<std::string>{"button", "dialog"}), seen);
    EXPECT_TRUE(dlg.m_btn1.m_log.empty())
        << "a message taken in PreTranslateMessage is not dispatched";
    EXPECT_EQ((std::vector<std::string>{"create", "dialog probe"}), dlg.m_log);
}

TEST_F(DialogTest, SubclassDlgItemRoutesTheControlsMessagesToItsObject) {
    CScriptedDialog dlg(IDD_TEST_CLASSIC);
    dlg.m_onInit = [](CScriptedDialog& d) {
        CTestButton other;
        CTestButton missing;
        EXPECT_TRUE(d.m_btn1.SubclassDlgItem(IDC_OWNERDRAW_1, &d));
        EXPECT_FALSE(other.SubclassDlgItem(IDC_OWNERDRAW_1, &d)) << "the control has an object";
        EXPECT_FALSE(missing.SubclassDlgItem(9999, &d));

        EXPECT_EQ(16, ::SendMessageA(d.m_btn1.m_hWnd, MSG_PROBE, 7, 9));
        EXPECT_EQ(std::vector<std::string>{"probe"}, d.m_btn1.m_log);
        // Other messages still reach the button's own procedure, which alone knows BM_*.
        d.m_btn1.SendMessage(BM_SETSTATE, TRUE);
        EXPECT_TRUE(d.m_btn1.SendMessage(BM_GETSTATE) & BST_PUSHED);

        EXPECT_EQ(&d.m_btn1, d.GetDlgItem(IDC_OWNERDRAW_1));
        CWnd* label = d.GetDlgItem(IDC_TEXT);
        EXPECT_EQ(::GetDlgItem(d.m_hWnd, IDC_TEXT), label ? label->m_hWnd : nullptr);
        EXPECT_EQ(nullptr, d.GetDlgItem(9999));
        d.EndDialog(1);
        return TRUE;
    };
    EXPECT_EQ(1, dlg.DoModal());
    EXPECT_EQ(nullptr, dlg.m_btn1.m_hWnd) << "the control's window went with the dialog";
}

TEST_F(DialogTest, OwnerDrawRequestsOfABoundButtonGoToItsDrawItem) {
    CScriptedDialog dlg(IDD_TEST_EXTENDED);
    dlg.m_onInit = [](CScriptedDialog& d) {
        d.m_btn1.SubclassDlgItem(IDC_OWNERDRAW_1, &d);  // button 2 stays without an object
        d.PostMessage(MSG_PROBE);
        return TRUE;
    };
    // Once shown, repaint both buttons now; the system asks the dialog to draw them.
    dlg.m_onPreTranslate = [&dlg](MSG* msg) {
        if (msg->message != MSG_PROBE) return FALSE;
        for (int id : {IDC_OWNERDRAW_1, IDC_OWNERDRAW_2})
            ::RedrawWindow(::GetDlgItem(dlg.m_hWnd, id), nullptr, nullptr,
                           RDW_INVALIDATE | RDW_UPDATENOW);
        dlg.EndDialog(1);
        return TRUE;
    };
    EXPECT_EQ(1, dlg.DoModal());
    ASSERT_FALSE(dlg.m_btn1.m_drawnIds.empty());
    EXPECT_EQ(std::vector<UINT>(dlg.m_btn1.m_drawnIds.size(), IDC_OWNERDRAW_1),
              dlg.m_btn1.m_drawnIds);
    ASSERT_FALSE(dlg.m_drawnIds.empty());
    EXPECT_EQ(std::vector<UINT>(dlg.m_drawnIds.size(), IDC_OWNERDRAW_2), dlg.m_drawnIds)
        << "the dialog's own map sees only the button without an object";
}

TEST_F(DialogTest, AClickGoesToTheDialogUnlessTheButtonsObjectTakesIt) {
    for (bool takes : {false, true}) {
        CScriptedDialog dlg(IDD_TEST_CLASSIC);
        dlg.m_onInit = [takes](CScriptedDialog& d) {
            d.m_btn2.SubclassDlgItem(IDC_OWNERDRAW_2, &d);
            d.m_btn2.m_bTakesClicks = takes;
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OWNERDRAW_2, BN_CLICKED),
                          reinterpret_cast<LPARAM>(d.m_btn2.m_hWnd));
            d.EndDialog(1);
            return TRUE;
        };
        dlg.DoModal();
        using Log = std::vector<std::string>;
        EXPECT_EQ(takes ? Log{"took click"} : Log{}, dlg.m_btn2.m_log);
        EXPECT_EQ(takes ? Log{"create"} : Log({"create", "dialog click 2"}), dlg.m_log);
    }
}

TEST_F(DialogTest, ATooltipToolIsTheControlWindowWithTheTextGiven) {
    CScriptedDialog dlg(IDD_TEST_CLASSIC);
    dlg.m_onInit = [](CScriptedDialog& d) {
        CToolTipCtrl tip;
        EXPECT_TRUE(tip.Create(&d));
        EXPECT_EQ(d.m_hWnd, ::GetWindow(tip.m_hWnd, GW_OWNER));
        d.m_btn1.SubclassDlgItem(IDC_OWNERDRAW_1, &d);
        EXPECT_TRUE(tip.AddTool(&d.m_btn1, "first line\nsecond line"));
        EXPECT_EQ(-1, tip.SetMaxTipWidth(260));
        EXPECT_EQ(260, tip.SetMaxTipWidth(260));

        char text[64] = {};
        TOOLINFOA info = {};
        info.cbSize = TTTOOLINFOA_V2_SIZE;
        info.hwnd = d.m_hWnd;
        info.uId = reinterpret_cast<UINT_PTR>(d.m_btn1.m_hWnd);
        info.lpszText = text;
        ::SendMessageA(tip.m_hWnd, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
        EXPECT_STREQ("first line\nsecond line", text);
        d.EndDialog(1);
        return TRUE;
    };
    EXPECT_EQ(1, dlg.DoModal());
}

}  // namespace
