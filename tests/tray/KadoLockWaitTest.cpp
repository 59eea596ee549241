// A pick in the radio pop-up while another program holds the radio cycle lock: the switch
// waits for it on the user-interface thread, which still answers the keyboard hook and
// what is sent to it meanwhile.
#include <gtest/gtest.h>

#include "core/KadoContract.h"
#include "tests/support/Input.h"
#include "tests/tray/KadoFixture.h"

namespace {

const WORD SCAN_F13 = 0x64;
const char kLockNotTaken[] = "SystemController: radio cycle lock not taken: held by another program";

}  // namespace

TEST_F(KadoTest, AWaitingSwitchStillAnswersKeysAndMessages) {
    SetRegister(0x1C);
    StartKado();
    HANDLE lock = ::CreateMutexA(nullptr, TRUE, RADIO_CYCLE_LOCK_NAME);
    ASSERT_NE(lock, nullptr);
    HWND popup = OpenPopupByHotkey();
    ASSERT_NE(popup, nullptr);
    TapScanKey(SCAN_ENTER, false);
    PumpFor(300);  // the pick is applied and waits for the lock

    // A key through the hook and a message to the frame, each answered before the switch
    // has given up waiting (which an unanswering thread would only do at the end of the
    // lock's bound).
    TapScanKey(SCAN_F13, false);
    EXPECT_EQ(m_kado->Count(kLockNotTaken), 0u) << "the key waited for the switch";
    DWORD_PTR ignored;
    EXPECT_TRUE(::SendMessageTimeoutA(m_frame, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored));
    EXPECT_EQ(m_kado->Count(kLockNotTaken), 0u) << "the message waited for the switch";
    EXPECT_TRUE(::IsWindowVisible(popup)) << "the switch did not wait for the lock";

    ::ReleaseMutex(lock);
    ::CloseHandle(lock);
    ASSERT_TRUE(WaitForPopupGone());
    EXPECT_EQ(Register(), 0x1F);
    ASSERT_TRUE(WaitForHookAtFrame());
    ExitKado();
}
