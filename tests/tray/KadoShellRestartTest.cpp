// The notification area created anew, as when the shell restarts: the icon comes back with
// the state of the last read.
//
// Wine cannot restart its desktop process under a running program (the new one fails on
// the old desktop window), and its shell does not announce a new taskbar; so the test
// leaves what a restart leaves, an area without our icon, and sends the shell's broadcast.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include "core/KadoContract.h"
#include "tests/tray/KadoFixture.h"

namespace {

const UINT kTrayIconId = 128;

class KadoShellRestart : public KadoTest {
protected:
    // The area forgets the icon, as a restarted shell starts without it.
    void DropIcon() {
        NOTIFYICONDATAA data = {};
        data.cbSize = sizeof data;
        data.hWnd = m_frame;
        data.uID = kTrayIconId;
        ASSERT_TRUE(::Shell_NotifyIconA(NIM_DELETE, &data));
        ASSERT_EQ(WaitForTrayState(0), 0u);
    }
    void AnnounceTaskbar() {
        ::PostMessageA(HWND_BROADCAST, ::RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    }
};

}  // namespace

TEST_F(KadoShellRestart, TheIconComesBackWithTheCurrentState) {
    SetRegister(0x1D);
    StartKado();
    ASSERT_EQ(WaitForTrayState(147), 147u);

    // Gone, with nothing to show for it since.
    DropIcon();
    AnnounceTaskbar();
    EXPECT_EQ(WaitForTrayState(147), 147u) << "the icon did not come back";

    // Gone, and the radios switched meanwhile (Wine's shell reports the change of an icon
    // it does not have as done).
    DropIcon();
    const size_t before = Refreshes();
    SetRegister(0x1E);
    HANDLE notify = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, KADO_NOTIFY_EVENT);
    ASSERT_NE(notify, nullptr);
    ::SetEvent(notify);
    ::CloseHandle(notify);
    ASSERT_TRUE(WaitForRefreshes(before + 1));
    AnnounceTaskbar();
    EXPECT_EQ(WaitForTrayState(145), 145u) << "the icon did not come back with the new state";
    SaveScreenshot(CaptureScreen(), "kado_taskbar_created");
    ExitKado();
}

// A change of the display's scaling: the shell announces a new taskbar but keeps every icon,
// and refuses to add one it still shows. The icon must go on following the radios.
TEST_F(KadoShellRestart, ANewTaskbarThatKeptTheIconStillShowsTheNextState) {
    SetRegister(0x1F);
    StartKado();
    ASSERT_EQ(WaitForTrayState(143), 143u);
    AnnounceTaskbar();
    for (uint8_t reg : {0x1D, 0x1E}) {
        const size_t before = Refreshes();
        SetRegister(reg);
        HANDLE notify = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, KADO_NOTIFY_EVENT);
        ASSERT_NE(notify, nullptr);
        ::SetEvent(notify);
        ::CloseHandle(notify);
        ASSERT_TRUE(WaitForRefreshes(before + 1));
        const UINT icon = reg == 0x1D ? 147 : 145;
        EXPECT_EQ(WaitForTrayState(icon), icon) << "the icon froze after the new taskbar";
    }
    ExitKado();
}
