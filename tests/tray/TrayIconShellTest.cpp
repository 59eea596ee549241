// The tray icon for real, in the test prefix's virtual desktop: the shell shows each
// state's picture in the notification area, changes it and removes it, and the icon's
// right-button release opens the menu. Screenshots are kept for a person to look at.
#include <gtest/gtest.h>

#include "tests/support/Input.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TrayArea.h"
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

}  // namespace

TEST(TrayIconShell, EachStateShowsItsOwnPictureAndRemovalClearsIt) {
    CTrayIcon tray(128);
    TrayHost host(tray);
    tray.SetCallbackTarget(&host, WM_TRAY_NOTIFY);
    for (UINT state = 143; state <= 148; ++state) {
        ASSERT_TRUE(tray.ShowState(state));
        PumpFor(400);
        Pixels shown;
        // The picture on screen is nearer to its own state icon than to any other.
        EXPECT_EQ(ShownTrayState(nullptr, &shown), state);
        SaveScreenshot(shown, "tray_icon_" + std::to_string(state));
        if (state == 143) SaveScreenshot(CaptureScreen(), "tray_desktop_143");
    }
    ASSERT_TRUE(tray.ShowState(0));
    PumpFor(400);
    EXPECT_EQ(ShownTrayState(), 0u) << "the icon is still shown";
}

TEST(TrayIconShell, RightClickOnTheIconOpensTheMenu) {
    CTrayIcon tray(128);
    TrayHost host(tray);
    tray.SetCallbackTarget(&host, WM_TRAY_NOTIFY);
    ASSERT_TRUE(tray.ShowState(147));
    PumpFor(400);
    RECT icon;
    ASSERT_EQ(ShownTrayState(&icon), 147u);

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
    ClickAt((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2, true);
    PumpFor(1500);
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(s_shown) << "no menu after a right click on the icon";
    EXPECT_EQ(s_items, 4);
}
