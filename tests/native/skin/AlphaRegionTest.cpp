// Region runs from alpha: the shipped backgrounds, small drawn images, failed reads, and the
// region data block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "skin/AlphaRegion.h"
#include "tests/native/skin/SkinFixtures.h"

namespace {

// Checks how the alpha of single pixels becomes the rectangles of a region, and how those become a
// block of bytes. Images come from fixture files through LoadFixture and RegionOf, or from rows of
// characters through Drawn; both ways end in BuildAlphaRegion, which asks a callback for each
// alpha and accepts an empty answer as a failed read. The tests compare rectangles, bounds and
// capacity, then read the block from RegionDataBytes field by field.
void PrintRect(const RegionRect& r, std::ostream* os) { *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")"; }

}  // namespace

// GoogleTest finds PrintTo through the namespace of its argument's type, so it has to stand
// outside the unnamed namespace.
void PrintTo(const RegionRect& r, std::ostream* os) { PrintRect(r, os); }

namespace {

struct RgbaImage {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Four bytes per pixel with alpha last, and no padding between rows: in an image 257 wide,
    // pixel (2,1) has its alpha at (257 + 2) * 4 + 3 = 1039. Widening y first keeps the product
    // out of 32-bit arithmetic.
    uint8_t Alpha(uint32_t x, uint32_t y) const { return rgba[(size_t{y} * width + x) * 4 + 3]; }
};

RgbaImage LoadFixture(const char* name) {
    const std::vector<uint8_t> bytes = ReadFileBytes(std::string(KADO_SKIN_FIXTURES "/") + name);
    RgbaImage img;
    // The file starts with width and height, four bytes each in the host's byte order, and the
    // pixels follow from byte 8.
    std::memcpy(&img.width, bytes.data(), 4);
    std::memcpy(&img.height, bytes.data() + 4, 4);
    img.rgba.assign(bytes.begin() + 8, bytes.end());
    // ASSERT_EQ cannot be used here, as it returns without a value and this function returns an
    // image.
    EXPECT_EQ(img.rgba.size(), size_t{img.width} * img.height * 4);
    return img;
}

AlphaRegion RegionOf(const RgbaImage& img) {
    // Key 0 leaves out only fully transparent pixels; alpha 1 already counts as inside.
    return BuildAlphaRegion(img.width, img.height, 0,
                            [&](uint32_t x, uint32_t y) -> std::optional<uint8_t> { return img.Alpha(x, y); });
}

TEST(AlphaRegion, ShippedSelectionBackground) {
    const RgbaImage img = LoadFixture("W3x_map.rgba");
    ASSERT_EQ(img.width, 257u);
    ASSERT_EQ(img.height, 201u);
    const AlphaRegion r = RegionOf(img);
    EXPECT_EQ(r.rects.size(), 254u);
    EXPECT_EQ(r.bounds, (RegionRect{8, 5, 250, 200}));
    // 254 rectangles round up to 300, and the block is sized by that capacity, not by the count.
    EXPECT_EQ(r.nCapacity, 300u);
    EXPECT_EQ(RegionDataBytes(r).size(), 32u + 300 * 16);
}

TEST(AlphaRegion, ShippedSwitchOffBackgroundHasOneRunPerRow) {
    const RgbaImage img = LoadFixture("W1x_map.rgba");
    ASSERT_EQ(img.width, 104u);
    ASSERT_EQ(img.height, 156u);
    const AlphaRegion r = RegionOf(img);
    ASSERT_EQ(r.rects.size(), 156u);
    for (size_t y = 0; y < r.rects.size(); ++y) {
        // With 156 rectangles for 156 rows, each at its own row's index and one pixel tall, no row
        // can be empty or split.
        EXPECT_EQ(r.rects[y].top, static_cast<int32_t>(y));
        EXPECT_EQ(r.rects[y].bottom, static_cast<int32_t>(y + 1));
    }
    EXPECT_EQ(r.bounds, (RegionRect{8, 0, 95, 156}));
    EXPECT_EQ(r.nCapacity, 200u);
}

// Images drawn as text, one string per row: '#' opaque, '.' transparent (alpha 0),
// '-' nearly transparent (alpha 1), '?' a pixel that cannot be read.
AlphaRegion Drawn(const std::vector<std::string>& rows, uint8_t key = 0) {
    // The first row sets the width for the whole image, so the other rows must be at least as
    // long; no rows at all give a 0 by 0 image.
    const uint32_t w = rows.empty() ? 0 : static_cast<uint32_t>(rows[0].size());
    return BuildAlphaRegion(w, static_cast<uint32_t>(rows.size()), key,
                            [&](uint32_t x, uint32_t y) -> std::optional<uint8_t> {
                                switch (rows[y][x]) {
                                case '#': return 0xFF;
                                case '-': return 1;
                                case '.': return 0;
                                default: return std::nullopt;
                                }
                            });
}

TEST(AlphaRegion, RunsFromDrawnImages) {
    // Bounds of a region without rectangles: left and top at the largest int32_t, right and bottom
    // at 0.
    const RegionRect kStart{0x7FFFFFFF, 0x7FFFFFFF, 0, 0};
    const struct {
        const char* what;
        std::vector<std::string> rows;
        // Pixels whose alpha equals the key are outside, all others inside.
        uint8_t key;
        // Listed row by row from left to right; right and bottom are exclusive, so one pixel at
        // (1,0) is {1, 0, 2, 1}.
        std::vector<RegionRect> rects;
        RegionRect bounds;
    } cases[] = {
        {"fully transparent", {"....", "...."}, 0, {}, kStart},
        {"empty image", {}, 0, {}, kStart},
        {"opaque row spans the full width", {"#####"}, 0, {{0, 0, 5, 1}}, {0, 0, 5, 1}},
        {"one transparent pixel splits a row", {"##.##"}, 0, {{0, 0, 2, 1}, {3, 0, 5, 1}}, {0, 0, 5, 1}},
        {"runs per row", {"..##", "#...", ".#.#"}, 0,
         {{2, 0, 4, 1}, {0, 1, 1, 2}, {1, 2, 2, 3}, {3, 2, 4, 3}}, {0, 0, 4, 3}},
        {"nearly transparent is inside with key 0", {".-."}, 0, {{1, 0, 2, 1}}, {1, 0, 2, 1}},
        {"key 255 cuts the opaque pixels", {"#.#-#"}, 255, {{1, 0, 2, 1}, {3, 0, 4, 1}}, {1, 0, 4, 1}},
        {"failed reads before any success count as opaque", {"??.#"}, 0, {{0, 0, 2, 1}, {3, 0, 4, 1}}, {0, 0, 4, 1}},
        {"failed reads repeat the last read pixel", {"#.??#", "??##."}, 0,
         {{0, 0, 1, 1}, {4, 0, 5, 1}, {0, 1, 4, 2}}, {0, 0, 5, 2}},
        {"the last pixel read carries over rows", {"##.", "??#"}, 0, {{0, 0, 2, 1}, {2, 1, 3, 2}}, {0, 0, 3, 2}},
        {"failed reads with key 255 count as the key", {"??#.#"}, 255, {{3, 0, 4, 1}}, {3, 0, 4, 1}},
    };
    for (const auto& c : cases) {
        const AlphaRegion r = Drawn(c.rows, c.key);
        EXPECT_EQ(r.rects, c.rects) << c.what;
        EXPECT_EQ(r.bounds, c.bounds) << c.what;
        EXPECT_EQ(r.nCapacity, 100u) << c.what;
    }
}

TEST(AlphaRegion, ReadsEveryPixelOnceRowByRow) {
    const std::vector<std::string> rows = {"#.##.", "..#..", "#####"};
    std::vector<std::pair<uint32_t, uint32_t>> reads;
    BuildAlphaRegion(5, 3, 0, [&](uint32_t x, uint32_t y) -> std::optional<uint8_t> {
        reads.emplace_back(x, y);
        return rows[y][x] == '#' ? 0xFF : 0;
    });
    std::vector<std::pair<uint32_t, uint32_t>> expected;
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 5; ++x) expected.emplace_back(x, y);
    // Order matters as much as the count, since a failed read takes the alpha of the pixel read
    // just before it.
    EXPECT_EQ(reads, expected);
}

TEST(AlphaRegion, CapacityGrowsInStepsOfAHundred) {
    const struct {
        // Also the height of the image. A full hundred does not grow the capacity, one more does,
        // and no rectangles still give 100.
        uint32_t rects;
        uint32_t capacity;
    } cases[] = {{0, 100}, {100, 100}, {101, 200}, {200, 200}, {201, 300}};
    for (const auto& c : cases) {
        // A one-pixel-wide opaque column gives one rectangle per row.
        const AlphaRegion r = BuildAlphaRegion(1, c.rects, 0, [](uint32_t, uint32_t) -> std::optional<uint8_t> { return 0xFF; });
        EXPECT_EQ(r.rects.size(), c.rects);
        EXPECT_EQ(r.nCapacity, c.capacity) << c.rects << " rectangles";
    }
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    // Lowest byte first. The top byte is cast before its shift because a value of 0x80 or more
    // would not fit a signed int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(AlphaRegion, RegionDataHoldsHeaderRectanglesAndZeroFill) {
    const AlphaRegion r = Drawn({"##.##", ".###."});
    const std::vector<uint8_t> b = RegionDataBytes(r);
    ASSERT_EQ(b.size(), 32u + 100 * 16);
    // The third field is the number of rectangles in use, 3, not the capacity of 100; the last
    // four are the bounds (0,0)-(5,2).
    const uint32_t header[] = {32, 1, 3, 0, 0, 0, 5, 2};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(Le32(b, i * 4), header[i]) << "header field " << i;
    const uint32_t rects[] = {0, 0, 2, 1, 3, 0, 5, 1, 1, 1, 4, 2};
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(Le32(b, 32 + i * 4), rects[i]) << "rectangle field " << i;
    // The three rectangles end at byte 32 + 48 = 80; the unused capacity up to byte 1632 must be
    // zero. ASSERT stops at the first wrong byte instead of reporting each one.
    for (size_t i = 32 + 3 * 16; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << "byte " << i;

    const std::vector<uint8_t> empty = RegionDataBytes(Drawn({"..."}));
    EXPECT_EQ(Le32(empty, 8), 0u);
    // With a count of 0 the starting bounds are written out as they are, not replaced by an empty
    // rectangle at the origin.
    EXPECT_EQ(Le32(empty, 16), 0x7FFFFFFFu);
    EXPECT_EQ(Le32(empty, 20), 0x7FFFFFFFu);
    EXPECT_EQ(Le32(empty, 24), 0u);
}

}  // namespace
