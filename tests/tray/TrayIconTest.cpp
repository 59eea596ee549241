// The tray icon against a recording stand-in for the shell.
#include <gtest/gtest.h>

#include <vector>

#include "core/KadoContract.h"
#include "tests/support/DebugTextRecorder.h"
#include "tests/support/WaitUntil.h"
#include "tests/tray/TimerWaits.h"
#include "tray/CTrayIcon.h"

namespace {

struct ShellCall {
    DWORD message;
    UINT flags;
    HICON icon;
    std::string tip;
    HWND hWnd;
    UINT callback;
};

std::vector<ShellCall> s_calls;

// The shell as Windows answers: it refuses to add an id it shows and to change or remove one
// it does not show. It may also be unavailable (no taskbar yet: every call fails and does
// nothing), or time out: the call is carried out, yet reported as failed.
struct ShellModel {
    bool shown;
    bool available;
    int timeouts;  // the next calls that time out
};
ShellModel s_shell;

BOOL WINAPI RecordingShell(DWORD message, PNOTIFYICONDATAA data) {
    s_calls.push_back({message, data->uFlags, data->hIcon, data->szTip, data->hWnd,
                       data->uCallbackMessage});
    if (!s_shell.available) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const bool done = message == NIM_ADD ? !s_shell.shown : s_shell.shown;
    if (!done) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    s_shell.shown = message != NIM_DELETE;
    if (s_shell.timeouts > 0) {
        --s_shell.timeouts;
        ::SetLastError(ERROR_TIMEOUT);
        return FALSE;
    }
    return TRUE;
}

std::vector<DWORD> Messages() {
    std::vector<DWORD> messages;
    for (const ShellCall& call : s_calls) messages.push_back(call.message);
    return messages;
}

// A window that records the commands it receives and hands its timers to a tray icon.
class CommandSink : public CWnd {
public:
    CommandSink() {
        m_hWnd = ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                 nullptr);
        ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_old = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
    }
    ~CommandSink() override {
        ::DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
    std::vector<WPARAM> commands;
    CTrayIcon* timers = nullptr;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        auto* self = reinterpret_cast<CommandSink*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
        if (m == WM_COMMAND) self->commands.push_back(w);
        if (m == WM_TIMER && self->timers && self->timers->HandleTimer(w)) return 0;
        return ::CallWindowProcA(self->m_old, h, m, w, l);
    }
    WNDPROC m_old;
};

class TrayIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_calls.clear();
        s_shell = {false, true, 0};
        CTrayIcon::s_pfnShellNotify = RecordingShell;
    }
    void TearDown() override { CTrayIcon::s_pfnShellNotify = ::Shell_NotifyIconA; }
};

const UINT kAll = NIF_ICON | NIF_TIP | NIF_MESSAGE;

}  // namespace

TEST_F(TrayIconTest, StartsWithTheProgramNameAndNoIcon) {
    CTrayIcon tray(128);
    EXPECT_EQ(tray.m_iconData.cbSize, sizeof(NOTIFYICONDATAA));
    EXPECT_EQ(tray.m_iconData.uID, 128u);
    EXPECT_STREQ(tray.m_iconData.szTip, "Kado");
    EXPECT_EQ(tray.m_iconData.hIcon, nullptr);
    EXPECT_TRUE(s_calls.empty());
}

TEST_F(TrayIconTest, AddThenModifyThenDeleteWithTipsAndCallback) {
    CommandSink frame;
    {
        CTrayIcon tray(128);
        tray.SetCallbackTarget(&frame, WM_TRAY_NOTIFY);
        EXPECT_TRUE(tray.ShowState(143));
        EXPECT_TRUE(tray.ShowState(148));
        EXPECT_TRUE(tray.ShowState(0));
        EXPECT_TRUE(tray.ShowState(0));  // nothing left to remove: no shell call
        EXPECT_TRUE(tray.ShowState(145));
    }  // the destructor removes the icon
    ASSERT_EQ(s_calls.size(), 5u);
    struct Expected {
        DWORD message;
        UINT flags;
        const char* tip;
    } expected[] = {
        {NIM_ADD, kAll, "Bluetooth and Wireless LAN are enabled."},
        {NIM_MODIFY, kAll, "Wireless LAN is disabled."},
        {NIM_DELETE, NIF_TIP | NIF_MESSAGE, "Wireless LAN is disabled."},
        {NIM_ADD, kAll, "Bluetooth is enabled."},
        {NIM_DELETE, NIF_TIP | NIF_MESSAGE, "Bluetooth is enabled."},
    };
    for (size_t i = 0; i < s_calls.size(); ++i) {
        EXPECT_EQ(s_calls[i].message, expected[i].message) << i;
        EXPECT_EQ(s_calls[i].flags, expected[i].flags) << i;
        EXPECT_EQ(s_calls[i].tip, expected[i].tip) << i;
        EXPECT_EQ(s_calls[i].hWnd, frame.m_hWnd) << i;
        EXPECT_EQ(s_calls[i].callback, static_cast<UINT>(WM_TRAY_NOTIFY)) << i;
    }
    EXPECT_NE(s_calls[0].icon, s_calls[1].icon);
    EXPECT_EQ(s_calls[0].icon, ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(143)));
}

// Each time the shell believes otherwise than the icon, the other message says the same, and
// the next state is an ordinary change again.
TEST_F(TrayIconTest, TheShellsBeliefWinsOverTheIcons) {
    const DWORD ADD = NIM_ADD, MODIFY = NIM_MODIFY;
    struct Case {
        const char* what;
        void (*before)(CTrayIcon&);  // what happened to the shown icon 143
        std::vector<DWORD> messages;  // of the next state, 145
    } cases[] = {
        {"an add that timed out, yet was carried out",
         [](CTrayIcon& tray) {
             tray.ShowState(0);
             s_calls.clear();
             s_shell.timeouts = 1;
         },
         {ADD, MODIFY}},
        {"a new taskbar that kept the icon (the display's scaling changed)",
         [](CTrayIcon& tray) { tray.ForgetShownIcon(); }, {ADD, MODIFY}},
        {"a notification area that lost the icon", [](CTrayIcon&) { s_shell.shown = false; }, {MODIFY, ADD}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CTrayIcon tray(128);
        s_shell = {false, true, 0};
        ASSERT_TRUE(tray.ShowState(143));
        k.before(tray);
        s_calls.clear();
        EXPECT_TRUE(tray.ShowState(145));
        EXPECT_EQ(Messages(), k.messages);
        EXPECT_NE(tray.m_iconData.hIcon, nullptr);
        s_calls.clear();
        EXPECT_TRUE(tray.ShowState(146));
        EXPECT_EQ(Messages(), std::vector<DWORD>{MODIFY}) << "the icon is frozen";
        ASSERT_FALSE(s_calls.empty());
        EXPECT_EQ(s_calls.back().tip, "Bluetooth is disabled.");
        EXPECT_TRUE(s_shell.shown);
    }
}

// No taskbar yet (a logon, a shell that restarts slowly): the icon is tried again on a timer
// that backs off, until it is up; then nothing wakes the program for it.
TEST_F(TrayIconTest, AnIconTheShellCannotTakeIsTriedAgainUntilItIsUp) {
    CommandSink frame;
    CTrayIcon tray(128);
    frame.timers = &tray;
    tray.SetCallbackTarget(&frame, WM_TRAY_NOTIFY);
    s_shell.available = false;
    EXPECT_FALSE(tray.ShowState(143));
    const size_t first = s_calls.size();
    EXPECT_TRUE(WaitUntil([&] { return s_calls.size() > first; }, 3000)) << "no second try";
    s_shell.available = true;
    EXPECT_TRUE(WaitUntil([] { return s_shell.shown; }, 8000)) << "the icon never came up";
    EXPECT_EQ(s_calls.back().tip, "Bluetooth and Wireless LAN are enabled.");
    const size_t up = s_calls.size();
    PumpFor(4500);
    EXPECT_EQ(s_calls.size(), up) << "the shell was called again with the icon up";
    EXPECT_TRUE(tray.ShowState(144));
    EXPECT_EQ(Messages().back(), static_cast<DWORD>(NIM_MODIFY));

    // A removal ends the tries for an icon that never came up.
    s_shell.available = false;
    EXPECT_FALSE(tray.ShowState(145));
    EXPECT_TRUE(tray.ShowState(0));
    const size_t removed = s_calls.size();
    PumpFor(2500);
    EXPECT_EQ(s_calls.size(), removed) << "a removed icon was tried again";
}

// The retries wait 1 s, then twice as long each time, up to a minute. However they end (the
// icon up on a retry or with the next state, or removed), no timer is left to wake the
// program, and a later refusal starts again from 1 s.
TEST_F(TrayIconTest, RetriesBackOffToAMinuteAndLeaveNoTimerOnceOver) {
    struct Case {
        const char* what;
        void (*end)(CTrayIcon&);
    } cases[] = {
        {"up on a retry",
         [](CTrayIcon& tray) {
             s_shell.available = true;
             EXPECT_TRUE(tray.HandleTimer(TIMER_TRAY_RETRY));
         }},
        {"up with the next state",
         [](CTrayIcon& tray) {
             s_shell.available = true;
             EXPECT_TRUE(tray.ShowState(144));
         }},
        {"removed", [](CTrayIcon& tray) { EXPECT_TRUE(tray.ShowState(0)); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CommandSink frame;
        CTrayIcon tray(128);
        tray.SetCallbackTarget(&frame, WM_TRAY_NOTIFY);
        TimerWaits timers;
        s_shell = {false, false, 0};
        EXPECT_FALSE(tray.ShowState(143));
        // The timer's messages, handed over at once instead of waited for.
        for (int i = 0; i < 8; ++i) ASSERT_TRUE(tray.HandleTimer(TIMER_TRAY_RETRY));
        const std::vector<UINT> backOff = {1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000};
        EXPECT_EQ(timers.Waits(), backOff);
        k.end(tray);
        EXPECT_FALSE(::KillTimer(frame.m_hWnd, TIMER_TRAY_RETRY)) << "a retry timer is left";
        timers.Clear();
        s_shell.available = false;
        EXPECT_FALSE(tray.ShowState(145));
        EXPECT_EQ(timers.Waits(), std::vector<UINT>{1000}) << "the next series went on from the last";
    }
}

TEST_F(TrayIconTest, AFailedCallIsTracedWithItsMessageAndError) {
    CTrayIcon tray(128);
    DebugTextRecorder traces;
    s_shell.timeouts = 1;
    tray.ShowState(143);
    tray.ShowState(144);
    EXPECT_EQ(traces.Texts(), std::vector<std::string>{"CTrayIcon: NIM_ADD of icon 128 failed (error 1460)"});
}

TEST_F(TrayIconTest, NoCallbackWithoutATargetWindow) {
    CTrayIcon tray(128);
    tray.SetCallbackTarget(nullptr, WM_TRAY_NOTIFY);
    tray.ShowState(146);
    ASSERT_EQ(s_calls.size(), 1u);
    EXPECT_EQ(s_calls[0].flags, static_cast<UINT>(NIF_ICON | NIF_TIP));
}

TEST_F(TrayIconTest, DoubleClickSendsTheFirstMenuCommandAndOtherEventsNothing) {
    CommandSink frame;
    CTrayIcon tray(128);
    tray.SetCallbackTarget(&frame, WM_TRAY_NOTIFY);
    struct Case {
        WPARAM id;
        LPARAM event;
        LRESULT result;
    } cases[] = {
        {128, WM_LBUTTONDBLCLK, 1}, {129, WM_LBUTTONDBLCLK, 0}, {128, WM_LBUTTONUP, 0},
        {128, WM_LBUTTONDOWN, 0},   {128, WM_RBUTTONDOWN, 0},   {128, WM_MOUSEMOVE, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(tray.HandleNotification(k.id, k.event), k.result) << k.id << " " << k.event;
    EXPECT_EQ(frame.commands, std::vector<WPARAM>{32771});
}

// The menu runs its own loop; a timer on the test's thread looks at it and closes it.
// A named CALLBACK: a lambda converts only to the default convention, which on i686 is
// not the timer's.
static HMENU s_shown;
static int s_default;
static HWND s_owner;
static bool s_nullDuringMenu;
static void CALLBACK ReadAndCloseMenu(HWND, UINT, UINT_PTR, DWORD) {
    MSG msg;
    s_nullDuringMenu = ::PeekMessageA(&msg, s_owner, WM_NULL, WM_NULL, PM_NOREMOVE);
    HWND menuWindow = ::FindWindowA("#32768", nullptr);
    if (menuWindow) {
        s_shown = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
        if (s_shown) s_default = static_cast<int>(::GetMenuDefaultItem(s_shown, TRUE, 0));
    }
    ::EndMenu();
}

TEST_F(TrayIconTest, RightButtonReleaseShowsTheMenuWithItsDefaultItem) {
    CommandSink frame;
    CTrayIcon tray(128);
    tray.SetCallbackTarget(&frame, WM_TRAY_NOTIFY);
    s_shown = nullptr;
    s_default = -2;
    s_owner = frame.m_hWnd;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 300, ReadAndCloseMenu);
    EXPECT_EQ(tray.HandleNotification(128, WM_RBUTTONUP), 1);
    ::KillTimer(nullptr, timer);
    // Windows: without a message to the window once the menu is done, the next menu may
    // open and shut at once.
    MSG msg;
    EXPECT_FALSE(s_nullDuringMenu) << "posted before the menu was done";
    EXPECT_TRUE(::PeekMessageA(&msg, frame.m_hWnd, WM_NULL, WM_NULL, PM_REMOVE)) << "no WM_NULL after the menu";
    EXPECT_NE(s_shown, nullptr) << "no menu was shown";
    EXPECT_EQ(s_default, 0);
    EXPECT_TRUE(frame.commands.empty());
}
