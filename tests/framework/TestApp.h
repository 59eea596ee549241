#pragma once
// The test program's application object, and a fixture for tests that pump messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/CWinApp.h"
#include "framework/CWnd.h"

// Commands that the application object's map takes (command routing tests).
enum : UINT { ID_ROUTE_ALL = 401, ID_ROUTE_FRAME_AND_APP = 402, ID_ROUTE_APP = 403 };

class CTestApp : public CWinApp {
public:
    BOOL InitInstance() override { return m_onInitInstance ? m_onInitInstance() : TRUE; }
    int ExitInstance() override {
        ++m_nExitInstanceCalls;
        return m_nExitCode;
    }

    std::function<BOOL()> m_onInitInstance;
    int m_nExitInstanceCalls = 0;
    int m_nExitCode = 0;
    std::vector<std::string> m_log;

private:
    void OnRouteAll() { m_log.push_back("app"); }
    void OnRouteFrameAndApp() { m_log.push_back("app"); }
    void OnRouteApp() { m_log.push_back("app"); }

    DECLARE_MESSAGE_MAP()
};

// The application object, bound to the test program's module.
CTestApp& TestApp();

// Resets the application object, guards against a loop that never ends (a watchdog posts
// WM_QUIT after a few seconds) and leaves an empty message queue behind.
class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A window class with the framework's default procedure, for plain test windows.
const char* TestWindowClass();
