// The tray icon for real, in the test prefix's virtual desktop: the shell shows each
// state's picture in the notification area, changes it and removes it, and the icon's
// right-button release opens the menu. Screenshots are kept for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/Input.h"
#include "tests/support/Screenshot.h"
#include "tray/CTrayIcon.h"
#include "tray/KadoMessages.h"

namespace {

// The frame's part: a hidden window that hands the icon's callbacks to the tray icon.
class TrayHost : public CWnd {
public:
    explicit TrayHost(CTrayIcon& tray) : m_tray(tray) {
        CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    }
    ~TrayHost() override { DestroyWindow(); }
    LRESULT OnTrayNotify(WPARAM id, LPARAM event) { return m_tray.HandleNotification(id, event); }

private:
    CTrayIcon& m_tray;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TrayHost, CWnd)
    ON_MESSAGE(WM_TRAY_NOTIFY, OnTrayNotify)
END_MESSAGE_MAP()

const int kIcon = 16;

// The desktop's taskbar comes up with the first icon in the notification area.
RECT TaskbarRect() {
    RECT r = {};
    for (int i = 0; i < 50 && r.bottom - r.top <= kIcon; ++i) {
        ::GetWindowRect(::FindWindowA("Shell_TrayWnd", nullptr), &r);
        if (r.bottom - r.top <= kIcon) PumpFor(100);
    }
    return r;
}

int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d += abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return d;
}

// The notification area's icon: the right-most block of the taskbar that differs from
// the taskbar's own colour (its bottom-right pixel). Empty pixels when there is none.
Pixels FindTrayIcon(const Pixels& bar, RECT* where = nullptr) {
    uint32_t background = bar.At(bar.width - 1, bar.height - 1);
    for (int x = bar.width - 1; x >= kIcon; --x) {
        for (int y = 0; y < bar.height; ++y) {
            if (Distance(bar.At(x, y), background) < 48) continue;
            // x is the icon's right edge; its box is centred in the bar's height.
            Pixels icon;
            icon.width = icon.height = kIcon;
            int left = x - kIcon + 1, top = (bar.height - kIcon) / 2;
            for (int j = 0; j < kIcon; ++j)
                for (int i = 0; i < kIcon; ++i) icon.argb.push_back(bar.At(left + i, top + j));
            if (where) *where = RECT{left, top, left + kIcon, top + kIcon};
            return icon;
        }
    }
    return Pixels();
}

long Difference(const Pixels& a, const Pixels& b) {
    long d = 0;
    for (size_t i = 0; i < a.argb.size(); ++i) d += Distance(a.argb[i], b.argb[i]);
    return d;
}

}  // namespace

TEST(TrayIconShell, EachStateShowsItsOwnPictureAndRemovalClearsIt) {
    CTrayIcon tray(128);
    TrayHost host(tray);
    tray.SetCallbackTarget(&host, WM_TRAY_NOTIFY);
    RECT barRect = {};
    for (UINT state = 143; state <= 148; ++state) {
        ASSERT_TRUE(tray.ShowState(state));
        PumpFor(400);
        if (state == 143) barRect = TaskbarRect();
        ASSERT_GT(barRect.bottom - barRect.top, kIcon) << "no taskbar: not in the virtual desktop";
        Pixels bar = CaptureScreen(&barRect);
        Pixels shown = FindTrayIcon(bar);
        ASSERT_EQ(shown.width, kIcon) << "no icon in the notification area for " << state;
        SaveScreenshot(shown, "tray_icon_" + std::to_string(state));
        if (state == 143) SaveScreenshot(CaptureScreen(), "tray_desktop_143");
        // The picture on screen is nearer to its own state icon than to any other.
        uint32_t background = bar.At(bar.width - 1, bar.height - 1);
        UINT nearest = 0;
        long best = 0;
        for (UINT other = 143; other <= 148; ++other) {
            long d = Difference(shown, RenderIcon(::GetModuleHandleA(nullptr), other, kIcon, background));
            if (nearest == 0 || d < best) nearest = other, best = d;
        }
        EXPECT_EQ(nearest, state);
    }
    ASSERT_TRUE(tray.ShowState(0));
    PumpFor(400);
    EXPECT_EQ(FindTrayIcon(CaptureScreen(&barRect)).width, 0) << "the icon is still shown";
}

TEST(TrayIconShell, RightClickOnTheIconOpensTheMenu) {
    CTrayIcon tray(128);
    TrayHost host(tray);
    tray.SetCallbackTarget(&host, WM_TRAY_NOTIFY);
    ASSERT_TRUE(tray.ShowState(147));
    PumpFor(400);
    RECT barRect = TaskbarRect(), icon;
    ASSERT_EQ(FindTrayIcon(CaptureScreen(&barRect), &icon).width, kIcon);

    static int s_items;
    static bool s_shown;
    s_items = -1;
    s_shown = false;
    // The menu runs its own loop inside the callback; a timer looks at it and closes it.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        HWND menu = ::FindWindowA("#32768", nullptr);
        if (menu && ::IsWindowVisible(menu)) {
            s_shown = true;
            s_items = ::GetMenuItemCount(reinterpret_cast<HMENU>(::SendMessageA(menu, MN_GETHMENU, 0, 0)));
            SaveScreenshot(CaptureScreen(), "tray_menu_open");
        }
        ::EndMenu();
    });
    ClickAt(barRect.left + (icon.left + icon.right) / 2, barRect.top + (icon.top + icon.bottom) / 2, true);
    PumpFor(1500);
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(s_shown) << "no menu after a right click on the icon";
    EXPECT_EQ(s_items, 4);
}
