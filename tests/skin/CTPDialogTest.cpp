// The skinned dialog on the program's own templates and backgrounds: size, shape, button
// places, a background that does not decode, a background swapped, the messages it answers,
// and the Vista-only calls to the desktop window manager.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "skin/CTPDialog.h"
#include "skin/WindowsVersion.h"
#include "tests/skin/ShippedArchive.h"
#include "tests/skin/SkinTestDialog.h"
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/GdiplusSession.h"
#include "tests/support/ProcessRunner.h"
#include "ui/res/resource.h"

namespace {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ArchiveBytes bytes = ShippedArchive();
        ASSERT_EQ(m_archive.Load(bytes.pData, bytes.nSize), 20u);
    }
    void TearDown() override {
        CTPDialog::SetSystemForTesting(nullptr);
        m_archive.ReleaseAll();
    }
    IStream* Find(const char* name) { return m_archive.FindStream(name); }

    // The window's region is exactly the background's pixels with alpha above 0: the union
    // of its runs, row by row, as read here from the image (the system keeps equal
    // neighbouring rows as one band, so its rectangle count is smaller).
    void ExpectShapeOf(HWND hWnd, const char* background, int runs, const RECT& bounds) {
        Gdiplus::Bitmap image(Find(background));
        const INT w = static_cast<INT>(image.GetWidth()), h = static_cast<INT>(image.GetHeight());
        HRGN expected = ::CreateRectRgn(0, 0, 0, 0);
        int nRuns = 0;
        for (INT y = 0; y < h; ++y) {
            for (INT x = 0; x < w;) {
                Gdiplus::Color c;
                image.GetPixel(x, y, &c);
                if (c.GetA() == 0) {
                    ++x;
                    continue;
                }
                const INT start = x;
                for (; x < w; ++x) {
                    image.GetPixel(x, y, &c);
                    if (c.GetA() == 0) break;
                }
                HRGN run = ::CreateRectRgn(start, y, x, y + 1);
                ::CombineRgn(expected, expected, run, RGN_OR);
                ::DeleteObject(run);
                ++nRuns;
            }
        }
        EXPECT_EQ(nRuns, runs) << background;
        HRGN actual = ::CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(::GetWindowRgn(hWnd, actual), ERROR) << "no window region";
        EXPECT_TRUE(::EqualRgn(actual, expected));
        const RegionFacts facts = WindowRegionFacts(hWnd);
        EXPECT_EQ(facts.bounds.left, bounds.left);
        EXPECT_EQ(facts.bounds.top, bounds.top);
        EXPECT_EQ(facts.bounds.right, bounds.right);
        EXPECT_EQ(facts.bounds.bottom, bounds.bottom);
        std::printf("[ region   ] %s: %d runs, kept by the system as %d rectangles\n", background, nRuns, facts.count);
        ::DeleteObject(actual);
        ::DeleteObject(expected);
    }

    GdiplusSession m_gdiplus;
    SkinArchive m_archive;
};

struct LayoutCase {
    const char* what;
    UINT templateId;
    const char* background;
    std::vector<UINT> ids;
    const char* imageList;
    const char* positionList;
    SIZE size;
    int runs;  // one-pixel-high runs of pixels with alpha above 0
    RECT bounds;
    std::vector<POINT> places;
    std::vector<const char*> strips;
};

TEST_F(DialogTest, TakesTheBackgroundsSizeAndShapeWithTheButtonsInTheirPlaces) {
    const LayoutCase cases[] = {
        {"selection", IDD_KADO_DIALOG, "image/W3x_map.png", {1001, 1002, 1003}, "image/kon_main.txt",
         "image/kon_main.pos.txt", {257, 201}, 254, {8, 5, 250, 200}, {{14, 87}, {91, 87}, {168, 87}},
         {"image/4wifiandbt.bmp", "image/4wifi.bmp", "image/4bluetooth.bmp"}},
        {"switch-off", IDD_SWITCHOFF_DIALOG, "image/W1x_map.png", {1005}, "image/nall_main.txt",
         "image/koff_main.pos.txt", {104, 156}, 156, {8, 0, 95, 156}, {{14, 44}}, {"image/4alloff.bmp"}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        CSkinTestDlg dlg(c.templateId, Find(c.background));
        dlg.m_beforeBase = [&](CSkinTestDlg& d) {
            for (size_t i = 0; i < c.ids.size(); ++i)
                d.LoadControlSkin(&d.m_btn[i], c.ids[i], m_archive, c.imageList, c.positionList);
        };
        bool checked = false;
        dlg.m_afterBase = [&](CSkinTestDlg& d, BOOL result) {
            checked = true;
            EXPECT_TRUE(result);
            RECT r;
            ::GetWindowRect(d.m_hWnd, &r);
            EXPECT_EQ(r.left, 0);
            EXPECT_EQ(r.top, 0);
            EXPECT_EQ(r.right - r.left, c.size.cx);
            EXPECT_EQ(r.bottom - r.top, c.size.cy);
            EXPECT_TRUE(::IsWindowVisible(d.m_hWnd));
            ExpectShapeOf(d.m_hWnd, c.background, c.runs, c.bounds);
            for (size_t i = 0; i < c.ids.size(); ++i) {
                SCOPED_TRACE(c.ids[i]);
                ASSERT_NE(d.m_btn[i].m_hWnd, nullptr);
                EXPECT_EQ(d.m_btn[i].m_hWnd, ::GetDlgItem(d.m_hWnd, static_cast<int>(c.ids[i])));
                const RECT b = ChildRect(d.m_btn[i].m_hWnd);
                EXPECT_EQ(b.left, c.places[i].x);
                EXPECT_EQ(b.top, c.places[i].y);
                EXPECT_EQ(b.right - b.left, 75);
                EXPECT_EQ(b.bottom - b.top, 64);
                const Pixels strip = DecodePixels(Find(c.strips[i]));
                EXPECT_EQ(MatchCell(DrawThroughParent(d, d.m_btn[i], 75, 64), strip, 75), 0) << c.strips[i];
            }
            d.EndDialog(IDOK);
        };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(checked);
        EXPECT_EQ(dlg.Background(), nullptr) << "released with the window";
    }
}

TEST_F(DialogTest, ABackgroundWithoutSizeEndsTheDialogWithMinusOneShowingNothing) {
    const char text[] = "not a picture";
    StreamOnBytes garbage(text, sizeof text);
    IStream* const backgrounds[] = {nullptr, garbage.Get()};
    for (IStream* background : backgrounds) {
        CSkinTestDlg dlg(IDD_KADO_DIALOG, background);
        EXPECT_EQ(dlg.BkWidth(), 0u);
        bool after = false;
        HWND hWnd = nullptr;
        dlg.m_afterBase = [&](CSkinTestDlg& d, BOOL result) {
            after = true;
            hWnd = d.m_hWnd;
            EXPECT_FALSE(result);
            EXPECT_EQ(WindowRegionFacts(d.m_hWnd).count, -1) << "no region given";
        };
        EXPECT_EQ(dlg.DoModal(), -1);
        EXPECT_TRUE(after);
        EXPECT_FALSE(dlg.m_bEverShown);
        EXPECT_FALSE(::IsWindow(hWnd));
    }
}

TEST_F(DialogTest, ReplaceBackgroundResizesAndReshapesInPlaceAndLeavesTheDialogHidden) {
    CSkinTestDlg dlg(IDD_KADO_DIALOG, Find("image/W3x_map.png"));
    dlg.m_beforeBase = [&](CSkinTestDlg& d) { d.SkinSelectionButtons(m_archive); };
    dlg.m_afterBase = [&](CSkinTestDlg& d, BOOL) {
        ::SetWindowPos(d.m_hWnd, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        EXPECT_TRUE(d.ReplaceBackground(Find("image/W1x_map.png")));
        EXPECT_FALSE(::IsWindowVisible(d.m_hWnd));
        RECT r;
        ::GetWindowRect(d.m_hWnd, &r);
        EXPECT_EQ(r.left, 50);
        EXPECT_EQ(r.top, 60);
        EXPECT_EQ(r.right - r.left, 104);
        EXPECT_EQ(r.bottom - r.top, 156);
        EXPECT_EQ(d.BkWidth(), 104u);
        ExpectShapeOf(d.m_hWnd, "image/W1x_map.png", 156, RECT{8, 0, 95, 156});
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(DialogTest, ReplaceBackgroundWithoutSizeEndsTheDialogWithMinusOne) {
    CSkinTestDlg dlg(IDD_KADO_DIALOG, Find("image/W3x_map.png"));
    dlg.m_afterBase = [&](CSkinTestDlg& d, BOOL) {
        EXPECT_FALSE(d.ReplaceBackground(nullptr));
        EXPECT_FALSE(::IsWindowVisible(d.m_hWnd));
    };
    EXPECT_EQ(dlg.DoModal(), -1);
}

TEST_F(DialogTest, AnswersTheDesktopManagersMessagesItselfAndDragsOnAPress) {
    CSkinTestDlg dlg(IDD_SWITCHOFF_DIALOG, Find("image/W1x_map.png"));
    dlg.m_bSwallowSysCommand = true;
    dlg.m_afterBase = [&](CSkinTestDlg& d, BOOL) {
        for (UINT message = WM_DWMCOMPOSITIONCHANGED; message <= WM_DWMWINDOWMAXIMIZEDCHANGE; ++message)
            EXPECT_EQ(::SendMessageA(d.m_hWnd, message, 0, 0), 1) << std::hex << message;
        ::SendMessageA(d.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 10));
        EXPECT_EQ(d.m_sysCommands, std::vector<WPARAM>{0xF012});
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(DialogTest, EraseFillsTheWindowsSizeWithBlack) {
    CSkinTestDlg dlg(IDD_SWITCHOFF_DIALOG, Find("image/W1x_map.png"));
    dlg.m_afterBase = [&](CSkinTestDlg& d, BOOL) {
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 200, 200);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        const RECT all = {0, 0, 200, 200};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        EXPECT_EQ(::SendMessageA(d.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), TRUE);
        EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(0, 0, 0));
        EXPECT_EQ(::GetPixel(dc, 103, 155), RGB(0, 0, 0));
        EXPECT_EQ(::GetPixel(dc, 104, 10), RGB(255, 255, 255));
        EXPECT_EQ(::GetPixel(dc, 10, 156), RGB(255, 255, 255));
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// --- The desktop window manager, Vista only -------------------------------------------------

struct DwmLog {
    std::vector<std::string> calls;
    RECT blurBox = {};
    HRGN blurRegion = nullptr;
};
DwmLog* s_pDwmLog = nullptr;
int s_nVersionCode = OSCODE_UNKNOWN;

HRESULT WINAPI RecordComposition(UINT action) {
    s_pDwmLog->calls.push_back("composition " + std::to_string(action));
    return S_OK;
}
HRESULT WINAPI RecordAttribute(HWND, DWORD attribute, LPCVOID value, DWORD size) {
    s_pDwmLog->calls.push_back("attribute " + std::to_string(attribute) + " " +
                               std::to_string(*static_cast<const DWORD*>(value)) + " " + std::to_string(size));
    return S_OK;
}
HRESULT WINAPI RecordBlur(HWND, const DWM_BLURBEHIND* bb) {
    s_pDwmLog->calls.push_back("blur " + std::to_string(bb->dwFlags) + " " + std::to_string(bb->fEnable) + " " +
                               std::to_string(bb->fTransitionOnMaximized));
    s_pDwmLog->blurRegion = bb->hRgnBlur;
    ::GetRgnBox(bb->hRgnBlur, &s_pDwmLog->blurBox);
    return S_OK;
}
const CTPDialogSystem s_recordingSystem = {[] { return s_nVersionCode; }, RecordComposition, RecordAttribute,
                                           RecordBlur};

TEST_F(DialogTest, OnlyVistaCodesTalkToTheDesktopWindowManager) {
    CTPDialog::SetSystemForTesting(&s_recordingSystem);
    const std::vector<std::string> vista = {"composition 1", "attribute 2 2 4", "blur 3 1 0"};
    const struct {
        int code;
        std::vector<std::string> init, replace;
    } cases[] = {
        {OSCODE_UNKNOWN, {}, {}},       {OSCODE_XP, {}, {}},
        {OSCODE_VISTA, vista, {"attribute 2 2 4"}},
        {OSCODE_VISTA_X64, vista, {"attribute 2 2 4"}},
        {OSCODE_VISTA_IA64, {}, {}},    {OSCODE_SERVER_2008, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        s_nVersionCode = c.code;
        DwmLog log;
        s_pDwmLog = &log;
        CSkinTestDlg dlg(IDD_KADO_DIALOG, Find("image/W3x_map.png"));
        std::vector<std::string> atInit;
        dlg.m_afterBase = [&](CSkinTestDlg& d, BOOL) {
            atInit = log.calls;
            if (log.blurRegion) {
                EXPECT_EQ(log.blurBox.left, 100);
                EXPECT_EQ(log.blurBox.top, 100);
                EXPECT_EQ(log.blurBox.right, 200);
                EXPECT_EQ(log.blurBox.bottom, 200);
                EXPECT_EQ(::GetObjectType(log.blurRegion), 0u) << "the blur region is deleted again";
            }
            log.calls.clear();
            d.ReplaceBackground(Find("image/W1x_map.png"));
            d.EndDialog(IDOK);
        };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(atInit, c.init);
        EXPECT_EQ(log.calls, c.replace);
        s_pDwmLog = nullptr;
    }
}

// The real binding, in a child process that Wine tells it runs on a given Windows version:
// dwmapi.dll is loaded for Vista only, and the dialog comes up on both. (The calls Wine's
// dwmapi receives appear in this test's log through its debug channel.)
TEST(DialogOnRealSystem, LoadsTheDesktopWindowManagerOnlyOnVista) {
    HMODULE hNtdll = ::GetModuleHandleA("ntdll.dll");
    if (!hNtdll || !::GetProcAddress(hNtdll, "wine_get_version")) GTEST_SKIP() << "needs Wine to pretend Vista";
    const char kAppDefaults[] = "Software\\Wine\\AppDefaults\\skin_dialog_probe.exe";
    const struct {
        const char* version;
        const char* loaded;
    } cases[] = {{"vista", "dwmapi before 0 after 1"}, {"win7", "dwmapi before 0 after 0"},
                 {"winxp64", "dwmapi before 0 after 0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        HKEY hKey = nullptr;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, kAppDefaults, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey,
                                    nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExA(hKey, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.version),
                         static_cast<DWORD>(strlen(c.version) + 1));
        ::RegCloseKey(hKey);
        ProcessOptions options;
        options.env = {{"WINEDEBUG", "-all,+dwmapi"}};
        const ProcessResult r = RunProgram(BinDir() + "\\skin_dialog_probe.exe", {}, options);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, kAppDefaults);
        EXPECT_EQ(r.exitCode, 0u);
        EXPECT_NE(r.out.find(c.loaded), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("result 1"), std::string::npos) << r.out;
    }
}

}  // namespace
