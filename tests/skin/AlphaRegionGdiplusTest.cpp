// Regions from pixels that GDI+ decodes out of the archive, handed to GDI as region data.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <cstddef>

#include "skin/AlphaRegion.h"
#include "skin/SkinArchive.h"
#include "tests/skin/ShippedArchive.h"

namespace {

// The serialised block must line up with the structures ExtCreateRegion reads.
static_assert(sizeof(RGNDATAHEADER) == REGION_HEADER_SIZE, "region header size");
static_assert(offsetof(RGNDATA, Buffer) == REGION_HEADER_SIZE, "rectangles follow the header");
static_assert(sizeof(RECT) == REGION_RECT_SIZE, "rectangle size");
static_assert(offsetof(RGNDATAHEADER, rcBound) == 16, "bounds offset");

class GdiplusRegionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
        const ArchiveBytes bytes = ShippedArchive();
        ASSERT_EQ(m_archive.Load(bytes.pData, bytes.nSize), 20u);
    }
    void TearDown() override {
        m_archive.ReleaseAll();
        Gdiplus::GdiplusShutdown(m_token);
    }

    // The alpha region of an archive image, read pixel by pixel as the dialog reads it.
    AlphaRegion RegionOf(const char* name) {
        Gdiplus::GpBitmap* bitmap = nullptr;
        EXPECT_EQ(Gdiplus::DllExports::GdipCreateBitmapFromStream(m_archive.FindStream(name), &bitmap), Gdiplus::Ok);
        if (!bitmap) return AlphaRegion();
        UINT w = 0, h = 0;
        Gdiplus::DllExports::GdipGetImageWidth(bitmap, &w);
        Gdiplus::DllExports::GdipGetImageHeight(bitmap, &h);
        const AlphaRegion region = BuildAlphaRegion(w, h, 0, [&](uint32_t x, uint32_t y) -> std::optional<uint8_t> {
            Gdiplus::ARGB argb = 0;
            if (Gdiplus::DllExports::GdipBitmapGetPixel(bitmap, x, y, &argb) != Gdiplus::Ok) return std::nullopt;
            return static_cast<uint8_t>(argb >> 24);
        });
        Gdiplus::DllExports::GdipDisposeImage(bitmap);
        return region;
    }

    ULONG_PTR m_token = 0;
    SkinArchive m_archive;
};

TEST_F(GdiplusRegionTest, SelectionBackgroundGivesTheRegionGdiAccepts) {
    const AlphaRegion region = RegionOf("image/W3x_map.png");
    EXPECT_EQ(region.rects.size(), 254u);
    EXPECT_EQ(region.bounds, (RegionRect{8, 5, 250, 200}));
    EXPECT_EQ(region.nCapacity, 300u);

    const std::vector<uint8_t> data = RegionDataBytes(region);
    ASSERT_EQ(data.size(), 32u + 300 * 16);
    HRGN hRgn = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
    ASSERT_NE(hRgn, nullptr);
    RECT box;
    EXPECT_EQ(GetRgnBox(hRgn, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 8);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 250);
    EXPECT_EQ(box.bottom, 200);
    // Every run is inside, the pixel just left of each run is not.
    for (const RegionRect& r : region.rects) {
        EXPECT_TRUE(PtInRegion(hRgn, r.left, r.top));
        EXPECT_TRUE(PtInRegion(hRgn, r.right - 1, r.top));
        if (r.left > 0) {
            EXPECT_FALSE(PtInRegion(hRgn, r.left - 1, r.top));
        }
    }
    DeleteObject(hRgn);
}

TEST_F(GdiplusRegionTest, SwitchOffBackgroundHasOneRunPerRow) {
    const AlphaRegion region = RegionOf("image/W1x_map.png");
    EXPECT_EQ(region.rects.size(), 156u);
    EXPECT_EQ(region.bounds, (RegionRect{8, 0, 95, 156}));
    EXPECT_EQ(region.nCapacity, 200u);
    const std::vector<uint8_t> data = RegionDataBytes(region);
    HRGN hRgn = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
    ASSERT_NE(hRgn, nullptr);
    DeleteObject(hRgn);
}

TEST(RegionData, EmptyRegionIsAcceptedToo) {
    const std::vector<uint8_t> data = RegionDataBytes(AlphaRegion());
    HRGN hRgn = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
    ASSERT_NE(hRgn, nullptr);
    RECT box;
    EXPECT_EQ(GetRgnBox(hRgn, &box), NULLREGION);
    DeleteObject(hRgn);
}

}  // namespace
