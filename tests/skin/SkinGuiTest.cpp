// The skinned selection dialog as a user meets it, in the test display: the mouse moved and
// clicked through SendInput from a second thread while the dialog runs its modal loop,
// checked on the screen's pixels, with screenshots to look at.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

#include "framework/CWinApp.h"
#include "skin/CTPDialog.h"
#include "tests/skin/ShippedArchive.h"
#include "tests/skin/SkinTestDialog.h"
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/GdiplusSession.h"
#include "tests/support/Input.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WaitUntil.h"
#include "ui/res/resource.h"

namespace {

const char* const kStrips[3] = {"image/4wifiandbt.bmp", "image/4wifi.bmp", "image/4bluetooth.bmp"};
const POINT kButtonAt[3] = {{14, 87}, {91, 87}, {168, 87}};  // in the dialog
const int kCellW = 75, kCellH = 64;

void LeftButton(bool down) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &in, sizeof in);
}

// Counts the mouse messages the dialog's thread takes from its queue, through a message
// hook on that thread, so that the person can wait until what was sent has arrived instead
// of sleeping for a guessed time.
class MouseWitness {
public:
    explicit MouseWitness(DWORD threadId)
        : m_hHook(::SetWindowsHookExA(WH_GETMESSAGE, Hook, nullptr, threadId)) {
        for (auto& n : s_taken) n = 0;
    }
    ~MouseWitness() {
        if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
    }
    MouseWitness(const MouseWitness&) = delete;
    MouseWitness& operator=(const MouseWitness&) = delete;
    bool Installed() const { return m_hHook != nullptr; }

    // Runs send, waits until the thread has taken one more of the messages given, then
    // until it has handled it and the dialog hWnd with its buttons has been repainted.
    bool Deliver(HWND hWnd, std::initializer_list<UINT> messages, const std::function<void()>& send) {
        const auto taken = [&] {
            int n = 0;
            for (UINT m : messages) n += s_taken[m - WM_MOUSEFIRST];
            return n;
        };
        const int before = taken();
        send();
        const bool arrived = WaitUntil([&] { return taken() > before; }, 3000);
        // Answered once the thread is back in its loop, that is, after the message's handler.
        DWORD_PTR ignored;
        ::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, 3000, &ignored);
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        return arrived;
    }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST)
            ++s_taken[msg->message - WM_MOUSEFIRST];
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static std::atomic<int> s_taken[WM_MOUSELAST - WM_MOUSEFIRST + 1];
    HHOOK m_hHook;
};
std::atomic<int> MouseWitness::s_taken[WM_MOUSELAST - WM_MOUSEFIRST + 1];

// A plain window under the dialog that counts the presses reaching it.
class CCatcher : public CWnd {
public:
    std::atomic<int> m_nPresses{0};
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_LBUTTONDOWN) ++m_nPresses;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SkinGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ArchiveBytes bytes = ShippedArchive();
        ASSERT_EQ(m_archive.Load(bytes.pData, bytes.nSize), 20u);
        for (int i = 0; i < 3; ++i) m_strips[i] = DecodePixels(m_archive.FindStream(kStrips[i]));
        m_background = DecodeBackground();
        MoveMouseTo(5, 5);
    }
    void TearDown() override { m_archive.ReleaseAll(); }

    // The background with its alpha, for what the screen must show.
    Pixels DecodeBackground() {
        Pixels out;
        IStream* s = m_archive.FindStream("image/W3x_map.png");
        Gdiplus::Bitmap bitmap(s);
        out.width = static_cast<int>(bitmap.GetWidth());
        out.height = static_cast<int>(bitmap.GetHeight());
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                Gdiplus::Color c;
                bitmap.GetPixel(x, y, &c);
                out.argb.push_back(c.GetValue());
            }
        }
        return out;
    }

    // Where the dialog appears: centred, as the real dialogs centre themselves.
    static RECT DialogScreenRect() {
        const int left = (::GetSystemMetrics(SM_CXSCREEN) - 257) / 2;
        const int top = (::GetSystemMetrics(SM_CYSCREEN) - 201) / 2;
        return RECT{left, top, left + 257, top + 201};
    }

    // Opens the selection dialog with its three buttons (1002 carrying the highlight mark),
    // runs user on a second thread once it is on screen, then closes it.
    INT_PTR RunAsUser(CSkinTestDlg& dlg, const std::function<void(HWND, MouseWitness&)>& user) {
        std::atomic<HWND> shown{nullptr};
        dlg.m_beforeBase = [&](CSkinTestDlg& d) {
            d.SkinSelectionButtons(m_archive);
            d.m_btn[1].SetHighlight(1);
        };
        dlg.m_afterBase = [&](CSkinTestDlg& d, BOOL) {
            d.Centre();
            shown = d.m_hWnd;
        };
        std::thread person([&] {
            WaitUntil([&] { return shown && ::IsWindowVisible(shown); }, 5000, 10);
            if (!shown) return;
            MouseWitness witness(::GetWindowThreadProcessId(shown, nullptr));
            EXPECT_TRUE(witness.Installed());
            user(shown, witness);
            ::PostMessageA(shown, WM_COMMAND, IDCANCEL, 0);
        });
        const INT_PTR result = dlg.DoModal();
        person.join();
        return result;
    }

    // The screen area of button i of a dialog at origin.
    static RECT ButtonOnScreen(POINT origin, int i) {
        const int x = origin.x + kButtonAt[i].x, y = origin.y + kButtonAt[i].y;
        return RECT{x, y, x + kCellW, y + kCellH};
    }
    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // The strip cell button i shows on screen, waiting up to three seconds for want: the
    // hover look comes from a system timer, which on a loaded machine (or under an
    // emulator) may take more than a second to fire.
    int CellOnScreen(POINT origin, int i, int want) {
        const RECT r = ButtonOnScreen(origin, i);
        int cell = -1;
        WaitUntil([&] { return (cell = MatchCell(CaptureScreen(&r), m_strips[i], kCellW)) == want; }, 3000);
        return cell;
    }

    // Whether button i shows cell for the whole of ms.
    bool WatchCell(POINT origin, int i, int cell, DWORD ms) {
        const RECT r = ButtonOnScreen(origin, i);
        return !WaitUntil([&] { return MatchCell(CaptureScreen(&r), m_strips[i], kCellW) != cell; }, ms);
    }

    static POINT Origin(HWND hWnd) {
        RECT r;
        ::GetWindowRect(hWnd, &r);
        return POINT{r.left, r.top};
    }

    static void Save(const char* name, const RECT& area) {
        RECT wider = {area.left - 16, area.top - 16, area.right + 16, area.bottom + 16};
        std::printf("[ picture  ] %s\n", SaveScreenshot(CaptureScreen(&wider), name).c_str());
    }

    // Pixels of the dialog at area, away from its buttons, that do not show the background
    // over black inside its shape and the desktop outside it; report names the first five.
    int WrongPixels(const Pixels& desktop, const RECT& area, bool report) const {
        const Pixels screen = CaptureScreen(&area);
        int wrong = 0;
        for (int y = 0; y < 201; ++y) {
            for (int x = 0; x < 257; ++x) {
                bool onButton = false;
                for (const POINT& b : kButtonAt)
                    onButton |= x >= b.x && x < b.x + kCellW && y >= b.y && y < b.y + kCellH;
                if (onButton) continue;
                const uint32_t px = m_background.At(x, y);
                const uint32_t a = px >> 24;
                uint32_t want = desktop.At(x, y);
                if (a != 0) {
                    want = 0xFF000000u;
                    for (int shift = 0; shift < 24; shift += 8)
                        want |= (((px >> shift) & 0xFF) * a / 255) << shift;
                }
                Pixels one, other;
                one.width = other.width = one.height = other.height = 1;
                one.argb = {screen.At(x, y)};
                other.argb = {want};
                if (!SamePixels(one, other, 2) && ++wrong <= 5 && report)
                    ADD_FAILURE() << "pixel " << x << "," << y << " shows " << std::hex << screen.At(x, y)
                                  << ", want " << want;
            }
        }
        return wrong;
    }

    GdiplusSession m_gdiplus;
    SkinArchive m_archive;
    Pixels m_strips[3];
    Pixels m_background;
};

TEST_F(SkinGuiTest, ShowsTheBackgroundInItsShapeAndEachButtonsLookAsTheMouseDoesThings) {
    const RECT area = DialogScreenRect();
    const Pixels desktop = CaptureScreen(&area);
    CSkinTestDlg dlg(IDD_KADO_DIALOG, m_archive.FindStream("image/W3x_map.png"));
    RunAsUser(dlg, [&](HWND hWnd, MouseWitness& witness) {
        const POINT o = Origin(hWnd);
        EXPECT_EQ(o.x, area.left);
        EXPECT_EQ(o.y, area.top);

        // At rest: normal cells, the highlight mark's hover cell on 1002.
        EXPECT_EQ(CellOnScreen(o, 0, 0), 0);
        EXPECT_EQ(CellOnScreen(o, 1, 1), 1) << "highlight mark";
        EXPECT_EQ(CellOnScreen(o, 2, 0), 0);
        Save("skin_dialog_normal", area);

        // The background 1:1 over black inside the shape; the desktop where alpha is 0.
        WaitUntil([&] { return WrongPixels(desktop, area, false) == 0; }, 2000);
        EXPECT_EQ(WrongPixels(desktop, area, true), 0);

        // Hover on 1001, reached as a hand moves: a last short move after the long one.
        // After a jump across the screen, Wine under load may read the pointer where it
        // was and end the button's tracking with a leave the moment its hover has come.
        const POINT c0 = Centre(ButtonOnScreen(o, 0));
        EXPECT_TRUE(witness.Deliver(hWnd, {WM_MOUSEMOVE}, [&] { MoveMouseTo(c0.x - 2, c0.y); }));
        ::Sleep(300);
        EXPECT_TRUE(witness.Deliver(hWnd, {WM_MOUSEMOVE}, [&] { MoveMouseTo(c0.x, c0.y); }));
        EXPECT_EQ(CellOnScreen(o, 0, 1), 1) << "hover";
        EXPECT_EQ(CellOnScreen(o, 1, 1), 1) << "highlight mark stays";
        Save("skin_dialog_hover", area);

        // Pressed, and still pressed while the held button moves about inside it.
        LeftButton(true);
        EXPECT_EQ(CellOnScreen(o, 0, 2), 2) << "pressed";
        Save("skin_dialog_pressed", area);
        EXPECT_TRUE(witness.Deliver(hWnd, {WM_MOUSEMOVE}, [&] { MoveMouseTo(c0.x + 15, c0.y + 10); }));
        // Nothing to wait for here: what a move may start (the system's hover and leave
        // messages) comes later, so the look is watched for longer than the hover time.
        EXPECT_TRUE(WatchCell(o, 0, 2, 300)) << "moves with the button held change nothing";
        EXPECT_TRUE(witness.Deliver(hWnd, {WM_LBUTTONUP}, [] { LeftButton(false); }));
        const RECT r0 = ButtonOnScreen(o, 0);
        std::printf("[ observed ] after the release, before any move: cell %d\n",
                    MatchCell(CaptureScreen(&r0), m_strips[0], kCellW));
        MoveMouseTo(c0.x + 16, c0.y + 10);
        EXPECT_EQ(CellOnScreen(o, 0, 1), 1) << "hover again after a move";

        // Off the button: normal again.
        const POINT c2 = Centre(ButtonOnScreen(o, 2));
        MoveMouseTo(c2.x, o.y + 30);
        EXPECT_EQ(CellOnScreen(o, 0, 0), 0) << "left";
    });
    EXPECT_EQ(dlg.m_clicks, std::vector<UINT>{1001});
}

TEST_F(SkinGuiTest, ADoubleClickPressesOnceAndClicksOnce) {
    CSkinTestDlg dlg(IDD_KADO_DIALOG, m_archive.FindStream("image/W3x_map.png"));
    int secondPressLook = -1;
    RunAsUser(dlg, [&](HWND hWnd, MouseWitness& witness) {
        const POINT o = Origin(hWnd);
        const RECT r = ButtonOnScreen(o, 2);
        const POINT c = Centre(r);
        EXPECT_TRUE(witness.Deliver(hWnd, {WM_MOUSEMOVE}, [&] { MoveMouseTo(c.x, c.y); }));
        // Well inside the double-click time: the second press arrives as a double click.
        const auto press = [] { LeftButton(true); };
        const auto release = [] { LeftButton(false); };
        EXPECT_TRUE(witness.Deliver(hWnd, {WM_LBUTTONDOWN}, press));
        EXPECT_TRUE(witness.Deliver(hWnd, {WM_LBUTTONUP}, release));
        EXPECT_TRUE(witness.Deliver(hWnd, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}, press));
        secondPressLook = MatchCell(CaptureScreen(&r), m_strips[2], kCellW);
        EXPECT_TRUE(witness.Deliver(hWnd, {WM_LBUTTONUP}, release));
    });
    EXPECT_EQ(dlg.m_clicks, std::vector<UINT>{1003});
    EXPECT_NE(secondPressLook, 2) << "the second press of a double click shows no press";
}

TEST_F(SkinGuiTest, DragsByItsBackgroundAndLetsClicksOutsideItsShapeThrough) {
    const RECT area = DialogScreenRect();
    CCatcher catcher;
    ASSERT_TRUE(catcher.CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))),
                                 "beneath", WS_POPUP | WS_VISIBLE, area.left - 40, area.top - 40, 337, 281, nullptr,
                                 nullptr));
    PumpFor(200);
    // A point of the background inside the shape, away from the buttons.
    POINT grip = {-1, -1};
    for (int x = 60; x < 200 && grip.x < 0; ++x)
        if ((m_background.At(x, 40) >> 24) == 0xFF) grip = POINT{x, 40};
    ASSERT_GE(grip.x, 0);
    ASSERT_EQ(m_background.At(2, 2) >> 24, 0u) << "the corner is outside the shape";

    CSkinTestDlg dlg(IDD_KADO_DIALOG, m_archive.FindStream("image/W3x_map.png"));
    POINT before = {}, after = {}, afterOutside = {};
    int catcherBefore = 0;
    RunAsUser(dlg, [&](HWND hWnd, MouseWitness& witness) {
        before = Origin(hWnd);
        EXPECT_TRUE(witness.Deliver(hWnd, {WM_MOUSEMOVE}, [&] { MoveMouseTo(before.x + grip.x, before.y + grip.y); }));
        EXPECT_TRUE(witness.Deliver(hWnd, {WM_LBUTTONDOWN}, [] { LeftButton(true); }));
        for (int step = 1; step <= 6; ++step) {
            MoveMouseTo(before.x + grip.x + 10 * step, before.y + grip.y + 7 * step);
            EXPECT_TRUE(WaitUntil([&] {
                const POINT now = Origin(hWnd);
                return now.x == before.x + 10 * step && now.y == before.y + 7 * step;
            })) << "the dialog did not follow step " << step;
        }
        EXPECT_TRUE(witness.Deliver(hWnd, {WM_LBUTTONUP}, [] { LeftButton(false); }));
        after = Origin(hWnd);
        Save("skin_dialog_dragged", RECT{after.x, after.y, after.x + 257, after.y + 201});

        catcherBefore = catcher.m_nPresses;
        ClickAt(after.x + 2, after.y + 2);
        EXPECT_TRUE(WaitUntil([&] { return catcher.m_nPresses > catcherBefore; })) << "no press beneath";
        afterOutside = Origin(hWnd);
    });
    EXPECT_EQ(after.x - before.x, 60);
    EXPECT_EQ(after.y - before.y, 42);
    EXPECT_EQ(dlg.m_nBackgroundPresses, 1) << "the drag's press only";
    EXPECT_EQ(catcher.m_nPresses - catcherBefore, 1) << "the click outside the shape reached the window beneath";
    EXPECT_EQ(afterOutside.x, after.x);
    EXPECT_EQ(afterOutside.y, after.y);
    EXPECT_TRUE(dlg.m_clicks.empty());
    catcher.DestroyWindow();
}

}  // namespace
