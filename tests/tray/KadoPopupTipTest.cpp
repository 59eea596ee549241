// The pop-ups' tips as a user meets them: the pointer rests on a button, and the tip window
// that shows says that button's text, on as many lines as the layout gives it.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/Input.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WaitForPicture.h"
#include "tests/support/WaitUntil.h"
#include "tests/tray/KadoFixture.h"
#include "ui/res/resource.h"

namespace {

// The tip window process pid shows, or null.
HWND ShownTip(DWORD pid) { return FindTopLevel(pid, TOOLTIPS_CLASSA, true); }

std::wstring TextOf(HWND hWnd) {
    wchar_t text[256] = {};
    DWORD_PTR ignored;
    ::SendMessageTimeoutW(hWnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000, &ignored);
    return text;
}

std::wstring StringResource(UINT id) {
    const wchar_t* text = nullptr;
    const int n = ::LoadStringW(::GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    return std::wstring(text, static_cast<size_t>(n > 0 ? n : 0));
}

// The lines of text a picture of a tip window shows: bands of rows with dark pixels,
// inside its border.
int ShownLines(const Pixels& shown) {
    int lines = 0;
    bool inLine = false;
    for (int y = 2; y < shown.height - 2; ++y) {
        bool ink = false;
        for (int x = 2; x < shown.width - 2 && !ink; ++x) {
            const uint32_t p = shown.At(x, y);
            ink = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 0x60;
        }
        if (ink && !inLine) ++lines;
        inLine = ink;
    }
    return lines;
}

struct Tip {
    int button;
    UINT text;
    int lines;
};

struct TipCase {
    uint8_t reg;
    std::vector<Tip> tips;
    const char* what;
};

}  // namespace

class KadoPopupTips : public KadoTest {};

TEST_F(KadoPopupTips, EachButtonShowsItsOwnTipOnTheLinesOfItsLayout) {
    const TipCase cases[] = {
        {0x1F, {{1001, IDS_HINT_BOTH_ON, 2}, {1002, IDS_HINT_WLAN_ON, 2}, {1003, IDS_HINT_BT_ON, 2}},
         "three buttons: two lines each"},
        {0x15, {{1002, IDS_HINT_WLAN_ON, 1}}, "WiFi alone: one line"},
        {0x1A, {{1002, IDS_HINT_BT_ON, 1}}, "Bluetooth alone: one line"},
        {0x0F, {{1005, IDS_HINT_ALL_OFF, 2}}, "hard switch off: two lines"},
    };
    StartKado();
    for (const TipCase& k : cases) {
        SCOPED_TRACE(k.what);
        SetRegister(k.reg);
        MoveMouseTo(kRestingPointer.x, kRestingPointer.y);
        HWND popup = OpenPopupByHotkey();
        ASSERT_NE(popup, nullptr);
        for (const Tip& t : k.tips) {
            RECT button = {};
            ::GetWindowRect(::GetDlgItem(popup, t.button), &button);
            std::wstring expected = StringResource(t.text);
            ASSERT_FALSE(expected.empty());
            // What a single line shows of the two.
            if (t.lines == 1) std::replace(expected.begin(), expected.end(), L'\n', L' ');
            // The pointer comes to rest on the button; the tip follows a moment later.
            HWND tip = nullptr;
            const bool shown = WaitUntil([&] {
                MoveMouseTo((button.left + button.right) / 2, (button.top + button.bottom) / 2 + 1);
                tip = ShownTip(m_kado->ProcessId());
                return tip && TextOf(tip) == expected;
            }, 5000, 250);
            ASSERT_TRUE(shown) << t.button << " shows no tip of its own";
            // The tip has its text before it has painted it: its lines are read from the
            // screen until they are there, or plainly never will be.
            const Pixels seen = WaitForPicture(tip, [&](const Pixels& p) { return ShownLines(p) == t.lines; },
                                               10000, 100);
            EXPECT_EQ(ShownLines(seen), t.lines) << t.button;
            std::printf("[ picture  ] %s\n",
                        SaveScreenshot(seen, "popup_tip_" + std::to_string(k.reg) + "_" + std::to_string(t.button))
                            .c_str());
        }
        MoveMouseTo(kRestingPointer.x, kRestingPointer.y);
        TapScanKey(SCAN_REFRESH, false);
        EXPECT_TRUE(WaitForPopupGone());
        ASSERT_TRUE(WaitForHookAtFrame());
    }
    ExitKado();
}
