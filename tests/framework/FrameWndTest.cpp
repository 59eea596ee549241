// Frames: creation from one resource id, command routing, the main window's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CDialog.h"
#include "framework/CFrameWnd.h"
#include "tests/framework/FrameworkTestIds.h"
#include "tests/framework/TestApp.h"

namespace {

// Private messages that the tests post to a frame. All three lie above WM_APP (0x8000), so no
// system message can be taken for one of them.
enum : UINT { MSG_CLOSE = 0x8078, MSG_OPEN_DIALOG = 0x8064, MSG_PING = 0x8082 };

const char kTestClass[] = "FrameworkTestClass";

// Runs before each test of the fixture, so it must cope with a class left registered by an earlier
// one. An ASSERT in here leaves this helper only; the calling SetUp carries on.
void RegisterTestClass() {
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kTestClass;
    ASSERT_TRUE(AfxRegisterClass(&wc));
    ASSERT_TRUE(AfxRegisterClass(&wc)) << "a class already registered counts as success";
}

// Logs what reaches it into the application's log, so that the order across the frame, its
// view, its dialogs and the application shows in one place.
void Log(const std::string& what) { TestApp().m_log.push_back(what); }

class CView : public CWnd {
public:
    // The frame calls Create with a null class name, so the class has to be filled in here before
    // the window can be made.
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override {
        cs.lpszClass = TestWindowClass();
        return TRUE;
    }

private:
    void OnRouteAll() { Log("view"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_COMMAND(ID_ROUTE_ALL, OnRouteAll)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd {
public:
    // PreCreate refuses before there is a window; OnCreate lets the window come into being and
    // then answers WM_CREATE with -1. The two take different paths through creation, and the frame
    // must delete itself on both.
    enum class Failure { None, PreCreate, OnCreate };
    explicit CTestFrame(bool* deleted, Failure failure = Failure::None)
        : m_pDeleted(deleted), m_failure(failure) {}
    // Writes through a pointer to a flag that must outlive the frame. The log entry gives the
    // moment of deletion a place in the order of the other events.
    ~CTestFrame() override {
        *m_pDeleted = true;
        Log("frame deleted");
    }

    // The base runs twice, first on the structure as it arrived and then with kTestClass set. The
    // second call must leave a class that is already named alone, which the LoadFrame test checks
    // through GetClassName.
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override {
        if (m_failure == Failure::PreCreate) return FALSE;
        CFrameWnd::PreCreateWindow(cs);
        cs.lpszClass = kTestClass;
        return CFrameWnd::PreCreateWindow(cs);
    }

    CView m_wndView;
    DWORD m_dwStyleAtCreate = 0;

private:
    LRESULT OnCreate(WPARAM, LPARAM lParam) {
        // Answering -1 to WM_CREATE makes Windows destroy the new window and fail the creation
        // call. In the failing case Default() is skipped altogether.
        if (m_failure == Failure::OnCreate || Default() == -1) return -1;
        // Taken from the creation call itself, because a window's style can change afterwards.
        m_dwStyleAtCreate = static_cast<DWORD>(reinterpret_cast<CREATESTRUCTA*>(lParam)->style);
        RECT empty = {};
        // The empty rectangle is enough, since no test looks at the view's size. The id matters:
        // the LoadFrame test finds the view again through GetDlgItem with AFX_IDW_PANE_FIRST.
        bool viewMade = m_wndView.Create(nullptr, nullptr, WS_VISIBLE, empty, this,
                                         AFX_IDW_PANE_FIRST);
        return viewMade ? 0 : -1;
    }
    LRESULT OnClose(WPARAM, LPARAM) {
        // Ending the window leads to the deletion of this object, so nothing after this call uses
        // a member.
        DestroyWindow();
        return 0;
    }
    LRESULT OnPing(WPARAM, LPARAM) {
        Log("ping");
        return 0;
    }
    // The view, this frame and the application all map ID_ROUTE_ALL, so the log tells which of
    // them was asked first and whether routing stopped there.
    void OnRouteAll() { Log("frame"); }
    void OnRouteFrameAndApp() { Log("frame"); }
    void OnAccelerator() {
        Log("accelerator");
        // Logged before the window goes, so that "accelerator" precedes "frame deleted".
        // Destroying the main frame is also what ends the loop in the accelerator test.
        DestroyWindow();
    }

    bool* m_pDeleted;
    Failure m_failure;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_MESSAGE(WM_CREATE, OnCreate)
    ON_MESSAGE(MSG_CLOSE, OnClose)
    ON_MESSAGE(MSG_PING, OnPing)
    ON_COMMAND(ID_ROUTE_ALL, OnRouteAll)
    ON_COMMAND(ID_ROUTE_FRAME_AND_APP, OnRouteFrameAndApp)
    ON_COMMAND(ID_TEST_ACCEL, OnAccelerator)
END_MESSAGE_MAP()

const DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;

class FrameWndTest : public MessageLoopTest {
protected:
    void SetUp() override {
        // The base comes first: it clears the application's state and log and starts the watchdog.
        MessageLoopTest::SetUp();
        RegisterTestClass();
    }
    // A main frame made the way the tray program makes its own.
    CTestFrame* NewMainFrame() {
        // No delete belongs to this new. The frame deletes itself when its window ends and also
        // when LoadFrame fails, so after a failure the pointer is dangling and nullptr is returned
        // instead.
        auto* frame = new CTestFrame(&m_bDeleted);
        if (!frame->LoadFrame(IDR_TESTFRAME, kFrameStyle)) return nullptr;
        // Makes this the window whose end stops the message loop. LoadFrame does not have to do it
        // for the tests.
        TestApp().m_pMainWnd = frame;
        return frame;
    }
    // Lives in the fixture rather than the frame, so it can still be read once the frame is gone.
    bool m_bDeleted = false;
};

TEST_F(FrameWndTest, LoadFrameTakesTitleMenuAndAcceleratorsFromOneIdAndKeepsTheClassItWasGiven) {
    CTestFrame* frame = NewMainFrame();
    ASSERT_NE(nullptr, frame);
    // Kept in a local for the plain Windows calls below, which check the window itself rather than
    // the object's view of it.
    HWND hWnd = frame->m_hWnd;

    char className[64] = {};
    ::GetClassNameA(hWnd, className, sizeof className);
    EXPECT_STREQ(kTestClass, className);
    CString title;
    frame->GetWindowText(title);
    EXPECT_STREQ("Test Frame", title) << "the title ends at the string's first line break";
    HMENU menu = ::GetMenu(hWnd);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(static_cast<UINT>(ID_TEST_MENU_ITEM), ::GetMenuItemID(::GetSubMenu(menu, 0), 0));
    EXPECT_EQ(kFrameStyle, frame->m_dwStyleAtCreate);
    // The permanent lookup gives the very CView object bound to the child window; a temporary
    // wrapper would not be found there.
    EXPECT_EQ(&frame->m_wndView, CWnd::FromHandlePermanent(::GetDlgItem(hWnd, AFX_IDW_PANE_FIRST)));

    frame->DestroyWindow();
    EXPECT_TRUE(m_bDeleted);
}

TEST_F(FrameWndTest, AFrameThatCannotBeCreatedHasDeletedItself) {
    for (auto failure : {CTestFrame::Failure::PreCreate, CTestFrame::Failure::OnCreate}) {
        // Reset for each pass, or the first failure's deletion would hide a missing one in the
        // second.
        m_bDeleted = false;
        auto* frame = new CTestFrame(&m_bDeleted, failure);
        // After this call the frame must not be touched. Only the flag may be read.
        EXPECT_FALSE(frame->LoadFrame(IDR_TESTFRAME, kFrameStyle));
        EXPECT_TRUE(m_bDeleted);
    }
}

TEST_F(FrameWndTest, CommandsGoToTheViewThenTheFrameThenTheApplication) {
    CTestFrame* frame = NewMainFrame();
    ASSERT_NE(nullptr, frame);
    struct Case {
        UINT id;
        std::vector<std::string> handlers;
    };
    // Each list holds the complete log expected. One entry for ID_ROUTE_ALL shows that the view's
    // handler ends the search although the frame and the application map the id too; the empty
    // list is for an id that none of the three handles.
    const Case cases[] = {
        {ID_ROUTE_ALL, {"view"}},
        {ID_ROUTE_FRAME_AND_APP, {"frame"}},
        {ID_ROUTE_APP, {"app"}},
        {ID_TEST_MENU_ITEM, {}},
    };
    for (const Case& c : cases) {
        TestApp().m_log.clear();
        // A zero high word and a zero lParam make this look like a menu command, not a control's
        // notification. Being sent, it is finished before the log is compared.
        frame->SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_EQ(c.handlers, TestApp().m_log) << c.id;
    }
    frame->DestroyWindow();
}

TEST_F(FrameWndTest, DestroyingTheMainFrameEndsTheMessageLoopAndDeletesTheFrame) {
    CTestFrame* frame = NewMainFrame();
    ASSERT_NE(nullptr, frame);
    // Differs both from the 0 that SetUp stores and from the watchdog's 99, so neither a default
    // nor a timeout can pass for the right answer.
    TestApp().m_nExitCode = 7;
    // Posted, not sent: the frame has to be destroyed from inside Run, where the loop can notice
    // its end.
    frame->PostMessage(MSG_CLOSE);
    EXPECT_EQ(7, TestApp().Run());
    EXPECT_TRUE(m_bDeleted);
    EXPECT_EQ(1, TestApp().m_nExitInstanceCalls);
    EXPECT_EQ(nullptr, TestApp().m_pMainWnd);
}

TEST_F(FrameWndTest, TheMainLoopTranslatesTheFramesAccelerators) {
    CTestFrame* frame = NewMainFrame();
    ASSERT_NE(nullptr, frame);
    // The key goes straight into the queue, so the test needs no keyboard focus. The loop must
    // turn it into ID_TEST_ACCEL by way of the table loaded with the frame; otherwise
    // OnAccelerator does not run and the watchdog ends the loop.
    frame->PostMessage(WM_KEYDOWN, VK_F6, 0);
    TestApp().Run();
    EXPECT_EQ((std::vector<std::string>{"accelerator", "frame deleted"}), TestApp().m_log);
}

TEST_F(FrameWndTest, EndOfSessionAtTheMainFrameRunsExitInstance) {
    struct Case {
        BOOL ending;
        bool isMainWindow;
        int exitInstanceCalls;
    };
    // ExitInstance is due only when both hold: the session really ends and the frame is the main
    // window. The second and third cases each take away one of the two.
    for (const Case& c : {Case{TRUE, true, 1}, Case{FALSE, true, 0}, Case{TRUE, false, 0}}) {
        CTestFrame* frame = NewMainFrame();
        ASSERT_NE(nullptr, frame);
        if (!c.isMainWindow) TestApp().m_pMainWnd = nullptr;
        TestApp().m_nExitInstanceCalls = 0;
        frame->SendMessage(WM_ENDSESSION, c.ending, 0);
        EXPECT_EQ(c.exitInstanceCalls, TestApp().m_nExitInstanceCalls)
            << "ending " << c.ending << ", main window " << c.isMainWindow;
        // Cleared before the frame goes, so that its destruction is not taken for the end of the
        // main window.
        TestApp().m_pMainWnd = nullptr;
        frame->DestroyWindow();
    }
}

// What the frame and its dialog saw; owned by the test, since the frame deletes itself.
struct ModalRun {
    HWND frame = nullptr;
    HWND ownerSeen = nullptr;
    // These fields start out opposite to what the tests expect, so a value that was never recorded
    // fails: enabled during the run should become FALSE, and enabled afterwards TRUE.
    BOOL ownerEnabledDuring = TRUE;
    BOOL frameEnabledAfter = FALSE;
    INT_PTR result = 0;
};

// Ends itself from a timer, after posting the frame a message.
class CTimedDialog : public CDialog {
public:
    CTimedDialog(ModalRun* run, UINT messageForFrame)
        : CDialog(IDD_TEST_CLASSIC), m_pRun(run), m_nMessageForFrame(messageForFrame) {}

private:
    BOOL OnInitDialog() override {
        m_pRun->ownerSeen = ::GetWindow(m_hWnd, GW_OWNER);
        m_pRun->ownerEnabledDuring = ::IsWindowEnabled(m_pRun->ownerSeen);
        // Posted so that it waits until the dialog's modal loop fetches it. AfxGetMainWnd needs
        // m_pMainWnd to be set by then.
        AfxGetMainWnd()->PostMessage(m_nMessageForFrame);
        // Windows hands out posted messages ahead of timer messages, so the frame's message is
        // handled before this timer ends the dialog. That fixes "ping" before "timer" in the log.
        SetTimer(1, 50);
        return TRUE;
    }
    LRESULT OnTimer(WPARAM, LPARAM) {
        Log("timer");
        EndDialog(42);
        return 0;
    }
    ModalRun* m_pRun;
    UINT m_nMessageForFrame;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimedDialog, CDialog)
    ON_MESSAGE(WM_TIMER, OnTimer)
END_MESSAGE_MAP()

// Runs a CTimedDialog when asked, then closes itself.
class CDialogFrame : public CTestFrame {
public:
    CDialogFrame(bool* deleted, ModalRun* run, UINT messageFromDialog)
        : CTestFrame(deleted), m_pRun(run), m_dialog(run, messageFromDialog) {}

private:
    LRESULT OnOpenDialog(WPARAM, LPARAM) {
        // The modal loop runs inside this handler and dispatches the frame's messages too, so the
        // frame's window may be gone when DoModal returns. The object must survive until the
        // handler is left.
        m_pRun->result = m_dialog.DoModal();
        // This object's members are still there, even if its window went during the run.
        Log("dialog returned");
        // Uses the handle saved in the run record, as m_hWnd is null if the window has been
        // destroyed. For a destroyed window the answer is FALSE.
        m_pRun->frameEnabledAfter = ::IsWindowEnabled(m_pRun->frame);
        // With MSG_PING the window is still there and has to be ended here, or the main loop would
        // go on. With MSG_CLOSE it has already gone.
        if (m_hWnd) DestroyWindow();
        return 0;
    }
    ModalRun* m_pRun;
    CTimedDialog m_dialog;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDialogFrame, CTestFrame)
    ON_MESSAGE(MSG_OPEN_DIALOG, OnOpenDialog)
END_MESSAGE_MAP()

class ModalInMainLoopTest : public FrameWndTest {
protected:
    // Runs the main loop with a frame that opens a CTimedDialog, which posts message to it.
    void RunWithDialog(UINT message) {
        auto* frame = new CDialogFrame(&m_bDeleted, &m_run, message);
        ASSERT_TRUE(frame->LoadFrame(IDR_TESTFRAME, kFrameStyle));
        TestApp().m_pMainWnd = frame;
        // Saved now because the frame has deleted itself by the time Run returns and the tests
        // compare this handle.
        m_run.frame = frame->m_hWnd;
        TestApp().m_log.clear();
        frame->PostMessage(MSG_OPEN_DIALOG);
        TestApp().Run();
    }
    ModalRun m_run;
};

TEST_F(ModalInMainLoopTest, TheFrameKeepsHandlingItsMessagesWhileItsDialogRuns) {
    RunWithDialog(MSG_PING);
    // The order shows the nesting: the frame answers "ping" while DoModal is running, the timer
    // ends the dialog with 42, and only then does the handler go on.
    EXPECT_EQ((std::vector<std::string>{"ping", "timer", "dialog returned", "frame deleted"}),
              TestApp().m_log);
    EXPECT_EQ(42, m_run.result);
    EXPECT_EQ(m_run.frame, m_run.ownerSeen) << "without a parent the main window owns the dialog";
    EXPECT_FALSE(m_run.ownerEnabledDuring);
    EXPECT_TRUE(m_run.frameEnabledAfter);
}

TEST_F(ModalInMainLoopTest,
       AFrameDestroyedDuringItsOwnModalRunIsDeletedOnlyAfterTheHandlerReturns) {
    // MSG_CLOSE reaches the frame inside the modal loop. Destroying the frame destroys the dialog
    // it owns, DoModal answers IDCANCEL, the handler logs and returns, and the frame is deleted
    // last. "timer" is absent because the dialog goes before its 50 ms are up.
    RunWithDialog(MSG_CLOSE);
    EXPECT_EQ((std::vector<std::string>{"dialog returned", "frame deleted"}), TestApp().m_log);
    EXPECT_EQ(IDCANCEL, m_run.result) << "the owned dialog went with the frame";
    EXPECT_EQ(1, TestApp().m_nExitInstanceCalls);
}

}  // namespace
