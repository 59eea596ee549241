// The radio pop-ups as a user meets them: opened with the hotkey, looked at, driven with
// the mouse and the keys, and left alone; what they write to the EC, what the tray shows
// afterwards, and how the program ends while one is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tests/skin/ScratchPlace.h"
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/Input.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "tests/tray/KadoFixture.h"
#include "tests/tray/PopupPictures.h"

namespace {

// What the help launcher traces as F1 reaches it. A 32-bit program on 64-bit Windows is
// installed in, and looks in, Program Files (x86).
#ifdef _WIN64
const char kHelpTrace[] = "OpenHelpFile: C:\\Program Files\\Vantor\\Tovani\\tvHelp.mht";
#else
const char kHelpTrace[] = "OpenHelpFile: C:\\Program Files (x86)\\Vantor\\Tovani\\tvHelp.mht";
#endif

class KadoPopup : public KadoPointerTest {
protected:
    // The cell of its strip a button shows in a picture of the whole pop-up; -1 for none.
    int ShownCell(const Pixels& shown, const ButtonLook& b) const {
        return MatchCell(Crop(shown, b.at.x, b.at.y, 75, 64), m_pictures.Strip(b.strip), 75, 2);
    }

    // Waits up to two seconds until every button shows its expected cell.
    bool ButtonsShow(HWND popup, const std::vector<ButtonLook>& buttons) const {
        return WaitUntil([&] {
            const Pixels shown = Shown(popup);
            return std::all_of(buttons.begin(), buttons.end(),
                               [&](const ButtonLook& b) { return ShownCell(shown, b) == b.cell; });
        });
    }

    // The pop-up's whole rectangle as the screen shows it.
    static Pixels Shown(HWND popup) {
        const RECT r = WindowRect(popup);
        return CaptureScreen(&r);
    }

    void ExpectLook(HWND popup, const PopupLayout& layout, const std::vector<ButtonLook>& buttons,
                    const std::vector<int>& hidden, const std::string& name) {
        // Centred, at the background's size.
        const RECT centred = CentredRect(layout.width, layout.height);
        const RECT r = WindowRect(popup);
        EXPECT_TRUE(::EqualRect(&r, &centred)) << r.left << "," << r.top << " " << r.right - r.left << "x"
                                               << r.bottom - r.top;
        // Shaped by the background's alpha channel.
        HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
        HRGN expected = m_pictures.AlphaRegion(layout.background);
        EXPECT_NE(::GetWindowRgn(popup, shape), ERROR) << "the pop-up has no shape";
        EXPECT_TRUE(::EqualRgn(shape, expected)) << "the shape is not the background's";
        const RegionFacts facts = WindowRegionFacts(popup);
        EXPECT_TRUE(::EqualRect(&facts.bounds, &layout.regionBounds));
        ::DeleteObject(shape);
        ::DeleteObject(expected);

        // Each button in its place; the others hidden.
        for (const ButtonLook& b : buttons) {
            HWND button = ::GetDlgItem(popup, b.id);
            const RECT br = WindowRect(button);
            EXPECT_TRUE(::IsWindowVisible(button)) << b.id;
            EXPECT_EQ(br.left - r.left, b.at.x) << b.id;
            EXPECT_EQ(br.top - r.top, b.at.y) << b.id;
            EXPECT_EQ(br.right - br.left, 75) << b.id;
            EXPECT_EQ(br.bottom - br.top, 64) << b.id;
        }
        for (int id : hidden) EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(popup, id))) << id;

        // In one picture of the pop-up: each button showing its strip's cell, the background
        // painted 1:1 over black where neither a button nor the caption is, and the white
        // caption line in its box. The dialog paints after it has answered, and the buttons
        // paint after it, so the look is taken once it has settled.
        const Pixels background = m_pictures.OverBlack(layout.background);
        HRGN inside = m_pictures.AlphaRegion(layout.background);
        Pixels shown;
        std::vector<int> cells;
        int differing = 0, compared = 0, caption = 0;
        // A pop-up that closes meanwhile (by itself, after a while) leaves its last picture
        // taken while it was still shown.
        auto look = [&] {
            Pixels now = Shown(popup);
            if (!::IsWindowVisible(popup) || now.width != background.width || now.height != background.height)
                return false;
            shown = std::move(now);
            differing = compared = 0;
            cells.clear();
            for (const ButtonLook& b : buttons) cells.push_back(ShownCell(shown, b));
            for (int y = 0; y < shown.height; ++y) {
                for (int x = 0; x < shown.width; ++x) {
                    const POINT p = {x, y};
                    if (::PtInRect(&layout.captionBox, p)) continue;
                    if (std::any_of(buttons.begin(), buttons.end(), [&](const ButtonLook& b) {
                            return x >= b.at.x && x < b.at.x + 75 && y >= b.at.y && y < b.at.y + 64;
                        }))
                        continue;
                    // Outside the shape the screen shows whatever lies beneath.
                    if (!::PtInRegion(inside, x, y)) continue;
                    ++compared;
                    if (!SamePixels(Crop(shown, x, y, 1, 1), Crop(background, x, y, 1, 1), 3)) ++differing;
                }
            }
            caption = CaptionPixels(shown, background, layout.captionBox);
            for (size_t i = 0; i < buttons.size(); ++i)
                if (cells[i] != buttons[i].cell) return false;
            return differing < compared / 100 && caption > 40;
        };
        WaitUntil(look, 5000, 100);
        ::DeleteObject(inside);
        ASSERT_EQ(shown.width, background.width);
        ASSERT_EQ(shown.height, background.height);
        for (size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(cells[i], buttons[i].cell) << buttons[i].id << " should show " << buttons[i].strip;
        EXPECT_LT(differing, compared / 100) << differing << " of " << compared << " background pixels differ";
        EXPECT_GT(caption, 40) << "no caption";
        std::printf("[ picture  ] %s\n", SaveScreenshot(shown, "popup_" + name).c_str());
    }

    // From now on, records at each refresh of the frame, as it happens, whether a pop-up
    // is shown at that moment.
    void WatchRefreshes() {
        const DWORD pid = m_kado->ProcessId();
        m_kado->Watch([this, pid](const std::string& trace) {
            if (trace != kRefreshTrace) return;
            std::lock_guard<std::mutex> lock(m_watchMutex);
            m_popupAtRefresh.push_back(FindPopup(pid) != nullptr);
        });
    }
    // Of each refresh recorded from the first-th on: whether a pop-up was shown.
    std::vector<bool> PopupAtRefreshes(size_t first) {
        std::lock_guard<std::mutex> lock(m_watchMutex);
        return std::vector<bool>(m_popupAtRefresh.begin() + static_cast<std::ptrdiff_t>(
                                                               std::min(first, m_popupAtRefresh.size())),
                                 m_popupAtRefresh.end());
    }
    size_t RefreshesWatched() {
        std::lock_guard<std::mutex> lock(m_watchMutex);
        return m_popupAtRefresh.size();
    }

    PopupPictures m_pictures;
    std::mutex m_watchMutex;
    std::vector<bool> m_popupAtRefresh;
};

struct LookCase {
    uint8_t reg;
    const PopupLayout* layout;
    std::vector<ButtonLook> buttons;
    std::vector<int> hidden;
    const char* name;
};

}  // namespace

TEST_F(KadoPopup, EachRadioStateShowsItsPicturesInTheShapedCentredPopup) {
    const POINT b1 = {14, 87}, b2 = {91, 87}, b3 = {168, 87}, single = {14, 44};
    const LookCase cases[] = {
        {0x1F, &kThreeButtons,
         {{1001, b1, "image/4wifiandbt.bmp", 1}, {1002, b2, "image/4wifi_off.bmp", 0}, {1003, b3, "image/4bluetooth_off.bmp", 0}},
         {}, "three_both_on"},
        {0x1D, &kThreeButtons,
         {{1001, b1, "image/4alloff.bmp", 0}, {1002, b2, "image/4wifi.bmp", 1}, {1003, b3, "image/4bluetooth_off.bmp", 0}},
         {}, "three_wlan_on"},
        {0x1E, &kThreeButtons,
         {{1001, b1, "image/4alloff.bmp", 0}, {1002, b2, "image/4wifi_off.bmp", 0}, {1003, b3, "image/4bluetooth.bmp", 1}},
         {}, "three_bt_on"},
        {0x1C, &kThreeButtons,
         {{1001, b1, "image/4wifiandbt.bmp", 1}, {1002, b2, "image/4wifi.bmp", 0}, {1003, b3, "image/4bluetooth.bmp", 0}},
         {}, "three_both_off"},
        {0x1A, &kOneButton, {{1002, single, "image/4bluetooth.bmp", 0}}, {1001, 1003}, "one_bt"},
        {0x15, &kOneButton, {{1002, single, "image/4wifi.bmp", 0}}, {1001, 1003}, "one_wlan"},
        {0x0F, &kOneButton, {{1005, single, "image/4alloff.bmp", 0}}, {}, "switchoff_both"},
        {0x05, &kOneButton, {{1005, single, "image/4wifi_off.bmp", 0}}, {}, "switchoff_wlan"},
        {0x0A, &kOneButton, {{1005, single, "image/4bluetooth_off.bmp", 0}}, {}, "switchoff_bt"},
    };
    StartKado();
    for (const LookCase& k : cases) {
        SCOPED_TRACE(k.name);
        SetRegister(k.reg);
        HWND popup = OpenPopupByHotkey();
        ASSERT_NE(popup, nullptr);
        ExpectLook(popup, *k.layout, k.buttons, k.hidden, k.name);
        // The refresh key closes either pop-up without writing anything.
        TapScanKey(SCAN_REFRESH, false);
        EXPECT_TRUE(WaitForPopupGone());
        EXPECT_EQ(Register(), k.reg);
        ASSERT_TRUE(WaitForHookAtFrame());
    }
    ExitKado();
}

// A user whose temporary folder cannot be used (a name past what the temporary-name service
// takes, or a folder where nothing can be created), with Kado started in a folder it cannot
// write (its Program Files folder, from the Start menu): the pop-ups still open whole, with
// every button bound, drawn and placed as in a normal opening.
TEST_F(KadoPopup, OpensWholeWhereNoScratchFileCanBeMade) {
    const POINT b1 = {14, 87}, b2 = {91, 87}, b3 = {168, 87}, single = {14, 44};
    LongFolder longTmp;
    for (const std::string& tmp : {longTmp.Path(), std::string(kUnwritableFolder)}) {
        SCOPED_TRACE("TMP " + tmp);
        StartKado({}, "", {{"TMP", tmp}}, kUnwritableFolder);
        SetRegister(0x1F);
        HWND popup = OpenPopupByHotkey();
        ASSERT_NE(popup, nullptr);
        ExpectLook(popup, kThreeButtons,
                   {{1001, b1, "image/4wifiandbt.bmp", 1}, {1002, b2, "image/4wifi_off.bmp", 0},
                    {1003, b3, "image/4bluetooth_off.bmp", 0}},
                   {}, "no_scratch_three");
        TapScanKey(SCAN_REFRESH, false);
        EXPECT_TRUE(WaitForPopupGone());
        ASSERT_TRUE(WaitForHookAtFrame());

        SetRegister(0x0F);
        popup = OpenPopupByHotkey();
        ASSERT_NE(popup, nullptr);
        ExpectLook(popup, kOneButton, {{1005, single, "image/4alloff.bmp", 0}}, {}, "no_scratch_switchoff");
        TapScanKey(SCAN_REFRESH, false);
        EXPECT_TRUE(WaitForPopupGone());
        ASSERT_TRUE(WaitForHookAtFrame());
        ExitKado();
    }
}

namespace {

// One thing a user does in an open pop-up.
enum Step { PRESS_ENTER, PRESS_LEFT, PRESS_RIGHT, PRESS_HOTKEY, CLICK_1001, CLICK_1002, CLICK_1003, CLICK_1005 };

struct PickCase {
    uint8_t before;
    std::vector<Step> steps;
    uint8_t after;
    // What reaches the EC from the pick on, the refresh included: each write is read back.
    std::vector<std::string> ecCalls;
    UINT trayState;
    const char* what;
};

}  // namespace

TEST_F(KadoPopup, APickWritesItsRadiosInOrderAndTheTrayFollowsBeforeThePopupGoes) {
    const PickCase cases[] = {
        {0x1C, {PRESS_ENTER}, 0x1F,
         {"R BB 1C", "W BB 1E", "R BB 1E", "R BB 1E", "W BB 1F", "R BB 1F", "R BB 1F"}, 143,
         "both off: the first button switches both on, Bluetooth first"},
        {0x1F, {CLICK_1002}, 0x1D,
         {"R BB 1F", "W BB 1D", "R BB 1D", "R BB 1D", "W BB 1D", "R BB 1D", "R BB 1D"}, 147,
         "a click on WiFi only"},
        {0x1F, {PRESS_RIGHT, PRESS_RIGHT, PRESS_ENTER}, 0x1E,
         {"R BB 1F", "W BB 1F", "R BB 1F", "R BB 1F", "W BB 1E", "R BB 1E", "R BB 1E"},
         145, "two right arrows to Bluetooth only"},
        {0x1D, {PRESS_LEFT, PRESS_ENTER}, 0x1F,
         {"R BB 1D", "W BB 1F", "R BB 1F", "R BB 1F", "W BB 1F", "R BB 1F", "R BB 1F"}, 143,
         "left from WiFi only to both"},
        {0x1E, {PRESS_HOTKEY, PRESS_ENTER}, 0x1F,
         {"R BB 1E", "W BB 1E", "R BB 1E", "R BB 1E", "W BB 1F", "R BB 1F", "R BB 1F"}, 143,
         "the hotkey moves right and wraps from the last button"},
        {0x1F, {PRESS_LEFT, PRESS_ENTER}, 0x1E,
         {"R BB 1F", "W BB 1F", "R BB 1F", "R BB 1F", "W BB 1E", "R BB 1E", "R BB 1E"}, 145,
         "left wraps from the first button to the last"},
        {0x1F, {PRESS_ENTER}, 0x1F, {}, 143, "the combination in force: nothing written, no refresh"},
        {0x1D, {CLICK_1002}, 0x1D, {}, 147, "a click on the combination in force"},
        {0x18, {CLICK_1002}, 0x1A, {"R BB 18", "W BB 1A", "R BB 1A", "R BB 1A"}, 145,
         "one radio fitted: its button switches it on, the other radio untouched"},
        {0x14, {PRESS_LEFT, PRESS_ENTER}, 0x15, {"R BB 14", "W BB 15", "R BB 15", "R BB 15"}, 147,
         "one radio fitted: the arrows stay on its button"},
        {0x15, {PRESS_ENTER}, 0x15, {}, 147, "one radio fitted and on: only closes"},
        {0x16, {PRESS_ENTER}, 0x17, {"R BB 16", "W BB 17", "R BB 17", "R BB 17"}, 147,
         "WiFi alone and off, the missing Bluetooth's on-bit set: Enter switches WiFi on"},
        {0x19, {CLICK_1002}, 0x1B, {"R BB 19", "W BB 1B", "R BB 1B", "R BB 1B"}, 145,
         "Bluetooth alone and off, the missing WiFi's on-bit set: the click switches it on"},
        {0x0F, {CLICK_1005}, 0x0F, {}, 144, "hard switch off: the button only closes"},
        {0x0F, {PRESS_ENTER}, 0x0F, {}, 144, "hard switch off: Enter only closes"},
    };
    StartKado();
    WatchRefreshes();
    for (const PickCase& k : cases) {
        SCOPED_TRACE(k.what);
        SetRegister(k.before);
        HWND popup = OpenPopupByHotkey();
        ASSERT_NE(popup, nullptr);
        const size_t calls = Log().size(), refreshes = Refreshes(), watched = RefreshesWatched();
        for (Step step : k.steps) {
            switch (step) {
                case PRESS_ENTER: TapScanKey(SCAN_ENTER, false); break;
                case PRESS_LEFT: TapScanKey(SCAN_LEFT, false); break;
                case PRESS_RIGHT: TapScanKey(SCAN_RIGHT, false); break;
                case PRESS_HOTKEY: TapScanKey(SCAN_HOTKEY, true); break;
                default: {
                    const int id = step == CLICK_1005 ? 1005 : 1001 + (step - CLICK_1001);
                    const RECT r = WindowRect(::GetDlgItem(popup, id));
                    ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                    MoveMouseTo(kRestingPointer.x, kRestingPointer.y);
                }
            }
            PumpFor(50);
        }
        ASSERT_TRUE(WaitForPopupGone());
        // The frame was sent its refresh and answered before the pop-up closed.
        EXPECT_EQ(Refreshes(), refreshes + (k.ecCalls.empty() ? 0 : 1));
        // Seen as it happened: the pop-up was still there when the frame read the radios.
        EXPECT_EQ(PopupAtRefreshes(watched), std::vector<bool>(k.ecCalls.empty() ? 0 : 1, true));
        ASSERT_TRUE(WaitForHookAtFrame());
        std::vector<std::string> log = Log();
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(std::min(calls, log.size())));
        // The refresh key that found the hook again read the register once more.
        ASSERT_FALSE(log.empty());
        log.pop_back();
        EXPECT_EQ(log, k.ecCalls);
        EXPECT_EQ(Register(), k.after);
        EXPECT_EQ(WaitForTrayState(k.trayState), k.trayState);
    }
    ExitKado();
}

namespace {

// A point on the pop-up's own surface (not a button): the caption line.
POINT OnBackground(HWND popup) {
    RECT r;
    ::GetWindowRect(popup, &r);
    return POINT{(r.left + r.right) / 2, r.bottom - 30};
}

// Keeps the pointer moving over the pop-up's surface for ms.
void HoverFor(HWND popup, DWORD ms) {
    const POINT p = OnBackground(popup);
    for (DWORD t = 0; t < ms; t += 250) {
        MoveMouseTo(p.x + static_cast<int>(t / 250 % 2) * 2, p.y);
        PumpFor(250);
    }
}

}  // namespace

TEST_F(KadoPopup, ClosesByItselfWhenLeftAloneAndStaysWhileThePointerIsOverIt) {
    StartKado();
    for (uint8_t reg : {0x1F, 0x0F}) {
        SCOPED_TRACE(reg == 0x1F ? "selection pop-up" : "switch-off pop-up");
        SetRegister(reg);
        // Untouched: open for about four seconds.
        HWND popup = OpenPopupByHotkey();
        ASSERT_NE(popup, nullptr);
        PumpFor(2500);
        EXPECT_NE(Popup(), nullptr) << "closed too early";
        EXPECT_TRUE(WaitForPopupGone(6000)) << "did not close by itself";
        ASSERT_TRUE(WaitForHookAtFrame());

        // The pointer moving over it holds it open; leaving starts the count again.
        popup = OpenPopupByHotkey();
        ASSERT_NE(popup, nullptr);
        HoverFor(popup, 6000);
        EXPECT_NE(Popup(), nullptr) << "closed under the pointer";
        MoveMouseTo(kRestingPointer.x, kRestingPointer.y);
        PumpFor(2500);
        EXPECT_NE(Popup(), nullptr) << "the count did not start again from the beginning";
        EXPECT_TRUE(WaitForPopupGone(6000)) << "did not close after the pointer left";
        ASSERT_TRUE(WaitForHookAtFrame());
        EXPECT_EQ(Register(), reg);
    }
    ExitKado();
}

// A lock takes the keyboard hook away and the unlock puts it back, as do a console
// disconnect and connect; a pop-up still open then (the pointer resting on it holds it)
// keeps its keys: the arrows move and Enter applies, as before the lock.
TEST_F(KadoPopup, APopupStillOpenWhenTheUserIsBackKeepsItsKeys) {
    const struct {
        WPARAM away, back;
        const char* what;
    } returns[] = {
        {WTS_SESSION_LOCK, WTS_SESSION_UNLOCK, "lock and unlock"},
        {WTS_CONSOLE_DISCONNECT, WTS_CONSOLE_CONNECT, "console disconnect and connect"},
    };
    StartKado();
    for (const auto& r : returns) {
        SCOPED_TRACE(r.what);
        SetRegister(0x1F);
        HWND popup = OpenPopupByHotkey();
        ASSERT_NE(popup, nullptr);
        const POINT p = OnBackground(popup);
        MoveMouseTo(p.x, p.y);
        PumpFor(200);
        EXPECT_EQ(::SendMessageA(m_frame, WM_WTSSESSION_CHANGE, r.away, 1), 1);
        EXPECT_EQ(::SendMessageA(m_frame, WM_WTSSESSION_CHANGE, r.back, 1), 1);
        ASSERT_EQ(Popup(), popup) << "the pop-up closed meanwhile";
        TapScanKey(SCAN_RIGHT, false);
        TapScanKey(SCAN_ENTER, false);
        EXPECT_TRUE(WaitForPopupGone());
        EXPECT_EQ(Register(), 0x1D) << "the arrow and Enter did not reach the pop-up";
        MoveMouseTo(kRestingPointer.x, kRestingPointer.y);
        ASSERT_TRUE(WaitForHookAtFrame());
    }
    ExitKado();
}

TEST_F(KadoPopup, MovesWithTheExtraMouseButtonHeldStillCount) {
    StartKado();
    HWND popup = OpenPopupByHotkey();
    ASSERT_NE(popup, nullptr);
    // Such moves carry 0x20 (MK_XBUTTON1) in wParam, as the Space key does: they must
    // still arm the tracking that restarts the count when the pointer leaves.
    XButton1(true);
    HoverFor(popup, 1000);
    MoveMouseTo(kRestingPointer.x, kRestingPointer.y);
    PumpFor(100);
    XButton1(false);
    EXPECT_TRUE(WaitForPopupGone(8000)) << "stays open for good after the pointer has left";
    ExitKado();
}

TEST_F(KadoPopup, OneAtATimeTheHotkeyMovesTheRefreshKeyClosesAndTheHookComesBack) {
    StartKado();
    HWND popup = OpenPopupByHotkey();
    ASSERT_NE(popup, nullptr);
    const ButtonLook first = {1001, {14, 87}, "image/4wifiandbt.bmp", 1};
    const ButtonLook second = {1002, {91, 87}, "image/4wifi_off.bmp", 1};
    ASSERT_TRUE(ButtonsShow(popup, {first}));
    // The caption as first painted, once it is.
    const Pixels background = m_pictures.OverBlack(kThreeButtons.background);
    const RECT box = kThreeButtons.captionBox;
    Pixels caption;
    ASSERT_TRUE(WaitUntil([&] {
        caption = Shown(popup);
        return CaptionPixels(caption, background, box) > 40;
    })) << "no caption";

    // "&Option" while it is open opens nothing and reads nothing.
    const size_t refreshes = Refreshes(), calls = Log().size();
    ::PostMessageA(m_frame, WM_COMMAND, 32771, 0);
    SyncWithFrame();
    EXPECT_EQ(Popup(), popup);
    EXPECT_EQ(Refreshes(), refreshes);
    EXPECT_EQ(Log().size(), calls);

    // The hotkey again: the highlight and the caption move one button to the right.
    TapScanKey(SCAN_HOTKEY, true);
    EXPECT_TRUE(ButtonsShow(popup, {{1001, first.at, first.strip, 0}, second}));
    auto captionOf = [&](const Pixels& shown) {
        return Crop(shown, box.left, box.top, box.right - box.left, box.bottom - box.top);
    };
    EXPECT_TRUE(WaitUntil([&] { return !SamePixels(captionOf(caption), captionOf(Shown(popup))); }))
        << "the caption did not change";

    // The refresh key: the frame has read the radios before the pop-up is gone.
    WatchRefreshes();
    TapScanKey(SCAN_REFRESH, false);
    ASSERT_TRUE(WaitForPopupGone());
    EXPECT_EQ(Refreshes(), refreshes + 1);
    EXPECT_EQ(PopupAtRefreshes(0), std::vector<bool>{true}) << "the refresh came after the pop-up had gone";
    EXPECT_EQ(Register(), 0x1F) << "the refresh key applied the selection";
    EXPECT_TRUE(WaitForHookAtFrame()) << "the hook did not come back to the frame";
    ExitKado();
}

TEST_F(KadoPopup, SpaceDoesNothingEscCancelsAndF1AsksForTheHelpDocument) {
    StartKado();
    HWND popup = OpenPopupByHotkey();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(::GetForegroundWindow(), popup) << "the pop-up does not have the keyboard";
    const size_t calls = Log().size();
    TapVirtualKey(VK_SPACE);
    PumpFor(300);
    EXPECT_EQ(Popup(), popup) << "Space pressed a button";

    TapVirtualKey(VK_F1);
    EXPECT_TRUE(WaitUntil([&] { return m_kado->HasTraceStartingWith(kHelpTrace); }, 2000))
        << "F1 did not reach the help launcher";

    TapVirtualKey(VK_ESCAPE);
    EXPECT_TRUE(WaitForPopupGone());
    EXPECT_EQ(Log().size(), calls) << "something reached the EC";
    EXPECT_EQ(Register(), 0x1F);
    ExitKado();
}

TEST_F(KadoPopup, TheSwitchOffPopupClosesOnSpaceAndOnTheRefreshKeysReleaseAndF1AsksForHelp) {
    SetRegister(0x0F);
    StartKado();
    WatchRefreshes();
    HWND popup = OpenPopupByHotkey();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(::GetForegroundWindow(), popup) << "the pop-up does not have the keyboard";
    const size_t calls = Log().size(), refreshes = Refreshes();
    TapVirtualKey(VK_F1);
    EXPECT_TRUE(WaitUntil([&] { return m_kado->HasTraceStartingWith(kHelpTrace); }, 2000))
        << "F1 did not reach the help launcher";
    EXPECT_EQ(Popup(), popup) << "F1 closed the pop-up";

    // Space presses its button like a click: it closes, and nothing is read or written.
    TapVirtualKey(VK_SPACE);
    // Well within the count-down that would close it anyway.
    EXPECT_TRUE(WaitForPopupGone(1500)) << "Space did not press the button";
    EXPECT_EQ(Log().size(), calls) << "something reached the EC";
    EXPECT_EQ(Refreshes(), refreshes);
    ASSERT_TRUE(WaitForHookAtFrame());

    // The refresh key's release alone (its press went elsewhere, or the hard switch was
    // turned while it was held): the frame reads the radios while the pop-up is still there.
    popup = OpenPopupByHotkey();
    ASSERT_NE(popup, nullptr);
    const size_t watched = RefreshesWatched();
    SendScanKey(SCAN_REFRESH, false, true);
    EXPECT_TRUE(WaitForPopupGone(1500)) << "the refresh key's release did not close it";
    EXPECT_EQ(PopupAtRefreshes(watched), std::vector<bool>{true});
    EXPECT_EQ(Register(), 0x0F);
    ExitKado();
}

namespace {

// A copy of Kado.exe, with its library, whose skin archive carries a selection background
// that does not decode: the selection pop-up cannot be made.
std::string KadoWithBrokenBackground(const TempDir& dir) {
    HRSRC resource = ::FindResourceA(nullptr, MAKEINTRESOURCEA(149), "TAR");
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(nullptr, resource)));
    std::string tar(bytes, ::SizeofResource(nullptr, resource));
    const size_t header = tar.find("image/W3x_map.png");
    if (header == std::string::npos || header % 512 != 0) return "";
    tar.replace(header + 512, 8, "notapng!");  // the member's first bytes: the PNG signature
    const std::string exe = dir.File("Kado.exe");
    if (!CopyFileTo(BinDir() + "\\Kado.exe", exe) || !CopyFileTo(BinDir() + "\\HWQX.dll", dir.File("HWQX.dll")))
        return "";
    HANDLE update = ::BeginUpdateResourceA(exe.c_str(), FALSE);
    const WORD language = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL);
    if (!update || !::UpdateResourceA(update, "TAR", MAKEINTRESOURCEA(149), language, &tar[0],
                                      static_cast<DWORD>(tar.size())))
        return "";
    return ::EndUpdateResourceA(update, FALSE) ? exe : "";
}

BOOL CALLBACK FindStaticText(HWND child, LPARAM param) {
    auto* found = reinterpret_cast<std::string*>(param);
    char text[128] = {};
    ::GetWindowTextA(child, text, sizeof text);
    if (std::string(text).find("Tovani") == 0) *found = text;
    return TRUE;
}

}  // namespace

TEST_F(KadoPopup, APopupThatCannotBeMadeIsReportedAndTheProgramGoesOn) {
    TempDir dir;
    const std::string exe = KadoWithBrokenBackground(dir);
    ASSERT_FALSE(exe.empty()) << "could not make the broken copy";
    StartKado({}, exe);
    TapScanKey(SCAN_HOTKEY, true);
    HWND box = WaitForPopup();
    ASSERT_NE(box, nullptr) << "nothing was shown";
    char title[64] = {};
    ::GetWindowTextA(box, title, sizeof title);
    EXPECT_STREQ(title, "Kado");
    std::string text;
    WaitUntil([&] {
        ::EnumChildWindows(box, FindStaticText, reinterpret_cast<LPARAM>(&text));
        return !text.empty();
    }, 1000);
    EXPECT_EQ(text, "Tovani Kill SW Dialog box could not be created!");
    const RECT r = WindowRect(box);
    std::printf("[ picture  ] %s\n", SaveScreenshot(CaptureScreen(&r), "popup_failed_box").c_str());
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitForPopupGone());
    EXPECT_TRUE(WaitForHookAtFrame()) << "the hook did not come back to the frame";
    ExitKado();
}

namespace {
enum CloseWay { CLOSE_RUN, EXIT_COMMAND, END_OF_SESSION };
}

TEST_F(KadoPopup, AClosingRequestWhileAPopupIsOpenEndsTheProgramCleanly) {
    for (CloseWay way : {CLOSE_RUN, EXIT_COMMAND, END_OF_SESSION}) {
        SCOPED_TRACE(way == CLOSE_RUN ? "Kado Close" : way == EXIT_COMMAND ? "E&xit" : "end of session");
        StartKado();
        ASSERT_NE(OpenPopupByHotkey(), nullptr);
        if (way == CLOSE_RUN) {
            EXPECT_EQ(Run("Kado.exe", {"Close"}).exitCode, 0u);
        } else if (way == EXIT_COMMAND) {
            ::PostMessageA(m_frame, WM_COMMAND, 57665, 0);
        } else {
            DWORD_PTR ignored;
            ::SendMessageTimeoutA(m_frame, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &ignored);
            // The pop-up has gone before the skin it draws from is released.
            EXPECT_EQ(Popup(), nullptr) << "the pop-up outlived the end of the session";
            ::PostMessageA(m_frame, WM_COMMAND, 57665, 0);
        }
        ASSERT_TRUE(m_kado->WaitForExit(5000)) << "did not end";
        EXPECT_EQ(m_kado->ExitCode(), 0u);
        EXPECT_TRUE(m_kado->Exceptions().empty());
        EXPECT_EQ(WaitForTrayState(0), 0u) << "an icon was left behind";
    }
}

TEST_F(KadoPopup, TheProgramInFrontGetsItsOwnInputBackOnceThePopupHasGone) {
    StartKado();
    // A window of this program in front, as the application the user works in.
    HWND mine = ::CreateWindowExA(0, "STATIC", "in front", WS_POPUP | WS_VISIBLE, 100, 100, 200, 80, nullptr,
                                  nullptr, nullptr, nullptr);
    ::SetForegroundWindow(mine);
    PumpFor(100);
    ASSERT_EQ(::GetForegroundWindow(), mine);
    HWND popup = OpenPopupByHotkey();
    ASSERT_NE(popup, nullptr);
    // Joined while the pop-up is open: this thread sees the pop-up as its active window.
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(::GetCurrentThreadId(), &info);
    EXPECT_EQ(info.hwndActive, popup) << "the tray program did not take the keyboard from this one";
    TapVirtualKey(VK_ESCAPE);
    ASSERT_TRUE(WaitForPopupGone());
    ASSERT_TRUE(WaitForHookAtFrame());
    // Parted again: there is no attachment left to undo.
    const DWORD kadoThread = ::GetWindowThreadProcessId(m_frame, nullptr);
    EXPECT_FALSE(::AttachThreadInput(::GetCurrentThreadId(), kadoThread, FALSE))
        << "this program's input is still joined to the tray program's";
    ::DestroyWindow(mine);
    ExitKado();
}
