// The frame's own wiring, on Kado's own frame: what it asks Windows for at start-up (the
// shell's messages let in, the display's state told), read in its trace since Wine acts on
// neither; and its retry timer carrying an icon the shell refused through to the shell.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "core/KadoContract.h"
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
