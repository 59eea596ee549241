/*
 * Provides the one application object that the framework tests share, together with the fixture
 * that isolates tests running message loops. TestApp() binds the object to the module on first
 * use, and SetUp then resets its state before each test. A watchdog timer quits a loop that does
 * not end by itself, and TearDown reports that as a failure.
 */
#include "tests/framework/TestApp.h"

static CTestApp s_app;
static bool s_bWatchdogFired = false;
static UINT_PTR s_watchdog = 0;

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_ROUTE_ALL, OnRouteAll)
    ON_COMMAND(ID_ROUTE_FRAME_AND_APP, OnRouteFrameAndApp)
    ON_COMMAND(ID_ROUTE_APP, OnRouteApp)
END_MESSAGE_MAP()

CTestApp& TestApp() {
    // A function-local static, so AfxWinInit runs once, on the first call, however often the tests
    // ask for the application.
    static const BOOL s_bound =
        AfxWinInit(::GetModuleHandleA(nullptr), nullptr, ::GetCommandLineA(), SW_SHOWNORMAL);
    EXPECT_TRUE(s_bound);
    return s_app;
}

static void CALLBACK OnWatchdog(HWND, UINT, UINT_PTR, DWORD) {
    s_bWatchdogFired = true;
    ::PostQuitMessage(99);
}

void MessageLoopTest::SetUp() {
    CTestApp& app = TestApp();
    app.m_pMainWnd = nullptr;
    app.m_onInitInstance = nullptr;
    app.m_nExitInstanceCalls = 0;
    app.m_nExitCode = 0;
    app.m_log.clear();
    s_bWatchdogFired = false;
    // With no window, Windows picks the timer's id, which TearDown needs to stop it. The callback
    // runs only when a loop dispatches messages, so it cannot break off a wait that does not.
    s_watchdog = ::SetTimer(nullptr, 0, 5000, OnWatchdog);
}

void MessageLoopTest::TearDown() {
    ::KillTimer(nullptr, s_watchdog);
    EXPECT_FALSE(s_bWatchdogFired) << "a message loop did not end by itself";
    TestApp().m_pMainWnd = nullptr;
    MSG msg;
    // A leftover WM_QUIT would otherwise end the next test's loop at once.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    CWnd::DeleteTempMap();
}

const char* TestWindowClass() {
    return AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW));
}
