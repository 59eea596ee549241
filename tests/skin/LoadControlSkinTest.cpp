// LoadControlSkin on the selection dialog's template, with the shipped archive plus lists of
// the test's own: what is applied, where it stops, and that no scratch file stays behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/CButton.h"
#include "skin/CTPDialog.h"
#include "tests/native/skin/TarBuilder.h"
#include "tests/skin/ScratchPlace.h"
#include "tests/skin/ShippedArchive.h"
#include "tests/skin/SkinTestDialog.h"
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/GdiplusSession.h"
#include "tests/support/TempDir.h"
#include "ui/res/resource.h"

namespace {

// A tar image of the given members.
std::vector<uint8_t> TarOf(const std::vector<std::pair<std::string, std::string>>& members) {
    std::vector<uint8_t> tar;
    for (const auto& m : members) {
        char size[16];
        std::snprintf(size, sizeof size, "%011zo", m.second.size());
        TarBuilder header;
        header.Header(m.first, size);
        tar.insert(tar.end(), header.Get().begin(), header.Get().end());
        tar.insert(tar.end(), m.second.begin(), m.second.end());
        tar.resize((tar.size() + 511) / 512 * 512, 0);
    }
    tar.resize(tar.size() + 1024, 0);
    return tar;
}

// Counts the files in the scratch folder whenever the button is moved or sized, which
// LoadControlSkin does while one of its lists is open.
class CScratchProbeButton : public CTPButton {
public:
    std::string m_folder;
    std::vector<int> m_filesWhileMoved;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_WINDOWPOSCHANGING) m_filesWhileMoved.push_back(CountFiles(m_folder));
        return CTPButton::WindowProc(message, wParam, lParam);
    }
};

enum class Control { Button, Null, PlainButton, BoundHiddenWindow, ButtonBoundTo1003 };

struct Case {
    const char* what;
    Control control;
    UINT id;
    const char* imageList;
    const char* positionList;
    bool bound;           // the button object took the control
    const char* strip;    // the strip it shows, or null
    bool templatePlace;   // the control stays where the template put it
    POINT place;          // otherwise its top-left corner
    SIZE size;            // {-1, -1}: the template's size
};

class LoadControlSkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ArchiveBytes bytes = ShippedArchive();
        ASSERT_EQ(m_archive.Load(bytes.pData, bytes.nSize), 20u);
        const std::vector<uint8_t> lists = TarOf({
            {"t/img_1001.txt", "1001\timage/4wifi.bmp"},
            {"t/img_1002_only.txt", "1002\timage/4wifi.bmp\r\n"},
            {"t/img_no_strip.txt", "1001\timage/nothere.bmp"},
            {"t/img_1005.txt", "1005\timage/4wifi.bmp"},
            {"t/img_twice.txt", "1002 image/4wifi.bmp\n1001 image/4bluetooth.bmp\n1001 image/4wifi.bmp\n"},
            {"t/empty.txt", ""},
            {"t/pos_move.txt", "1001\t30\t40\t-1\t500"},
            {"t/pos_rect.txt", "1001\t10\t20\t110\t84"},
            {"t/pos_unknown_first.txt", "1004\t1\t1\t-1\t-1\r\n1001\t30\t40\t-1\t-1"},
            {"t/pos_other.txt", "1002\t91\t87\t-1\t-1"},
            {"t/pos_twice.txt", "1003 168 87 -1 -1\n1001 30 40 -1 -1\n1001 60 70 -1 -1\n"},
        });
        ASSERT_EQ(m_archive.Load(lists.data(), lists.size()), 11u);
    }

    GdiplusSession m_gdiplus;
    SkinArchive m_archive;
    TempDir m_tmp;
};

TEST_F(LoadControlSkinTest, AppliesWhatItCanAndStopsWhereTheListsSay) {
    const SIZE strip = {75, 64}, empty = {0, 0}, asTemplate = {-1, -1};
    const POINT none = {0, 0};
    const Case cases[] = {
        {"shipped lists", Control::Button, 1002, "image/kon_main.txt", "image/kon_main.pos.txt", true,
         "image/4wifi.bmp", false, {91, 87}, strip},
        {"right negative only moves", Control::Button, 1001, "t/img_1001.txt", "t/pos_move.txt", true,
         "image/4wifi.bmp", false, {30, 40}, strip},
        {"first line for the id wins", Control::Button, 1001, "t/img_twice.txt", "t/pos_twice.txt", true,
         "image/4bluetooth.bmp", false, {30, 40}, strip},
        {"null control", Control::Null, 1001, "t/img_1001.txt", "t/pos_move.txt", false, nullptr, true, none,
         asTemplate},
        {"image list missing", Control::Button, 1001, "t/none.txt", "t/pos_move.txt", false, nullptr, true, none,
         asTemplate},
        {"no image line for the id", Control::Button, 1001, "t/img_1002_only.txt", "t/pos_move.txt", false,
         nullptr, true, none, asTemplate},
        {"empty image list", Control::Button, 1001, "t/empty.txt", "t/pos_move.txt", false, nullptr, true, none,
         asTemplate},
        {"strip not in the archive", Control::Button, 1001, "t/img_no_strip.txt", "t/pos_move.txt", true, nullptr,
         false, {30, 40}, empty},
        {"dialog lacks the control", Control::Button, 1005, "t/img_1005.txt", "t/pos_move.txt", false, nullptr,
         true, none, asTemplate},
        {"position list missing", Control::Button, 1001, "t/img_1001.txt", "t/none.txt", true, "image/4wifi.bmp",
         true, none, strip},
        {"unknown id first", Control::Button, 1001, "t/img_1001.txt", "t/pos_unknown_first.txt", true,
         "image/4wifi.bmp", true, none, strip},
        {"no position line for the id", Control::Button, 1001, "t/img_1001.txt", "t/pos_other.txt", true,
         "image/4wifi.bmp", true, none, strip},
        {"empty position list", Control::Button, 1001, "t/img_1001.txt", "t/empty.txt", true, "image/4wifi.bmp",
         true, none, strip},
        {"not an image button", Control::PlainButton, 1001, "t/img_1001.txt", "t/pos_move.txt", false, nullptr,
         true, none, asTemplate},
        // Binding fails when the object already has a window: the list must not move that one.
        {"button already bound elsewhere", Control::ButtonBoundTo1003, 1001, "t/img_1001.txt", "t/pos_move.txt",
         true, nullptr, true, none, asTemplate},
        {"right not negative takes the rectangle and shows", Control::BoundHiddenWindow, 1001, "t/img_1001.txt",
         "t/pos_rect.txt", false, nullptr, false, {10, 20}, {100, 64}},
    };
    LongFolder longTmp;
    for (const bool bScratch : {true, false}) {
        SCOPED_TRACE(bScratch ? "through scratch files" : "where no scratch file can be made");
        // Where none can be made the lists are read from memory, with the same results.
        std::optional<ScratchPlace> place;
        if (bScratch) place.emplace(m_tmp.Path());
        else place.emplace(longTmp.Path(), kUnwritableFolder);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            CSkinTestDlg dlg(IDD_KADO_DIALOG, m_archive.FindStream("image/W3x_map.png"));
            dlg.m_bRunBase = false;
            CScratchProbeButton button;
            button.m_folder = m_tmp.Path();
            CButton plain;
            CWnd window;
            dlg.m_beforeBase = [&](CSkinTestDlg& d) {
                const HWND hControl = ::GetDlgItem(d.m_hWnd, static_cast<int>(c.id));
                const RECT before = hControl ? ChildRect(hControl) : RECT{};
                RECT others[3];
                for (int i = 0; i < 3; ++i) others[i] = ChildRect(::GetDlgItem(d.m_hWnd, 1001 + i));
                CWnd* control = &button;
                if (c.control == Control::Null) control = nullptr;
                if (c.control == Control::PlainButton) control = &plain;
                if (c.control == Control::BoundHiddenWindow) {
                    ASSERT_TRUE(window.SubclassDlgItem(c.id, &d));
                    ::ShowWindow(window.m_hWnd, SW_HIDE);
                    control = &window;
                }
                if (c.control == Control::ButtonBoundTo1003) {
                    ASSERT_TRUE(button.SubclassDlgItem(1003, &d));
                }

                d.LoadControlSkin(control, c.id, m_archive, c.imageList, c.positionList);

                EXPECT_EQ(CountFiles(m_tmp.Path()), 0) << "scratch files left";
                EXPECT_EQ(button.m_hWnd != nullptr, c.bound);
                EXPECT_EQ(plain.m_hWnd, nullptr);
                for (int i = 0; i < 3; ++i) {
                    if (1001 + i == static_cast<int>(c.id)) continue;
                    const RECT now = ChildRect(::GetDlgItem(d.m_hWnd, 1001 + i));
                    EXPECT_TRUE(::EqualRect(&now, &others[i])) << "control " << 1001 + i << " was changed";
                }
                if (!hControl) return;
                const RECT after = ChildRect(hControl);
                const POINT at = c.templatePlace ? POINT{before.left, before.top} : c.place;
                EXPECT_EQ(after.left, at.x);
                EXPECT_EQ(after.top, at.y);
                const SIZE size = c.size.cx < 0 ? SIZE{before.right - before.left, before.bottom - before.top} : c.size;
                EXPECT_EQ(after.right - after.left, size.cx);
                EXPECT_EQ(after.bottom - after.top, size.cy);
                if (c.control == Control::BoundHiddenWindow) {
                    EXPECT_TRUE(::GetWindowLongPtrA(hControl, GWL_STYLE) & WS_VISIBLE);  // the dialog itself is hidden
                }
                if (c.strip) {
                    const Pixels cells = DecodePixels(m_archive.FindStream(c.strip));
                    EXPECT_EQ(MatchCell(DrawThroughParent(d, button, 75, 64), cells, 75), 0) << c.strip;
                }
                // While the button was being sized or moved exactly one list was open, in TMP.
                for (int n : button.m_filesWhileMoved) EXPECT_EQ(n, bScratch ? 1 : 0);
            };
            EXPECT_EQ(dlg.DoModal(), IDOK);
            button.Detach();
            window.Detach();
        }
    }
    EXPECT_EQ(CountFiles(m_tmp.Path()), 0);
}

}  // namespace
