// The keyboard hook as a user meets it: the refresh key, the driver-notify key and the
// radio dialog key, through SendInput; keys reach every other program unchanged; and
// every way to ask for the radio dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/KadoContract.h"
#include "tests/support/Input.h"
#include "tests/support/WaitUntil.h"
#include "tests/tray/KadoFixture.h"
#include "tests/tray/KeyWitnessRun.h"

namespace {

const char kNoDevice[] = "No Wireless or Bluetooth Device Exist!!";

struct Key {
    WORD scan;
    bool extended;
};

class KadoKeys : public KadoTest {
protected:
    // A refresh-key press the tray program answers with one refresh: once it has, every
    // key injected before has been handled too, since the hook posts in input order.
    void Settle(size_t refreshesBefore) {
        TapScanKey(0x71, false);
        ASSERT_TRUE(WaitForRefreshes(refreshesBefore + 1)) << "the hook does not reach the frame";
        PumpFor(100);
    }
    // Closes the pop-up without a key (keys would reach the other programs too).
    void CancelPopup(HWND popup) {
        ::PostMessageA(popup, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitForPopupGone());
    }
    static SIZE SizeOf(HWND hWnd) {
        RECT r = {};
        ::GetWindowRect(hWnd, &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }
};

}  // namespace

TEST_F(KadoKeys, OnlyPressesOfTheThreeKeysAct) {
    StartKado();
    struct Case {
        Key key;
        bool release;
        size_t refreshes, ecCalls;
        bool popup;
        const char* what;
    } cases[] = {
        {{0x71, false}, false, 1, 1, false, "refresh key"},
        {{0x71, true}, false, 1, 1, false, "refresh key with the E0 prefix"},
        {{0x71, false}, true, 0, 0, false, "refresh key released"},
        {{0x71, true}, true, 0, 0, false, "refresh key with the prefix released"},
        // The launcher reads the state, then the pop-up reads it for itself.
        {{0x04, true}, false, 1, 2, true, "dialog key"},
        {{0x04, true}, true, 0, 0, false, "dialog key released"},
        {{0x04, false}, false, 0, 0, false, "dialog key without the prefix"},
        {{0x62, true}, false, 0, 0, false, "driver-notify key: no device, nothing sent"},
        {{0x62, false}, false, 0, 0, false, "driver-notify key without the prefix"},
        {{0x1E, false}, false, 0, 0, false, "an ordinary key"},
    };
    for (const Case& k : cases) {
        size_t refreshes = Refreshes(), ecCalls = Log().size();
        SendScanKey(k.key.scan, k.key.extended, k.release);
        if (k.popup) {
            HWND popup = WaitForPopup();
            EXPECT_NE(popup, nullptr) << k.what;
            if (popup) CancelPopup(popup);
            ASSERT_TRUE(WaitForHookAtFrame());
        } else {
            // The settle key goes once the case's own refresh is done: a key that reaches a
            // loaded Wine while Kado is still busy with the last one can miss the hook.
            if (k.refreshes) {
                EXPECT_TRUE(WaitForRefreshes(refreshes + k.refreshes)) << k.what << " was not acted on";
            }
            Settle(refreshes + k.refreshes);
            EXPECT_EQ(Popup(), nullptr) << k.what;
        }
        EXPECT_EQ(Refreshes(), refreshes + k.refreshes + 1) << k.what;
        // Each refresh is one read of the register; nothing else reaches the EC.
        EXPECT_EQ(Log().size(), ecCalls + k.ecCalls + 1) << k.what;
    }
    EXPECT_FALSE(m_kado->Exited());
    ExitKado();
}

TEST_F(KadoKeys, EveryKeyStillReachesTheOtherPrograms) {
    const Key keys[] = {{0x71, false}, {0x71, true}, {0x62, true}, {0x62, false},
                        {0x04, false}, {0x1E, false}, {0x04, true}};
    // What a second program sees of the keys, with or without the tray program running.
    auto witness = [&](bool withKado) -> std::string {
        std::unique_ptr<RunningProcess> seen = StartKeyWitness();
        EXPECT_NE(seen, nullptr) << "the witness did not start";
        if (!seen) return std::string();
        size_t refreshes = 0;
        if (withKado) {
            // Started after the witness, so its hook runs first: a key it swallowed
            // would never reach the witness.
            StartKado();
            refreshes = Refreshes();
        }
        HWND window = ::FindWindowA("KeyWitness", nullptr);
        WaitUntil([&] { return ::GetForegroundWindow() == window; }, 1000);
        EXPECT_EQ(::GetForegroundWindow(), window) << "the witness does not have the keyboard";
        for (const Key& k : keys) TapScanKey(k.scan, k.extended);
        if (withKado) {
            // Both refresh keys and the dialog key's read of the state.
            EXPECT_TRUE(WaitForRefreshes(refreshes + 3));
            // The pop-up took the keyboard: it goes, and the witness gets it back. Under
            // Wine a thread whose input was joined to another's and parted again is not
            // made foreground by a click (it becomes active, the desktop has no foreground
            // window), so the foreground is handed to it here.
            HWND popup = WaitForPopup();
            EXPECT_NE(popup, nullptr);
            if (popup) CancelPopup(popup);
            SyncWithFrame();  // the launcher has finished: the witness's input is its own again
            // The pop-up's end reaches the display server after the frame has answered, and
            // its focus events may take the foreground again a moment later: between F12's
            // press and its release, when the release then went elsewhere. So the witness
            // must keep the foreground for a while before F12 goes.
            const auto keeps = [&] {
                ::SetForegroundWindow(window);
                return WaitUntil([&] { return ::GetForegroundWindow() == window; }, 1000) &&
                       !WaitUntil([&] { return ::GetForegroundWindow() != window; }, 300);
            };
            for (int tries = 0; tries < 5 && !keeps(); ++tries) {
            }
            EXPECT_EQ(::GetForegroundWindow(), window) << "the witness did not get the keyboard back";
        }
        TapScanKey(0x58, false);  // F12 ends the witness
        ProcessResult r = seen->Wait();
        EXPECT_FALSE(r.timedOut);
        if (withKado) ExitKado();
        std::string text;
        for (const std::string& line : SplitLines(r.out)) {
            // The dialog key's release may reach the pop-up its press opened, or not yet.
            if (line != "msg 04 1 1") text += line + "\n";
        }
        return text;
    };
    std::string alone = witness(false);
    std::string beside = witness(true);
    // Every press and release reached the witness's hook ...
    EXPECT_NE(alone.find("hook 71 00\nhook 71 80\nhook 71 01\nhook 71 81\n"), std::string::npos) << alone;
    EXPECT_NE(alone.find("hook 04 01\nhook 04 81\nhook 58 00\nhook 58 80\n"), std::string::npos) << alone;
    // ... and the tray program changed nothing that a program sees.
    EXPECT_EQ(beside, alone);
}

TEST_F(KadoKeys, EveryWayToTheRadioDialogReadsTheStateAndGivesTheHookBack) {
    // The pop-up that fits the state, by its size: the selection or the switch-off one.
    struct Case {
        uint8_t reg;
        LONG popupWidth;  // 0: no pop-up, only the trace
    } states[] = {{0x1F, 257}, {0x0F, 104}, {0x13, 0}, {0x0C, 104}, {0x15, 104}};
    enum Way { HOTKEY, OPTION_COMMAND, DOUBLE_CLICK_CALLBACK };
    StartKado();
    for (const Case& state : states) {
        for (Way way : {HOTKEY, OPTION_COMMAND, DOUBLE_CLICK_CALLBACK}) {
            SCOPED_TRACE(testing::Message() << "register " << int(state.reg) << ", way " << way);
            SetRegister(state.reg);
            size_t refreshes = Refreshes(), noDevice = m_kado->Count(kNoDevice);
            if (way == HOTKEY) TapScanKey(0x04, true);
            if (way == OPTION_COMMAND) ::PostMessageA(m_frame, WM_COMMAND, 32771, 0);
            if (way == DOUBLE_CLICK_CALLBACK) ::PostMessageA(m_frame, 0x04C4, 128, WM_LBUTTONDBLCLK);
            if (state.popupWidth) {
                HWND popup = WaitForPopup();
                ASSERT_NE(popup, nullptr);
                EXPECT_EQ(SizeOf(popup).cx, state.popupWidth);
                CancelPopup(popup);
            } else {
                EXPECT_TRUE(m_kado->WaitForCount(kNoDevice, noDevice + 1, 5000));
                EXPECT_EQ(Popup(), nullptr);
            }
            // The state was read afresh, and the hook points at the frame again.
            EXPECT_EQ(Refreshes(), refreshes + 1);
            ASSERT_TRUE(WaitForHookAtFrame());
        }
    }
    // Events on the icon that are not a double click open nothing.
    for (LPARAM event : {WM_LBUTTONUP, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MOUSEMOVE})
        ::SendMessageA(m_frame, 0x04C4, 128, event);
    ::SendMessageA(m_frame, 0x04C4, 129, WM_LBUTTONDBLCLK);
    PumpFor(300);
    EXPECT_EQ(Popup(), nullptr);
    ExitKado();
}

TEST_F(KadoKeys, DoubleClickOnTheIconOpensThePopup) {
    StartKado();
    RECT icon;
    ASSERT_EQ(WaitForTrayState(143), 143u);
    ASSERT_EQ(ShownTrayState(&icon), 143u);
    DoubleClickAt((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
    HWND popup = WaitForPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(SizeOf(popup).cx, 257);
    CancelPopup(popup);
    ExitKado();
}

TEST_F(KadoKeys, AKeySemaphoreThatCannotBeMadeIsTraced) {
    // Another object holds the name, so the semaphore cannot be created under it.
    HANDLE squatter = ::CreateMutexA(nullptr, FALSE, KADO_KEY_SEMAPHORE);
    ASSERT_NE(squatter, nullptr);
    StartKado();
    const std::vector<std::string> traces = m_kado->Traces();
    const std::string expected = "CMainFrame: the key semaphore \"QIRA_Semaphore\" cannot be created: "
                                 "every hotkey is dropped (error ";
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                            [&](const std::string& t) { return t.compare(0, expected.size(), expected) == 0; }),
              1);
    ExitKado();
    ::CloseHandle(squatter);
}
