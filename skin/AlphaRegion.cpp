/*
 * Turns an alpha channel into one-pixel-high rectangles, then lays them out as a region data
 * block. BuildAlphaRegion pulls each alpha value through the caller's reader, so it needs no
 * knowledge of the image; RegionDataBytes serialises its rectangles, bounds and capacity.
 */
#include "skin/AlphaRegion.h"

#include <algorithm>

AlphaRegion BuildAlphaRegion(uint32_t nWidth, uint32_t nHeight, uint8_t key, const AlphaReader& alphaAt) {
    AlphaRegion region;
    // Shared by the whole scan, so an unreadable pixel at the start of a row takes the alpha that
    // ended the row above.
    uint8_t lastAlpha = 0xFF;
    auto alpha = [&](uint32_t x, uint32_t y) {
        if (const std::optional<uint8_t> a = alphaAt(x, y)) lastAlpha = *a;
        return lastAlpha;
    };
    // 64-bit counters: a width of 2^32 - 1 must not wrap the skip past the last pixel.
    for (uint64_t y = 0; y < nHeight; ++y) {
        // With the key only at x = 3 in a row 6 wide, the first run is 0 to 3, right edge
        // exclusive; the loop's ++x then steps to 4, and the second run is 4 to 6.
        for (uint64_t x = 0; x < nWidth; ++x) {  // the pixel that ends a run is skipped
            const uint64_t start = x;
            while (x < nWidth && alpha(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) != key) ++x;
            if (x == start) continue;
            // Grows only when another rectangle needs the room: 100 rectangles keep capacity 100,
            // the 101st makes it 200.
            if (region.rects.size() == region.nCapacity) region.nCapacity += REGION_CAPACITY_STEP;
            const RegionRect r{static_cast<int32_t>(start), static_cast<int32_t>(y), static_cast<int32_t>(x),
                               static_cast<int32_t>(y + 1)};
            region.rects.push_back(r);
            region.bounds.left = std::min(region.bounds.left, r.left);
            region.bounds.top = std::min(region.bounds.top, r.top);
            region.bounds.right = std::max(region.bounds.right, r.right);
            region.bounds.bottom = std::max(region.bounds.bottom, r.bottom);
        }
    }
    return region;
}

namespace {

void Put32(std::vector<uint8_t>& out, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutRect(std::vector<uint8_t>& out, size_t offset, const RegionRect& r) {
    Put32(out, offset, static_cast<uint32_t>(r.left));
    Put32(out, offset + 4, static_cast<uint32_t>(r.top));
    Put32(out, offset + 8, static_cast<uint32_t>(r.right));
    Put32(out, offset + 12, static_cast<uint32_t>(r.bottom));
}

}  // namespace

std::vector<uint8_t> RegionDataBytes(const AlphaRegion& region) {
    // A hand-made region may list more rectangles than its capacity: room for all of them.
    const size_t nSlots = std::max<size_t>(region.nCapacity, region.rects.size());
    // One rectangle at the starting capacity of 100 still gives 32 + 100 x 16 = 1632 bytes.
    std::vector<uint8_t> out(REGION_HEADER_SIZE + nSlots * REGION_RECT_SIZE, 0);
    Put32(out, 0, REGION_HEADER_SIZE);
    Put32(out, 4, REGION_TYPE_RECTANGLES);
    Put32(out, 8, static_cast<uint32_t>(region.rects.size()));
    Put32(out, 12, 0);
    PutRect(out, 16, region.bounds);
    for (size_t i = 0; i < region.rects.size(); ++i) {
        PutRect(out, REGION_HEADER_SIZE + i * REGION_RECT_SIZE, region.rects[i]);
    }
    return out;
}
