// The frame's own wiring, on Kado's own frame: what it asks Windows for at start-up (the
// shell's messages let in, the display's state told), read in its trace since Wine acts on
// neither; and its retry timer carrying an icon the shell refused through to the shell, and
// a session registration refused at logon through to the session service.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "core/KadoContract.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "tests/tray/KadoFixture.h"

namespace {

// A notification area that refuses every call, as one does before the taskbar is up: a
// window of the shell's tray class in front of the real one, which Shell_NotifyIcon finds
// first. It answers on a thread of its own and counts the calls made for caller's icons.
class RefusingShell {
public:
    explicit RefusingShell(HWND caller) : m_thread([this] { Serve(); }) {
        s_caller = caller;
        s_calls = 0;
        WaitUntil([this] { return m_hWnd.load() != nullptr; }, 5000);
    }
    ~RefusingShell() {
        ::PostMessageA(m_hWnd.load(), WM_CLOSE, 0, 0);
        m_thread.join();
    }
    RefusingShell(const RefusingShell&) = delete;
    RefusingShell& operator=(const RefusingShell&) = delete;

    // Whether a program looking for the shell finds this window.
    bool InFront() const { return ::FindWindowA("Shell_TrayWnd", nullptr) == m_hWnd.load(); }
    int Calls() const { return s_calls.load(); }

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_COPYDATA) {
            if (reinterpret_cast<HWND>(w) == s_caller) ++s_calls;
            return FALSE;
        }
        if (m == WM_DESTROY) ::PostQuitMessage(0);
        return ::DefWindowProcA(h, m, w, l);
    }
    void Serve() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "Shell_TrayWnd";
        ::RegisterClassA(&wc);
        HWND window = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "Shell_TrayWnd", "", WS_POPUP, 0, 0,
                                        0, 0, nullptr, nullptr, nullptr, nullptr);
        ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        m_hWnd.store(window);
        MSG msg;
        while (::GetMessageA(&msg, nullptr, 0, 0) > 0) ::DispatchMessageA(&msg);
    }

    static inline std::atomic<HWND> s_caller{nullptr};
    static inline std::atomic<int> s_calls{0};
    std::atomic<HWND> m_hWnd{nullptr};
    std::thread m_thread;
};

std::string WindowText(HWND window) {
    char text[32];
    snprintf(text, sizeof text, "%p", static_cast<void*>(window));
    return text;
}

// Wine's own setting for one program: load library's copy from the program's folder rather
// than Wine's built-in one. Windows has no such setting and needs none.
class WineLoadsNativeFor {
public:
    WineLoadsNativeFor(const std::string& exe, const char* library)
        : m_key("Software\\Wine\\AppDefaults\\" + exe) {
        HKEY key = nullptr;
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, (m_key + "\\DllOverrides").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        ::RegSetValueExA(key, library, 0, REG_SZ, reinterpret_cast<const BYTE*>("native,builtin"), 15);
        ::RegCloseKey(key);
    }
    ~WineLoadsNativeFor() { ::RegDeleteTreeA(HKEY_CURRENT_USER, m_key.c_str()); }
    WineLoadsNativeFor(const WineLoadsNativeFor&) = delete;
    WineLoadsNativeFor& operator=(const WineLoadsNativeFor&) = delete;

private:
    std::string m_key;
};

class KadoFrameWiring : public KadoTest {};

}  // namespace

// Wine has no integrity levels and no display notifications: what the frame asked for, and
// got, is in its trace.
TEST_F(KadoFrameWiring, TheFrameLetsTheShellsMessagesInAndIsToldOfTheDisplay) {
    StartKado();
    const std::string frame = WindowText(m_frame);
    for (UINT message : {::RegisterWindowMessageA("TaskbarCreated"), static_cast<UINT>(WM_TRAY_NOTIFY)}) {
        char text[128];
        snprintf(text, sizeof text, "ShellMessages: window %s allows message 0x%X from the shell", frame.c_str(),
                 message);
        EXPECT_EQ(m_kado->Count(text), 1u) << text;
    }
    EXPECT_EQ(m_kado->Count("CMainFrame: window " + frame + " is told when the display comes on"), 1u);
    ExitKado();
}

// A state the shell refused is tried again on the frame's timer (1 s, then 2 s), and shown
// once the shell takes it.
TEST_F(KadoFrameWiring, AStateTheShellRefusedIsShownThroughTheFramesRetryTimer) {
    SetRegister(0x1D);
    StartKado();
    ASSERT_EQ(WaitForTrayState(147), 147u);
    {
        RefusingShell shell(m_frame);
        ASSERT_TRUE(shell.InFront()) << "the stand-in is not where Kado looks for the shell";
        SetRegister(0x1E);
        HANDLE notify = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, KADO_NOTIFY_EVENT);
        ASSERT_NE(notify, nullptr);
        ::SetEvent(notify);
        ::CloseHandle(notify);
        // The refresh's change and add, refused; then the first retry.
        EXPECT_TRUE(WaitUntil([&] { return shell.Calls() >= 3; }, 10000))
            << "no retry after " << shell.Calls() << " refused calls";
    }
    EXPECT_EQ(WaitForTrayState(145, 10000), 145u) << "the state never reached the shell";
    ExitKado();
}

// Right after logon the session service refuses the registration; the frame's retry timer
// asks again a second later, and the frame hears of locks and unlocks from then on. The
// stand-in service is loaded from the copy of Kado's folder, as Windows loads a library
// that is not one of its known ones; Wine, which prefers its own, is told so for the copy.
TEST_F(KadoFrameWiring, ASessionRegistrationRefusedAtLogonIsMadeThroughTheFramesRetryTimer) {
    const char exe[] = "KadoAtLogon.exe";
    TempDir dir;
    ASSERT_TRUE(CopyFileTo(BinDir() + "\\Kado.exe", dir.File(exe)));
    ASSERT_TRUE(CopyFileTo(BinDir() + "\\HWQX.dll", dir.File("HWQX.dll")));
    ASSERT_TRUE(CopyFileTo(BinDir() + "\\late-session\\WTSAPI32.dll", dir.File("WTSAPI32.dll")));
    WineLoadsNativeFor override(exe, "wtsapi32");
    StartKado({}, dir.File(exe));
    const std::string prefix = "LateSessionService: window " + WindowText(m_frame);
    ASSERT_EQ(m_kado->Count(prefix + " refused"), 1u) << "Kado did not load the stand-in service";
    EXPECT_TRUE(m_kado->WaitForCount(prefix + " registered", 1, 10000)) << "the registration was not made again";
    EXPECT_TRUE(m_kado->WaitForCount("SessionNotifications: registered", 1, 5000));
    ExitKado();
    EXPECT_EQ(m_kado->Count(prefix + " registered"), 1u);
    EXPECT_EQ(m_kado->Count(prefix + " unregistered"), 1u);
}
