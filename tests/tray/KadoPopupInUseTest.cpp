// The radio pop-ups in real use: the pointer comes and goes by any path, and the user
// works in another program while a pop-up is open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/Input.h"
#include "tests/support/WaitUntil.h"
#include "tests/tray/KadoFixture.h"
#include "tests/tray/KeyWitnessRun.h"

namespace {

class KadoPopupInUse : public KadoPointerTest {
protected:
    // Keeps the pointer moving by a pixel or two around p for ms.
    static void WiggleAt(POINT p, DWORD ms) {
        for (DWORD t = 0; t < ms; t += 250) {
            MoveMouseTo(p.x + static_cast<int>(t / 250 % 2) * 2, p.y);
            PumpFor(250);
        }
    }
};

// How the pointer reaches the pop-up's button: it rests where the pop-up opens (the middle
// of the screen, on the button), or it jumps there from afar. Neither crosses the background.
enum Arrival { RESTING_WHERE_IT_OPENS, JUMPING_ONTO_THE_BUTTON };

}  // namespace

TEST_F(KadoPopupInUse, APopupClosesOnceThePointerHasLeftItHoweverItCameIn) {
    const struct {
        uint8_t reg;
        int button;
        const char* popup;
    } popups[] = {{0x1F, 1002, "selection pop-up"}, {0x0F, 1005, "switch-off pop-up"}};
    StartKado();
    for (const auto& p : popups) {
        for (Arrival arrival : {RESTING_WHERE_IT_OPENS, JUMPING_ONTO_THE_BUTTON}) {
            SCOPED_TRACE(testing::Message() << p.popup << (arrival == RESTING_WHERE_IT_OPENS
                                                               ? ", the pointer resting where it opens"
                                                               : ", the pointer jumping onto its button"));
            SetRegister(p.reg);
            const POINT middle = {::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2};
            if (arrival == RESTING_WHERE_IT_OPENS) MoveMouseTo(middle.x, middle.y);
            HWND popup = OpenPopupByHotkey();
            ASSERT_NE(popup, nullptr);
            const POINT button = CentreOf(::GetDlgItem(popup, p.button));
            if (arrival == RESTING_WHERE_IT_OPENS) {
                RECT r = {};
                ::GetWindowRect(::GetDlgItem(popup, p.button), &r);
                ASSERT_TRUE(::PtInRect(&r, middle)) << "the pop-up did not open under the pointer";
            }
            // A pointer kept over the button holds the pop-up open beyond the count.
            WiggleAt(button, 5000);
            ASSERT_EQ(Popup(), popup) << "closed under the pointer";

            MoveMouseTo(kRestingPointer.x, kRestingPointer.y);
            const DWORD left = ::GetTickCount();
            PumpFor(2000);
            EXPECT_EQ(Popup(), popup) << "the count did not start from the full time";
            EXPECT_TRUE(WaitForPopupGone(6000)) << "still open 8 s after the pointer left";
            std::printf("[ measured ] closed %lu ms after the pointer left\n", ::GetTickCount() - left);
            ASSERT_TRUE(WaitForHookAtFrame());
            EXPECT_EQ(Register(), p.reg);
        }
    }
    ExitKado();
}

TEST_F(KadoPopupInUse, KeysTypedIntoTheProgramInFrontAreThatProgramsAlone) {
    StartKado();
    SetRegister(0x1C);
    HWND popup = OpenPopupByHotkey();
    ASSERT_NE(popup, nullptr);
    // The pointer over the pop-up holds it open while the user works elsewhere.
    const POINT onPopup = CentreOf(popup);
    WiggleAt({onPopup.x, onPopup.y + 80}, 500);

    // Another program comes to the front and takes the keyboard.
    std::unique_ptr<RunningProcess> witness = StartKeyWitness();
    ASSERT_NE(witness, nullptr) << "the witness did not start";
    HWND window = ::FindWindowA("KeyWitness", nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == window; }, 2000))
        << "the witness did not come to the front";

    // Enter and the arrows there are not picks in the pop-up behind.
    const size_t calls = Log().size(), refreshes = Refreshes();
    for (WORD scan : {SCAN_ENTER, SCAN_RIGHT, SCAN_LEFT, SCAN_ENTER}) TapScanKey(scan, false);
    PumpFor(1000);
    EXPECT_EQ(Popup(), popup) << "the pop-up took a key typed into the witness";
    EXPECT_EQ(Log().size(), calls) << "a key typed into the witness reached the EC";
    EXPECT_EQ(Register(), 0x1C);
    EXPECT_EQ(Refreshes(), refreshes);

    // The hotkey brings the pop-up back and moves its selection; Enter then picks there.
    TapScanKey(SCAN_HOTKEY, true);
    EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == popup; }, 2000))
        << "the hotkey did not bring the pop-up to the front";
    TapScanKey(SCAN_ENTER, false);
    EXPECT_TRUE(WaitForPopupGone());
    EXPECT_EQ(Register(), 0x1D) << "not the WiFi-only pick the hotkey moved to";
    ASSERT_TRUE(WaitForHookAtFrame());

    ::PostMessageA(window, WM_CLOSE, 0, 0);
    const ProcessResult seen = witness->Wait();
    EXPECT_FALSE(seen.timedOut);
    // Every key typed while it was in front reached the witness's window as typed.
    const std::string typed = "msg 1C 0 0\nmsg 1C 0 1\nmsg 4D 0 0\nmsg 4D 0 1\n"
                              "msg 4B 0 0\nmsg 4B 0 1\nmsg 1C 0 0\nmsg 1C 0 1\n";
    std::string messages;
    for (const std::string& line : SplitLines(seen.out))
        if (line.compare(0, 4, "msg ") == 0) messages += line + "\n";
    EXPECT_EQ(messages.compare(0, typed.size(), typed), 0) << messages;
    ExitKado();
}

TEST_F(KadoPopupInUse, TheRefreshKeyStillClosesAPopupBehindAnotherProgram) {
    StartKado();
    HWND mine = ::CreateWindowExA(0, "STATIC", "in front", WS_POPUP | WS_VISIBLE, 100, 100, 200, 80, nullptr,
                                  nullptr, nullptr, nullptr);
    HWND popup = OpenPopupByHotkey();
    ASSERT_NE(popup, nullptr);
    ::SetForegroundWindow(mine);
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == mine; }, 2000));
    const size_t refreshes = Refreshes();
    TapScanKey(SCAN_REFRESH, false);
    EXPECT_TRUE(WaitForPopupGone());
    EXPECT_EQ(Refreshes(), refreshes + 1);
    EXPECT_EQ(Register(), 0x1F);
    ::DestroyWindow(mine);
    ExitKado();
}
