// Regions from pixels that GDI+ decodes out of the archive, handed to GDI as region data.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "skin/AlphaRegion.h"
#include "skin/AlphaRegionGdiplus.h"
#include "skin/CTPDialog.h"
#include "skin/SkinArchive.h"
#include "tests/skin/ShippedArchive.h"
#include "tests/support/GdiplusSession.h"

namespace {

// The serialised block must line up with the structures ExtCreateRegion reads.
static_assert(sizeof(RGNDATAHEADER) == REGION_HEADER_SIZE, "region header size");
// RegionDataBytes returns plain bytes that the tests cast to RGNDATA, so the first rectangle has
// to start exactly where the header ends.
static_assert(offsetof(RGNDATA, Buffer) == REGION_HEADER_SIZE, "rectangles follow the header");
static_assert(sizeof(RECT) == REGION_RECT_SIZE, "rectangle size");
// Four DWORDs come before rcBound: 4 * 4 = 16.
static_assert(offsetof(RGNDATAHEADER, rcBound) == 16, "bounds offset");

class GdiplusRegionTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so ReleaseAll also has to
    // cope with an archive that did not load.
    void SetUp() override {
        ASSERT_EQ(m_gdiplus.Status(), Gdiplus::Ok);
        const ArchiveBytes bytes = ShippedArchive();
        ASSERT_EQ(m_archive.Load(bytes.pData, bytes.nSize), 20u);
    }
    void TearDown() override { m_archive.ReleaseAll(); }

    // The alpha region of an archive image, read pixel by pixel as the dialog reads it.
    AlphaRegion RegionOf(const char* name) {
        // The flat API hands out a raw handle that no destructor frees, hence the GdipDisposeImage
        // before the return.
        Gdiplus::GpBitmap* bitmap = nullptr;
        EXPECT_EQ(Gdiplus::DllExports::GdipCreateBitmapFromStream(m_archive.FindStream(name), &bitmap), Gdiplus::Ok);
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded by
        // the EXPECT above and the caller goes on with an empty region.
        if (!bitmap) return AlphaRegion();
        UINT w = 0, h = 0;
        Gdiplus::DllExports::GdipGetImageWidth(bitmap, &w);
        Gdiplus::DllExports::GdipGetImageHeight(bitmap, &h);
        // The key is 0, so fully transparent pixels are outside. A pixel that GDI+ fails to read
        // is reported as nullopt, which keeps it distinct from a real alpha of 0.
        const AlphaRegion region = BuildAlphaRegion(w, h, 0, [&](uint32_t x, uint32_t y) -> std::optional<uint8_t> {
            Gdiplus::ARGB argb = 0;
            if (Gdiplus::DllExports::GdipBitmapGetPixel(bitmap, x, y, &argb) != Gdiplus::Ok) return std::nullopt;
            // ARGB keeps alpha in its top byte: 0x80FF0000 >> 24 is 0x80.
            return static_cast<uint8_t>(argb >> 24);
        });
        Gdiplus::DllExports::GdipDisposeImage(bitmap);
        return region;
    }

    GdiplusSession m_gdiplus;  // outlives the archive's images
    SkinArchive m_archive;
};

TEST_F(GdiplusRegionTest, SelectionBackgroundGivesTheRegionGdiAccepts) {
    const AlphaRegion region = RegionOf("image/W3x_map.png");
    EXPECT_EQ(region.rects.size(), 254u);
    EXPECT_EQ(region.bounds, (RegionRect{8, 5, 250, 200}));
    // Capacity goes up in steps of 100, so 254 runs need 300 slots.
    EXPECT_EQ(region.nCapacity, 300u);

    const std::vector<uint8_t> data = RegionDataBytes(region);
    // The block is sized by capacity, not by the number of runs: 32 + 300 * 16 = 4832 bytes, of
    // which the last 46 slots hold no run.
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
        // The right edge is exclusive, so the last pixel of a run is right - 1.
        EXPECT_TRUE(PtInRegion(hRgn, r.right - 1, r.top));
        // A run starting at column 0 has no left neighbour in the image. For the others the
        // neighbour must be outside, or the run would have started earlier.
        if (r.left > 0) {
            EXPECT_FALSE(PtInRegion(hRgn, r.left - 1, r.top));
        }
    }
    DeleteObject(hRgn);
}

TEST_F(GdiplusRegionTest, SwitchOffBackgroundHasOneRunPerRow) {
    const AlphaRegion region = RegionOf("image/W1x_map.png");
    // The bounds are 156 rows high, which matches 156 runs at one per row.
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
    // No runs must still give a valid handle: an empty region is not the same as the null that
    // means failure.
    ASSERT_NE(hRgn, nullptr);
    RECT box;
    EXPECT_EQ(GetRgnBox(hRgn, &box), NULLREGION);
    DeleteObject(hRgn);
}

// Locked bits against one GetPixel per pixel: the same runs, bounds and capacity, the same
// region data, and regions GDI finds equal and serialises alike.
void ExpectSameRegions(Gdiplus::Bitmap* image, BYTE key, const char* what) {
    SCOPED_TRACE(what);
    const AlphaRegion byPixel = AlphaRegionByPixel(image, key);
    const std::optional<AlphaRegion> locked = AlphaRegionFromLockedBits(image, key);
    // Stops before the optional is dereferenced below. ASSERT leaves only this helper, so a
    // caller's loop goes on to its next image.
    ASSERT_TRUE(locked.has_value()) << "the bitmap could not be locked";
    EXPECT_EQ(locked->rects, byPixel.rects);
    EXPECT_EQ(locked->bounds, byPixel.bounds);
    EXPECT_EQ(locked->nCapacity, byPixel.nCapacity);
    EXPECT_EQ(RegionDataBytes(*locked), RegionDataBytes(byPixel));

    HRGN a = CreateRegionFromRuns(byPixel);
    HRGN b = CreateRegionFromRuns(*locked);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(EqualRgn(a, b));
    // With a null buffer GetRegionData returns the size needed; the calls below then fill buffers
    // of exactly that size and return the same number.
    const DWORD na = GetRegionData(a, 0, nullptr), nb = GetRegionData(b, 0, nullptr);
    ASSERT_EQ(na, nb);
    std::vector<BYTE> da(na), db(nb);
    EXPECT_EQ(GetRegionData(a, na, reinterpret_cast<RGNDATA*>(da.data())), na);
    EXPECT_EQ(GetRegionData(b, nb, reinterpret_cast<RGNDATA*>(db.data())), nb);
    EXPECT_EQ(da, db);
    // The dialog's own function, whichever way it reads, gives that region too.
    HRGN c = CTPDialog::CreateRegionFromAlpha(image, key);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(EqualRgn(a, c));
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(c);
}

TEST_F(GdiplusRegionTest, LockedBitsGiveTheSameRegionsAsPixelReadsForBothBackgrounds) {
    struct Shipped {
        const char* name;
        size_t runs;
        RegionRect bounds;
    };
    // Fixed numbers, the same as in the pixel-read tests above. Comparing the two readers alone
    // would miss an error they share.
    const Shipped shipped[] = {{"image/W3x_map.png", 254, {8, 5, 250, 200}}, {"image/W1x_map.png", 156, {8, 0, 95, 156}}};
    for (const Shipped& s : shipped) {
        Gdiplus::Bitmap image(m_archive.FindStream(s.name));
        ASSERT_EQ(image.GetLastStatus(), Gdiplus::Ok) << s.name;
        const std::optional<AlphaRegion> locked = AlphaRegionFromLockedBits(&image, 0);
        ASSERT_TRUE(locked.has_value()) << s.name;
        EXPECT_EQ(locked->rects.size(), s.runs) << s.name;
        EXPECT_EQ(locked->bounds, s.bounds) << s.name;
        ExpectSameRegions(&image, 0, s.name);
    }
}

// A small bitmap of format whose pixel (x, y) has the alpha rows[y][x] (colour grey).
std::unique_ptr<Gdiplus::Bitmap> Drawn(const std::vector<std::vector<BYTE>>& rows,
                                       Gdiplus::PixelFormat format = PixelFormat32bppARGB) {
    // Needs at least one row, and the first row sets the width: a shorter later row would be read
    // past its end.
    const INT w = static_cast<INT>(rows[0].size()), h = static_cast<INT>(rows.size());
    auto image = std::make_unique<Gdiplus::Bitmap>(w, h, format);
    for (INT y = 0; y < h; ++y)
        for (INT x = 0; x < w; ++x)
            image->SetPixel(x, y, Gdiplus::Color(rows[y][x], 0x80, 0x80, 0x80));
    return image;
}

TEST_F(GdiplusRegionTest, LockedBitsGiveTheSameRegionsAsPixelReadsForEdgeCases) {
    using Rows = std::vector<std::vector<BYTE>>;
    const BYTE T = 0, O = 0xFF;
    struct Case {
        const char* what;
        Rows rows;
        // Runs are counted row by row and not joined across rows, so two opaque rows give 2. In
        // "alpha 0 against 1" the rows give 2 + 2 + 1 = 5. Every alpha other than the key is
        // inside, which is why 1, 2, 0x7F, 0xFE and 0xFF form a single run.
        size_t runs;  // with key 0
    };
    const Case cases[] = {
        {"all transparent", {{T, T, T, T, T}, {T, T, T, T, T}, {T, T, T, T, T}}, 0},
        {"a fully opaque row", {{T, T, T, T, T}, {O, O, O, O, O}, {T, T, T, T, T}}, 1},
        {"all opaque", {{O, O, O}, {O, O, O}}, 2},
        {"a single transparent pixel in a row", {{O, O, T, O, O}, {O, O, O, O, T}, {T, O, O, O, O}}, 4},
        {"alpha 0 against 1", {{0, 1, 0, 1, 1}, {1, 0, 0, 0, 1}, {0, 0, 1, 0, 0}}, 5},
        {"alpha 0, 1, 2, 0x7F, 0xFE, 0xFF", {{0, 1, 2, 0x7F, 0xFE, 0xFF, 0}}, 1},
        {"one pixel, opaque", {{O}}, 1},
        {"one pixel, transparent", {{T}}, 0},
        {"odd width, runs at both ends", {{O, T, T, T, T, T, O}, {O, O, O, T, O, O, O}}, 4},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Gdiplus::Bitmap> image = Drawn(c.rows);
        EXPECT_EQ(AlphaRegionByPixel(image.get(), 0).rects.size(), c.runs) << c.what;
        ExpectSameRegions(image.get(), 0, c.what);
        // Another key: alpha 1 (or 0xFF) is then the outside.
        ExpectSameRegions(image.get(), 1, c.what);
        ExpectSameRegions(image.get(), 0xFF, c.what);
    }
    // More than 100 runs, so the capacity grows; and other stored formats, converted by both.
    Rows comb(3, std::vector<BYTE>(301, T));
    // Opaque at the even columns 0 to 300 of the middle row: 151 runs of one pixel, which takes
    // the capacity from 100 to 200.
    for (size_t x = 0; x < 301; x += 2) comb[1][x] = O;
    std::unique_ptr<Gdiplus::Bitmap> wide = Drawn(comb);
    EXPECT_EQ(AlphaRegionByPixel(wide.get(), 0).nCapacity, 200u);
    ExpectSameRegions(wide.get(), 0, "151 runs in a row");
    const Rows mixed = {{0, 1, 0x80, 0xFF}, {0xFF, 0x80, 1, 0}};
    ExpectSameRegions(Drawn(mixed, PixelFormat32bppPARGB).get(), 0, "premultiplied alpha");
    // This format stores no alpha, so the values in mixed are lost and both readers must see 0xFF
    // everywhere.
    ExpectSameRegions(Drawn(mixed, PixelFormat24bppRGB).get(), 0, "no alpha: all opaque");
}

// A bitmap already locked cannot be locked again: the dialog's function then reads pixel by
// pixel, as it always did, and so keeps the contract for pixels that cannot be read.
TEST_F(GdiplusRegionTest, ABitmapThatCannotBeLockedIsReadPixelByPixel) {
    Gdiplus::Bitmap image(m_archive.FindStream("image/W1x_map.png"));
    const Gdiplus::Rect all(0, 0, static_cast<INT>(image.GetWidth()), static_cast<INT>(image.GetHeight()));
    Gdiplus::BitmapData held = {};
    ASSERT_EQ(image.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &held), Gdiplus::Ok);
    // Proves that the held lock really blocks a second one; otherwise the comparison below could
    // pass without the fallback being used.
    EXPECT_FALSE(AlphaRegionFromLockedBits(&image, 0).has_value());
    // Both regions are built while the lock is held, so the two reads meet the same conditions.
    // The unlock has to come after both.
    HRGN expected = CreateRegionFromRuns(AlphaRegionByPixel(&image, 0));
    HRGN actual = CTPDialog::CreateRegionFromAlpha(&image, 0);
    image.UnlockBits(&held);
    ASSERT_NE(actual, nullptr);
    EXPECT_TRUE(EqualRgn(actual, expected));
    DeleteObject(actual);
    DeleteObject(expected);
    // No bitmap at all: an empty region, as before.
    HRGN none = CTPDialog::CreateRegionFromAlpha(nullptr, 0);
    ASSERT_NE(none, nullptr);
    RECT box;
    EXPECT_EQ(GetRgnBox(none, &box), NULLREGION);
    DeleteObject(none);
}

}  // namespace
