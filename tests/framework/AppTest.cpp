// The application object: title, entry sequence, command line, message boxes; worker threads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/AfxMessageBox.h"
#include "framework/CCommandLineInfo.h"
#include "framework/CWinApp.h"
#include "framework/CWinThread.h"
#include "framework/CWnd.h"
#include "tests/framework/TestApp.h"

namespace {

class AppTest : public MessageLoopTest {};

TEST_F(AppTest, TheTitleIsString57344) { EXPECT_STREQ("Framework Tests", TestApp().m_pszAppName); }

TEST_F(AppTest, AfxWinMainRunsTheLoopOnlyWhenInitInstanceSucceeds) {
    CWnd* window = nullptr;
    for (BOOL init : {FALSE, TRUE}) {
        TestApp().m_nExitInstanceCalls = 0;
        TestApp().m_nExitCode = init ? 5 : 3;
        TestApp().m_onInitInstance = [init, &window] {
            if (!init) return FALSE;
            window = new CWnd;
            window->CreateEx(0, TestWindowClass(), "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                             nullptr);
            TestApp().m_pMainWnd = window;
            window->PostMessage(WM_CLOSE);  // the default processing destroys the window
            return TRUE;
        };
        EXPECT_EQ(init ? 5 : 3, AfxWinMain(::GetModuleHandleA(nullptr), nullptr,
                                           ::GetCommandLineA(), SW_SHOWNORMAL));
        EXPECT_EQ(1, TestApp().m_nExitInstanceCalls);
    }
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(nullptr, window->m_hWnd) << "the loop ran until the main window was gone";
    delete window;
}

TEST_F(AppTest, TheFirstArgumentThatIsNoFlagIsTheFileName) {
    struct Case {
        std::vector<const char*> args;
        const char* fileName;
    };
    const Case cases[] = {
        {{}, ""},
        {{"Close"}, "Close"},
        {{"/Close"}, ""},
        {{"-x", "close", "Close"}, "close"},
        {{"Close", "more"}, "Close"},
        {{"", "Close"}, ""},
    };
    for (const Case& c : cases) {
        CCommandLineInfo info;
        for (const char* arg : c.args) info.ParseParam(arg);
        EXPECT_STREQ(c.fileName, info.m_strFileName) << c.args.size() << " arguments";
    }
}

// Reads the message box that the current thread shows, then presses its OK button.
struct SeenBox {
    std::string caption;
    HWND owner = nullptr;
    bool found = false;
} s_box;

BOOL CALLBACK FindBox(HWND hWnd, LPARAM) {
    char className[16] = {};
    ::GetClassNameA(hWnd, className, sizeof className);
    if (strcmp(className, "#32770") != 0 || !::IsWindowVisible(hWnd)) return TRUE;
    char caption[64] = {};
    ::GetWindowTextA(hWnd, caption, sizeof caption);
    s_box = {caption, ::GetWindow(hWnd, GW_OWNER), true};
    ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK PressOk(HWND, UINT, UINT_PTR id, DWORD) {
    ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, 0);
    if (s_box.found) ::KillTimer(nullptr, id);
}

TEST_F(AppTest, MessageBoxesCarryTheTitleAndBelongToTheMainWindow) {
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, TestWindowClass(), "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                              nullptr, nullptr));
    for (CWnd* mainWnd : {static_cast<CWnd*>(nullptr), &main}) {
        TestApp().m_pMainWnd = mainWnd;
        s_box = SeenBox();
        ::SetTimer(nullptr, 0, 50, PressOk);
        EXPECT_EQ(IDOK, AfxMessageBox("text"));
        EXPECT_TRUE(s_box.found);
        EXPECT_EQ("Framework Tests", s_box.caption);
        EXPECT_EQ(mainWnd ? main.m_hWnd : nullptr, s_box.owner);
    }
}

struct ThreadProbe {
    HANDLE started;
    HANDLE release;
    DWORD threadId;
};

UINT ProbeThread(LPVOID param) {
    auto* probe = static_cast<ThreadProbe*>(param);
    probe->threadId = ::GetCurrentThreadId();
    ::SetEvent(probe->started);
    ::WaitForSingleObject(probe->release, INFINITE);
    return 42;
}

TEST(WinThreadTest, ASuspendedThreadRunsOnResumeAndItsObjectOutlivesItWithoutAutoDelete) {
    ThreadProbe probe = {::CreateEventA(nullptr, TRUE, FALSE, nullptr),
                         ::CreateEventA(nullptr, TRUE, FALSE, nullptr), 0};
    CWinThread* thread =
        AfxBeginThread(ProbeThread, &probe, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    thread->m_bAutoDelete = FALSE;
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), ::WaitForSingleObject(probe.started, 100));

    EXPECT_EQ(1u, thread->ResumeThread());
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(probe.started, 5000));
    EXPECT_EQ(thread->m_nThreadID, probe.threadId);
    ::SetEvent(probe.release);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread->m_hThread, 5000));
    DWORD exitCode = 0;
    EXPECT_TRUE(::GetExitCodeThread(thread->m_hThread, &exitCode));
    EXPECT_EQ(42u, exitCode);
    delete thread;
    ::CloseHandle(probe.started);
    ::CloseHandle(probe.release);
}

}  // namespace
