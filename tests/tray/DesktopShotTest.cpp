// DesktopShot, the helper behind ./run --screenshot, with a radio pop-up open: its picture
// is the screen as Windows programs see it, so around the pop-up's shape it shows the
// desktop beneath (the X server's own picture has a black rectangle there), and the tray
// icon as the notification area shows it.
#include <gtest/gtest.h>

#include <string>

#include "tests/skin/SkinTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TempDir.h"
#include "tests/tray/KadoFixture.h"
#include "tests/tray/PopupPictures.h"

namespace {

class DesktopShot : public KadoPointerTest {
protected:
    // The picture DesktopShot.exe saves, decoded; none when it failed.
    Pixels Take() const {
        const std::string path = m_dir.File("desktop.png");
        const ProcessResult run = RunProgram(BinDir() + "\\DesktopShot.exe", {path});
        EXPECT_EQ(run.exitCode, 0u) << run.err;
        const std::string png = ReadFileText(path);
        StreamOnBytes stream(png.data(), png.size());
        return DecodePixels(stream.Get());
    }

    TempDir m_dir;
};

TEST_F(DesktopShot, ShowsTheDesktopAroundTheOpenPopupsShapeAndTheTrayIcon) {
    StartKado();
    RECT iconAt = {};
    Pixels icon;
    ASSERT_NE(ShownTrayState(&iconAt, &icon), 0u) << "no tray icon";
    // The desktop where the pop-up will open, before it does.
    const RECT area = CentredRect(kThreeButtons.width, kThreeButtons.height);
    const Pixels desktop = CaptureScreen(&area);

    // A pop-up left alone closes after a few seconds: a picture taken after that is retaken.
    Pixels shot, open;
    HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
    for (int attempt = 0; attempt < 3 && open.width == 0; ++attempt) {
        ASSERT_TRUE(WaitForPopupGone());
        HWND popup = OpenPopupByHotkey();
        ASSERT_NE(popup, nullptr);
        const RECT r = WindowRect(popup);
        ASSERT_TRUE(::EqualRect(&r, &area));
        ASSERT_NE(::GetWindowRgn(popup, shape), ERROR) << "the pop-up has no shape";
        shot = Take();
        if (Popup() == popup) open = CaptureScreen(&area);
    }
    ASSERT_GT(open.width, 0) << "the pop-up closed before every picture was taken";
    ASSERT_EQ(shot.width, ::GetSystemMetrics(SM_CXSCREEN));
    ASSERT_EQ(shot.height, ::GetSystemMetrics(SM_CYSCREEN));

    // Outside the shape the desktop as it was, never black; inside, the pop-up as this
    // program sees it.
    const Pixels inPicture = Crop(shot, area.left, area.top, desktop.width, desktop.height);
    int outside = 0, notDesktop = 0, black = 0, inside = 0, notPopup = 0;
    for (int y = 0; y < desktop.height; ++y) {
        for (int x = 0; x < desktop.width; ++x) {
            const Pixels one = Crop(inPicture, x, y, 1, 1);
            if (::PtInRegion(shape, x, y)) {
                ++inside;
                if (!SamePixels(one, Crop(open, x, y, 1, 1), 3)) ++notPopup;
                continue;
            }
            ++outside;
            if (!SamePixels(one, Crop(desktop, x, y, 1, 1))) ++notDesktop;
            if ((one.At(0, 0) & 0x00FFFFFFu) == 0) ++black;
        }
    }
    ::DeleteObject(shape);
    EXPECT_GT(outside, 0);
    EXPECT_EQ(notDesktop, 0) << "of " << outside << " pixels outside the shape";
    EXPECT_EQ(black, 0) << "of " << outside << " pixels outside the shape";
    EXPECT_LT(notPopup, inside / 100) << "of " << inside << " pixels of the pop-up";
    EXPECT_TRUE(SamePixels(Crop(shot, iconAt.left, iconAt.top, icon.width, icon.height), icon)) << "the tray icon";
    std::printf("[ picture  ] %s\n", SaveScreenshot(shot, "desktop_shot").c_str());
    ExitKado();
}

}  // namespace
