// The frame's session registration against a stand-in for Remote Desktop Services, which at
// logon may not be ready: the registration is tried again until it takes, then never again.
#include <gtest/gtest.h>
#include <windows.h>
#include <wtsapi32.h>

#include <vector>

#include "tests/support/WaitUntil.h"
#include "tests/tray/TimerWaits.h"
#include "tray/SessionNotifications.h"

namespace {

int s_failuresLeft;  // the next registrations that fail as before the service is ready
std::vector<HWND> s_registered, s_unregistered;
int s_tries;

BOOL WINAPI FakeRegister(HWND window, DWORD flags) {
    ++s_tries;
    EXPECT_EQ(flags, static_cast<DWORD>(NOTIFY_FOR_THIS_SESSION));
    if (s_failuresLeft > 0) {
        --s_failuresLeft;
        ::SetLastError(RPC_S_INVALID_BINDING);
        return FALSE;
    }
    s_registered.push_back(window);
    return TRUE;
}

BOOL WINAPI FakeUnregister(HWND window) {
    s_unregistered.push_back(window);
    return TRUE;
}

// A window that hands its timers to the registration, as the frame does.
struct TimerWindow {
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_TIMER && s_sessions && s_sessions->HandleTimer(w)) return 0;
        return ::DefWindowProcA(h, m, w, l);
    }
    static SessionNotifications* s_sessions;
    TimerWindow() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "SessionTimerWindow";
        ::RegisterClassA(&wc);
        hWnd = ::CreateWindowA("SessionTimerWindow", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }
    ~TimerWindow() { ::DestroyWindow(hWnd); }
    HWND hWnd;
};
SessionNotifications* TimerWindow::s_sessions = nullptr;

class SessionRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        s_tries = 0;
        s_registered.clear();
        s_unregistered.clear();
        SessionNotifications::s_pfnRegister = FakeRegister;
        SessionNotifications::s_pfnUnregister = FakeUnregister;
        TimerWindow::s_sessions = &sessions;
    }
    void TearDown() override {
        TimerWindow::s_sessions = nullptr;
        SessionNotifications::s_pfnRegister = ::WTSRegisterSessionNotification;
        SessionNotifications::s_pfnUnregister = ::WTSUnRegisterSessionNotification;
    }

    TimerWindow window;
    SessionNotifications sessions;
};

}  // namespace

TEST_F(SessionRegistration, ARefusalAtLogonIsTriedAgainUntilItTakes) {
    s_failuresLeft = 2;
    EXPECT_FALSE(sessions.Register(window.hWnd));
    EXPECT_TRUE(WaitUntil([] { return !s_registered.empty(); }, 8000)) << "never registered";
    EXPECT_EQ(s_registered, std::vector<HWND>{window.hWnd});
    EXPECT_EQ(s_tries, 3);
    EXPECT_TRUE(sessions.Registered());
    // Registered: nothing wakes the program for it any more.
    PumpFor(4500);
    EXPECT_EQ(s_tries, 3);
    sessions.Unregister();
    EXPECT_EQ(s_unregistered, std::vector<HWND>{window.hWnd});
}

TEST_F(SessionRegistration, AnEndBeforeTheServiceIsReadyStopsTheTriesAndUnregistersNothing) {
    s_failuresLeft = 100;
    EXPECT_FALSE(sessions.Register(window.hWnd));
    sessions.Unregister();
    PumpFor(2500);
    EXPECT_EQ(s_tries, 1);
    EXPECT_TRUE(s_unregistered.empty());
}

// The retries wait 1 s, then twice as long each time, up to half a minute; registered or
// ended, no timer is left to wake the program.
TEST_F(SessionRegistration, RetriesBackOffToHalfAMinuteAndLeaveNoTimerOnceOver) {
    struct Case {
        const char* what;
        void (*end)(SessionNotifications&);
    } cases[] = {
        {"registered on a retry",
         [](SessionNotifications& s) {
             s_failuresLeft = 0;
             EXPECT_TRUE(s.HandleTimer(TIMER_SESSION_RETRY));
             EXPECT_TRUE(s.Registered());
         }},
        {"ended", [](SessionNotifications& s) { s.Unregister(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SessionNotifications tries;
        TimerWaits timers;
        s_failuresLeft = 100;
        EXPECT_FALSE(tries.Register(window.hWnd));
        // The timer's messages, handed over at once instead of waited for.
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(tries.HandleTimer(TIMER_SESSION_RETRY));
        const std::vector<UINT> backOff = {1000, 2000, 4000, 8000, 16000, 30000, 30000};
        EXPECT_EQ(timers.Waits(), backOff);
        k.end(tries);
        EXPECT_FALSE(::KillTimer(window.hWnd, TIMER_SESSION_RETRY)) << "a retry timer is left";
    }
}
