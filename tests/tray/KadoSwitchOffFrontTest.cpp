// The switch-off pop-up opened by the hotkey while the user works in another program: it
// comes to the front, so its keys are its own. Windows does not activate a window of a
// process that had no input of its own; Kado takes the foreground for it as it does for
// the selection pop-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/Input.h"
#include "tests/support/WaitUntil.h"
#include "tests/tray/KadoFixture.h"
#include "tests/tray/KeyWitnessRun.h"

TEST_F(KadoPointerTest, TheSwitchOffPopupOpenedByTheHotkeyTakesEscFromTheProgramInFront) {
    SetRegister(0x0F);  // both radios fitted, hard switch off
    StartKado();
    std::unique_ptr<RunningProcess> witness = StartKeyWitness();
    ASSERT_NE(witness, nullptr) << "the witness did not start";
    HWND window = ::FindWindowA("KeyWitness", nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == window; }, 2000))
        << "the witness did not come to the front";

    HWND popup = OpenPopupByHotkey();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == popup; }, 2000))
        << "the switch-off pop-up opened behind the program in front";
    TapVirtualKey(VK_ESCAPE);
    EXPECT_TRUE(WaitForPopupGone(3000)) << "Esc did not close the pop-up";
    EXPECT_EQ(Register(), 0x0F);
    ASSERT_TRUE(WaitForHookAtFrame());

    ::PostMessageA(window, WM_CLOSE, 0, 0);
    const ProcessResult seen = witness->Wait();
    EXPECT_FALSE(seen.timedOut);
    // The release may follow the foreground back to the witness once the pop-up has gone;
    // the press is the pop-up's.
    for (const std::string& line : SplitLines(seen.out))
        EXPECT_NE(line, "msg 01 0 0") << "Esc reached the program in front";
    ExitKado();
}
