// The tray icon for real, in the test prefix's virtual desktop: the shell shows each
// state's picture in the notification area, changes it and removes it, and the icon's
// right-button release opens the menu. Screenshots are kept for a person to look at.
#include <gtest/gtest.h>

#include "core/KadoContract.h"
#include "tests/support/Input.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TrayArea.h"
#include "tests/support/WaitUntil.h"
#include "tray/CTrayIcon.h"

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
        // The picture on screen matches its own state icon and no other.
        EXPECT_EQ(WaitForTrayState(state), state);
        Pixels shown;
        ShownTrayState(nullptr, &shown);
        SaveScreenshot(shown, "tray_icon_" + std::to_string(state));
        if (state == 143) SaveScreenshot(CaptureScreen(), "tray_desktop_143");
    }
    ASSERT_TRUE(tray.ShowState(0));
    EXPECT_EQ(WaitForTrayState(0), 0u) << "the icon is still shown";
}

// The reader of the notification area must not take just any icon for a state.
TEST(TrayIconShell, AnIconThatIsNoStateIsReadAsNone) {
    HWND owner = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    NOTIFYICONDATAA nid = {};
    nid.cbSize = sizeof nid;
    nid.hWnd = owner;
    nid.uID = 7;
    nid.uFlags = NIF_ICON;
    const HMODULE self = ::GetModuleHandleA(nullptr);
    nid.hIcon = ::LoadIconA(self, MAKEINTRESOURCEA(143));
    ASSERT_TRUE(::Shell_NotifyIconA(NIM_ADD, &nid));
    // A system icon, and the program's own main icon, which is no state either; each after
    // a state icon, so that the shell is seen to have changed the picture.
    const HICON foreign[] = {::LoadIconA(nullptr, IDI_WARNING), ::LoadIconA(self, MAKEINTRESOURCEA(128))};
    for (HICON icon : foreign) {
        nid.hIcon = ::LoadIconA(self, MAKEINTRESOURCEA(145));
        ASSERT_TRUE(::Shell_NotifyIconA(NIM_MODIFY, &nid));
        ASSERT_EQ(WaitForTrayState(145), 145u);
        ASSERT_NE(icon, nullptr);
        nid.hIcon = icon;
        ASSERT_TRUE(::Shell_NotifyIconA(NIM_MODIFY, &nid));
        EXPECT_EQ(WaitForTrayState(TRAY_ICON_UNKNOWN), static_cast<UINT>(TRAY_ICON_UNKNOWN));
    }
    ::Shell_NotifyIconA(NIM_DELETE, &nid);
    ::DestroyWindow(owner);
    EXPECT_EQ(WaitForTrayState(0), 0u);
}

// The menu runs its own loop inside the callback; a timer there looks for it and, once it
// is up, counts its items and closes it. A named CALLBACK: a lambda converts only to the
// default convention, which on i686 is not the timer's.
static int s_items;
static bool s_shown;
static void CALLBACK CountAndCloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
    HWND menu = ::FindWindowA("#32768", nullptr);
    if (!menu || !::IsWindowVisible(menu)) return;
    ::KillTimer(nullptr, id);
    s_shown = true;
    s_items = ::GetMenuItemCount(reinterpret_cast<HMENU>(::SendMessageA(menu, MN_GETHMENU, 0, 0)));
    SaveScreenshot(CaptureScreen(), "tray_menu_open");
    ::EndMenu();
}

TEST(TrayIconShell, RightClickOnTheIconOpensTheMenu) {
    CTrayIcon tray(128);
    TrayHost host(tray);
    tray.SetCallbackTarget(&host, WM_TRAY_NOTIFY);
    ASSERT_TRUE(tray.ShowState(147));
    ASSERT_EQ(WaitForTrayState(147), 147u);
    RECT icon;
    ASSERT_EQ(ShownTrayState(&icon), 147u);

    s_items = -1;
    s_shown = false;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, CountAndCloseMenu);
    ClickAt((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2, true);
    EXPECT_TRUE(WaitUntil([] { return s_shown; })) << "no menu after a right click on the icon";
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(s_items, 4);
}
