// The tray icon against a recording stand-in for the shell.
#include <gtest/gtest.h>

#include <vector>

#include "core/KadoContract.h"
#include "tests/support/DebugTextRecorder.h"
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
BOOL s_result = TRUE;
DWORD s_error = 0;  // left by a call that fails

BOOL WINAPI RecordingShell(DWORD message, PNOTIFYICONDATAA data) {
    s_calls.push_back({message, data->uFlags, data->hIcon, data->szTip, data->hWnd,
                       data->uCallbackMessage});
    if (!s_result) ::SetLastError(s_error);
    return s_result;
}

// A window that records the commands it receives.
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

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        auto* self = reinterpret_cast<CommandSink*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
        if (m == WM_COMMAND) self->commands.push_back(w);
        return ::CallWindowProcA(self->m_old, h, m, w, l);
    }
    WNDPROC m_old;
};

class TrayIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_calls.clear();
        s_result = TRUE;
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

TEST_F(TrayIconTest, FailedCallMakesTheNextStateAddAgain) {
    CTrayIcon tray(128);
    tray.ShowState(143);
    s_result = FALSE;  // the notification area was recreated: the icon is gone
    EXPECT_FALSE(tray.ShowState(144));
    EXPECT_EQ(tray.m_iconData.hIcon, nullptr);
    s_result = TRUE;
    EXPECT_TRUE(tray.ShowState(144));
    ASSERT_EQ(s_calls.size(), 3u);
    EXPECT_EQ(s_calls[1].message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(s_calls[2].message, static_cast<DWORD>(NIM_ADD));
}

TEST_F(TrayIconTest, AFailedCallIsTracedWithItsMessageAndError) {
    CTrayIcon tray(128);
    DebugTextRecorder traces;
    s_result = FALSE;
    s_error = ERROR_TIMEOUT;
    tray.ShowState(143);
    s_result = TRUE;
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
static void CALLBACK ReadAndCloseMenu(HWND, UINT, UINT_PTR, DWORD) {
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
    UINT_PTR timer = ::SetTimer(nullptr, 0, 300, ReadAndCloseMenu);
    EXPECT_EQ(tray.HandleNotification(128, WM_RBUTTONUP), 1);
    ::KillTimer(nullptr, timer);
    EXPECT_NE(s_shown, nullptr) << "no menu was shown";
    EXPECT_EQ(s_default, 0);
    EXPECT_TRUE(frame.commands.empty());
}
