// The image button on a hidden parent window: size from the strip, the cell drawn for each
// state, what reaches the system's button, and the animation thread's life.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <memory>
#include <string>
#include <vector>

#include "framework/CWnd.h"
#include "skin/CTPButton.h"
#include "skin/SkinArchive.h"
#include "tests/skin/ShippedArchive.h"
#include "tests/skin/SkinTestResources.h"
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/GdiplusSession.h"
#include "tests/support/Input.h"
#include "tests/support/WaitUntil.h"

namespace {

const UINT kButtonId = 1001;

// A plain top-level window, never shown, that owns one owner-drawn button control and
// counts the clicks the control reports.
class CTestParent : public CWnd {
public:
    int m_nClicks = 0;
    std::vector<WORD> m_notifications;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && LOWORD(wParam) == kButtonId) {
            m_notifications.push_back(HIWORD(wParam));
            if (HIWORD(wParam) == BN_CLICKED) ++m_nClicks;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Sits between the button object and the system's button procedure and writes down every
// message the object passes on to default handling.
struct DefaultRecorder {
    static WNDPROC s_original;
    static std::vector<UINT>* s_log;
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (s_log && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) s_log->push_back(message);
        if (s_log && message == WM_NULL) s_log->push_back(message);
        return ::CallWindowProcA(s_original, hWnd, message, wParam, lParam);
    }
    static void Install(HWND hWnd, std::vector<UINT>* log) {
        s_log = log;
        s_original = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
};
WNDPROC DefaultRecorder::s_original = nullptr;
std::vector<UINT>* DefaultRecorder::s_log = nullptr;

class ButtonTest : public ::testing::Test {
public:
    void SetUp() override {
        const ArchiveBytes bytes = ShippedArchive();
        ASSERT_EQ(m_archive.Load(bytes.pData, bytes.nSize), 20u);
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, 100, 100, 400, 200,
                                      nullptr, nullptr));
        m_hControl = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 5, 7, 40, 30,
                                       m_parent.m_hWnd, reinterpret_cast<HMENU>(kButtonId),
                                       ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_hControl, nullptr);
    }
    void TearDown() override {
        DefaultRecorder::s_log = nullptr;
        ::ReleaseCapture();
        m_parent.DestroyWindow();
        m_archive.ReleaseAll();
    }

    Pixels Strip(const char* name) { return DecodePixels(m_archive.FindStream(name)); }
    int DrawnCell(CTPButton& button, const Pixels& strip, UINT itemState = 0) {
        const Pixels drawn = DrawThroughParent(m_parent, button, strip.width / 4, strip.height, itemState);
        return MatchCell(drawn, strip, strip.width / 4);
    }
    LRESULT Send(CTPButton& button, UINT message, WPARAM wParam = 0, LPARAM lParam = MAKELPARAM(10, 10)) {
        return ::SendMessageA(button.m_hWnd, message, wParam, lParam);
    }

    GdiplusSession m_gdiplus;
    SkinArchive m_archive;
    CTestParent m_parent;
    HWND m_hControl = nullptr;
};

TEST_F(ButtonTest, AFourCellStripMakesTheButtonOneCellBigInItsPlaceAndShown) {
    ::ShowWindow(m_hControl, SW_HIDE);
    CTPButton button;
    ASSERT_TRUE(button.LoadSkin(kButtonId, &m_parent, m_archive.FindStream("image/4wifi.bmp"), 4));
    EXPECT_EQ(button.m_hWnd, m_hControl);
    const RECT r = ChildRect(m_hControl);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.right - r.left, 75);
    EXPECT_EQ(r.bottom - r.top, 64);
    EXPECT_TRUE(::GetWindowLongPtrA(m_hControl, GWL_STYLE) & WS_VISIBLE);
}

// Each state draws its own cell of the strip, pixel for pixel; cell 3 never shows.
TEST_F(ButtonTest, EachStateDrawsItsCell) {
    const Pixels strip = Strip("image/4wifiandbt.bmp");
    ASSERT_EQ(strip.width, 300);
    struct Case {
        const char* what;
        void (*act)(ButtonTest&, CTPButton&);
        UINT itemState;
        int cell;
    };
    const Case cases[] = {
        {"fresh", [](ButtonTest&, CTPButton&) {}, 0, 0},
        {"hover", [](ButtonTest& t, CTPButton& b) { t.Send(b, WM_MOUSEHOVER); }, 0, 1},
        {"hover then leave", [](ButtonTest& t, CTPButton& b) { t.Send(b, WM_MOUSEHOVER); t.Send(b, WM_MOUSELEAVE); }, 0, 0},
        {"pressed", [](ButtonTest& t, CTPButton& b) { t.Send(b, WM_LBUTTONDOWN, MK_LBUTTON); }, 0, 2},
        {"released", [](ButtonTest& t, CTPButton& b) { t.Send(b, WM_LBUTTONDOWN, MK_LBUTTON); t.Send(b, WM_LBUTTONUP); }, 0, 0},
        {"highlight", [](ButtonTest&, CTPButton& b) { b.SetHighlight(1); }, 0, 1},
        {"highlight, hover", [](ButtonTest& t, CTPButton& b) { b.SetHighlight(1); t.Send(b, WM_MOUSEHOVER); }, 0, 1},
        {"highlight, pressed", [](ButtonTest& t, CTPButton& b) { b.SetHighlight(1); t.Send(b, WM_LBUTTONDOWN, MK_LBUTTON); }, 0, 2},
        {"hover, mark 0 set", [](ButtonTest& t, CTPButton& b) { t.Send(b, WM_MOUSEHOVER); b.SetHighlight(0); }, 0, 0},
        {"pressed, mark 1 set", [](ButtonTest& t, CTPButton& b) { t.Send(b, WM_LBUTTONDOWN, MK_LBUTTON); b.SetHighlight(1); }, 0, 1},
        // The system shows the button pushed (space key): pressed while no click of ours runs.
        {"selected, latch 0", [](ButtonTest&, CTPButton&) {}, ODS_SELECTED, 2},
        {"selected, latch 1", [](ButtonTest& t, CTPButton& b) { t.Send(b, WM_LBUTTONDOWN, MK_LBUTTON); t.Send(b, WM_LBUTTONUP); }, ODS_SELECTED, 0},
        {"selected, latch back to 0", [](ButtonTest& t, CTPButton& b) {
             for (int i = 0; i < 2; ++i) { t.Send(b, WM_LBUTTONDOWN, MK_LBUTTON); t.Send(b, WM_LBUTTONUP); }
         }, ODS_SELECTED, 2},
    };
    for (const Case& c : cases) {
        CTPButton button;
        ASSERT_TRUE(button.LoadSkin(kButtonId, &m_parent, m_archive.FindStream("image/4wifiandbt.bmp"), 4)) << c.what;
        c.act(*this, button);
        EXPECT_EQ(DrawnCell(button, strip, c.itemState), c.cell) << c.what;
        ::ReleaseCapture();
        button.Detach();
    }
}

TEST_F(ButtonTest, AStripOneColumnWiderThanFourCellsKeepsCellsOf75AndNeverDrawsItsLastColumn) {
    const std::vector<uint8_t> bmp = TestResource(IDR_TEST_STRIP301);
    ASSERT_FALSE(bmp.empty());
    StreamOnBytes stream(bmp.data(), bmp.size());
    const Pixels strip = DecodePixels(stream.Get());
    ASSERT_EQ(strip.width, 301);
    const uint32_t lastColumn = strip.At(300, 0);

    CTPButton button;
    ASSERT_TRUE(button.LoadSkin(kButtonId, &m_parent, stream.Get(), 4));
    const RECT r = ChildRect(m_hControl);
    EXPECT_EQ(r.right - r.left, 75);
    EXPECT_EQ(r.bottom - r.top, 64);

    const UINT states[] = {0, 1, 2};  // normal, hover, pressed
    for (UINT state : states) {
        if (state == 1) Send(button, WM_MOUSEHOVER);
        if (state == 2) Send(button, WM_LBUTTONDOWN, MK_LBUTTON);
        // A canvas wider than the cell: anything past it stays as it was.
        const Pixels drawn = DrawThroughParent(m_parent, button, 80, 64);
        EXPECT_TRUE(SamePixels(Crop(drawn, 0, 0, 75, 64), Crop(strip, 75 * static_cast<int>(state), 0, 75, 64)))
            << "state " << state;
        for (int y = 0; y < 64; ++y) {
            for (int x = 75; x < 80; ++x) ASSERT_EQ(drawn.At(x, y), CANVAS_MARK) << "state " << state;
        }
        for (uint32_t px : drawn.argb) ASSERT_NE(px, lastColumn) << "state " << state;
    }
}

TEST_F(ButtonTest, ANullOrUndecodableStreamGivesABoundEmptyButtonThatDrawsNothing) {
    const char garbage[] = "image/4wifi.bmp is a name, not a picture";
    StreamOnBytes notAnImage(garbage, sizeof garbage);
    IStream* const streams[] = {nullptr, notAnImage.Get()};
    for (IStream* stream : streams) {
        CTPButton button;
        EXPECT_TRUE(button.LoadSkin(kButtonId, &m_parent, stream, 4));
        EXPECT_EQ(button.m_hWnd, m_hControl);
        const RECT r = ChildRect(m_hControl);
        EXPECT_EQ(r.right - r.left, 0);
        EXPECT_EQ(r.bottom - r.top, 0);
        const Pixels drawn = DrawThroughParent(m_parent, button, 20, 20);
        for (uint32_t px : drawn.argb) ASSERT_EQ(px, CANVAS_MARK);
        button.Detach();
    }
}

TEST_F(ButtonTest, WithoutTheControlLoadSkinFailsAndBindsNothing) {
    CTPButton button;
    EXPECT_FALSE(button.LoadSkin(kButtonId + 1, &m_parent, m_archive.FindStream("image/4wifi.bmp"), 4));
    EXPECT_EQ(button.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(m_hControl), nullptr);
}

// What the system's button gets: a double click arrives as nothing, moves with the left
// button held not at all; the parent hears of one click.
TEST_F(ButtonTest, DoubleClickIsOnePressAndOneClick) {
    std::vector<UINT> passedOn;
    DefaultRecorder::Install(m_hControl, &passedOn);
    const Pixels strip = Strip("image/4wifi.bmp");
    CTPButton button;
    ASSERT_TRUE(button.LoadSkin(kButtonId, &m_parent, m_archive.FindStream("image/4wifi.bmp"), 4));

    // The messages the system sends for a double click, in its order; the look after each.
    const struct {
        UINT message;
        WPARAM keys;
        int cell;
    } steps[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, 2},
        {WM_LBUTTONUP, 0, 0},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, 0},
        {WM_LBUTTONUP, 0, 0},
    };
    for (const auto& s : steps) {
        Send(button, s.message, s.keys);
        EXPECT_EQ(DrawnCell(button, strip), s.cell) << "after message 0x" << std::hex << s.message;
    }
    EXPECT_EQ(m_parent.m_nClicks, 1);
    EXPECT_EQ(passedOn, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_NULL, WM_LBUTTONUP}));
}

TEST_F(ButtonTest, MovesWithTheLeftButtonHeldAreNotPassedOn) {
    std::vector<UINT> passedOn;
    DefaultRecorder::Install(m_hControl, &passedOn);
    const Pixels strip = Strip("image/4wifi.bmp");
    CTPButton button;
    ASSERT_TRUE(button.LoadSkin(kButtonId, &m_parent, m_archive.FindStream("image/4wifi.bmp"), 4));
    Send(button, WM_LBUTTONDOWN, MK_LBUTTON);
    passedOn.clear();
    Send(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 20));
    Send(button, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(200, 20));
    PumpFor(50);
    EXPECT_TRUE(passedOn.empty());
    EXPECT_EQ(DrawnCell(button, strip), 2) << "still pressed";

    Send(button, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(passedOn, std::vector<UINT>{WM_MOUSEMOVE});
}

TEST_F(ButtonTest, BackgroundEraseIsAnsweredWithoutPainting) {
    CTPButton button;
    ASSERT_TRUE(button.LoadSkin(kButtonId, &m_parent, m_archive.FindStream("image/4wifi.bmp"), 4));
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 4, 4);  // in colour, unlike the memory DC's own
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::SetPixel(dc, 1, 1, RGB(1, 2, 3));
    EXPECT_EQ(Send(button, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), TRUE);
    EXPECT_EQ(::GetPixel(dc, 1, 1), RGB(1, 2, 3));
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

// --- Animation --------------------------------------------------------------------------

class AnimationTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        m_anim3 = TestResource(IDR_TEST_ANIM3);
        m_slow = TestResource(IDR_TEST_ANIM_SLOW);
        ASSERT_FALSE(m_anim3.empty());
        ASSERT_FALSE(m_slow.empty());
        // Whatever GDI+ starts on its first GIF is there before the threads are counted.
        StreamOnBytes warm(m_anim3.data(), m_anim3.size());
        delete DecodeSkinImage(warm.Get());
    }
    void TearDown() override {
        for (HANDLE h : m_handles) ::CloseHandle(h);
        ButtonTest::TearDown();
    }

    // Runs action and returns a handle to the one thread it started, or null.
    template <class Action>
    HANDLE StartedThread(Action action) {
        const std::set<DWORD> before = ThreadIds();
        action();
        const std::set<DWORD> fresh = NewThreads(before, ThreadIds());
        EXPECT_EQ(fresh.size(), 1u) << "threads started";
        if (fresh.size() != 1) return nullptr;
        HANDLE h = ::OpenThread(SYNCHRONIZE | THREAD_SUSPEND_RESUME, FALSE, *fresh.begin());
        if (h) m_handles.push_back(h);
        return h;
    }
    static bool Ended(HANDLE thread) { return thread && ::WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }

    std::vector<uint8_t> m_anim3, m_slow;
    std::vector<HANDLE> m_handles;
};

// Frames 0, 1, 2 are red, green, blue; each shows for its own delay (100, 200, 300 ms).
TEST_F(AnimationTest, ThreeFramesCycleInOrder) {
    StreamOnBytes stream(m_anim3.data(), m_anim3.size());
    CTPButton button;
    ASSERT_TRUE(button.LoadSkin(kButtonId, &m_parent, stream.Get(), 4));
    const RECT r = ChildRect(m_hControl);
    ASSERT_EQ(r.right - r.left, 10);
    ASSERT_EQ(r.bottom - r.top, 8);

    const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    std::vector<int> frames;
    std::vector<DWORD> changedAt;
    bool strange = false;  // a colour of no frame was drawn
    uint32_t strangeColour = 0;
    WaitUntil([&] {
        const Pixels drawn = DrawThroughParent(m_parent, button, 10, 8);
        int frame = -1;
        for (int k = 0; k < 3; ++k)
            if (drawn.At(5, 4) == colours[k]) frame = k;
        if (frame == -1) {
            strange = true;
            strangeColour = drawn.At(5, 4);
            return true;
        }
        if (frames.empty() || frames.back() != frame) {
            frames.push_back(frame);
            changedAt.push_back(::GetTickCount());
        }
        return frames.size() >= 6;
    }, 3000, 5);
    ASSERT_FALSE(strange) << std::hex << strangeColour;
    ASSERT_EQ(frames.size(), 6u) << "frames seen in 3 s";
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], (frames[i - 1] + 1) % 3) << "change " << i;

    // How long each frame stayed, from its change to the next; the first frame seen may have
    // begun before the test looked. Each is its own delay, within wide margins for a loaded
    // machine (half, to twice and a bit), and the longer delays show for longer.
    const DWORD delays[3] = {100, 200, 300};
    DWORD shownFor[3] = {};
    std::printf("[ timing   ] frame shown for:");
    for (size_t i = 1; i + 1 < changedAt.size(); ++i) {
        shownFor[frames[i]] = changedAt[i + 1] - changedAt[i];
        std::printf(" frame %d %lu ms;", frames[i], static_cast<unsigned long>(shownFor[frames[i]]));
    }
    std::printf(" (delays 100, 200, 300)\n");
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(shownFor[k], delays[k] / 2) << "frame " << k;
        EXPECT_LE(shownFor[k], delays[k] * 2 + 100) << "frame " << k;
    }
    EXPECT_LT(shownFor[0], shownFor[1]);
    EXPECT_LT(shownFor[1], shownFor[2]);
}

TEST_F(AnimationTest, ASingleFrameImageStartsNoThread) {
    CTPButton button;
    const std::set<DWORD> before = ThreadIds();
    ASSERT_TRUE(button.LoadSkin(kButtonId, &m_parent, m_archive.FindStream("image/4wifi.bmp"), 4));
    button.SetImage(m_archive.FindStream("image/W1x_map.png"));
    EXPECT_TRUE(NewThreads(before, ThreadIds()).empty());
}

// The slow image waits 5 s per frame: only a thread woken from its wait and joined has
// ended by the time each call returns.
TEST_F(AnimationTest, TheThreadHasEndedWhenWmDestroyReturns) {
    StreamOnBytes stream(m_slow.data(), m_slow.size());
    CTPButton button;
    HANDLE thread = StartedThread([&] { ASSERT_TRUE(button.LoadSkin(kButtonId, &m_parent, stream.Get(), 4)); });
    ASSERT_NE(thread, nullptr);
    PumpFor(50);
    EXPECT_FALSE(Ended(thread));
    const DWORD start = ::GetTickCount();
    ::DestroyWindow(m_hControl);
    EXPECT_TRUE(Ended(thread));
    std::printf("[ timing   ] DestroyWindow took %lu ms\n", static_cast<unsigned long>(::GetTickCount() - start));
    // Drawing after the image is gone draws nothing.
    const Pixels drawn = DrawThroughParent(m_parent, button, 10, 8);
    for (uint32_t px : drawn.argb) ASSERT_EQ(px, CANVAS_MARK);
}

TEST_F(AnimationTest, SetImageEndsTheOldThreadAndStartsAtMostOneNew) {
    StreamOnBytes slow(m_slow.data(), m_slow.size());
    StreamOnBytes anim3(m_anim3.data(), m_anim3.size());
    CTPButton button;
    HANDLE first = StartedThread([&] { ASSERT_TRUE(button.LoadSkin(kButtonId, &m_parent, slow.Get(), 4)); });
    ASSERT_NE(first, nullptr);
    HANDLE second = StartedThread([&] { button.SetImage(anim3.Get()); });
    EXPECT_TRUE(Ended(first));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(Ended(second));

    // Back to a still strip: the animation stops and nothing new starts.
    const std::set<DWORD> before = ThreadIds();
    button.SetImage(m_archive.FindStream("image/4wifi.bmp"));
    EXPECT_TRUE(Ended(second));
    EXPECT_TRUE(NewThreads(before, ThreadIds()).empty());
    const Pixels strip = Strip("image/4wifi.bmp");
    EXPECT_EQ(DrawnCell(button, strip), 0) << "the new strip shows";
    const RECT r = ChildRect(m_hControl);
    EXPECT_EQ(r.right - r.left, 10) << "SetImage keeps the window size";
}

// A 1 x 1 GIF of two frames without delays: its worker never rests between frames.
const uint8_t kTwoFramesNoDelay[] = {
    'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,  // screen, 2-colour table
    0, 0, 0, 0xFF, 0xFF, 0xFF,
    0x21, 0xF9, 4, 0, 0, 0, 0, 0,                          // frame 1: delay 0
    0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
    0x21, 0xF9, 4, 0, 0, 0, 0, 0,                          // frame 2: delay 0
    0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
    0x3B,
};

// A worker held up past the bound of its stop (suspended here, as a GDI+ call that never
// returns would hold it) is given up on; once it goes on, it must not reach into the
// button, which is gone by then: its memory is filled with a mark that must stay.
TEST_F(AnimationTest, AThreadThatOutlivesItsBoundLeavesTheDestroyedButtonAlone) {
    StreamOnBytes stream(kTwoFramesNoDelay, sizeof kTwoFramesNoDelay);
    alignas(CTPButton) unsigned char storage[sizeof(CTPButton)];
    for (int round = 0; round < 3; ++round) {
        CTPButton* button = new (storage) CTPButton;
        HANDLE thread = StartedThread([&] { button->SetImage(stream.Get()); });
        ASSERT_NE(thread, nullptr);
        PumpFor(20);
        ASSERT_NE(::SuspendThread(thread), static_cast<DWORD>(-1));
        button->~CTPButton();
        std::memset(storage, 0xDD, sizeof storage);
        ::ResumeThread(thread);
        EXPECT_EQ(::WaitForSingleObject(thread, 5000), WAIT_OBJECT_0) << "round " << round;
        for (unsigned char byte : storage) ASSERT_EQ(byte, 0xDD) << "round " << round;
    }
}

TEST_F(AnimationTest, TheThreadHasEndedWhenTheButtonObjectIsDestroyed) {
    StreamOnBytes stream(m_slow.data(), m_slow.size());
    auto button = std::make_unique<CTPButton>();
    HANDLE thread = StartedThread([&] { ASSERT_TRUE(button->LoadSkin(kButtonId, &m_parent, stream.Get(), 4)); });
    ASSERT_NE(thread, nullptr);
    button.reset();  // still bound: the window goes with the object, no WM_DESTROY reaches it
    EXPECT_TRUE(Ended(thread));
    EXPECT_FALSE(::IsWindow(m_hControl));
}

}  // namespace
