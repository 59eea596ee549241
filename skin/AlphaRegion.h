#pragma once
// The window shape cut from an image's alpha channel: one rectangle per horizontal run of
// pixels whose alpha differs from a key, one pixel high, row by row.
//
// The rectangles, their bounds and the capacity of the buffer that held them are exactly
// what the region data handed to ExtCreateRegion holds (RegionDataBytes gives that block
// byte for byte), so the Windows side only reads pixels and creates the region.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

enum : uint32_t {
    REGION_HEADER_SIZE = 32,   // RGNDATAHEADER
    REGION_RECT_SIZE = 16,     // one RECT
    REGION_TYPE_RECTANGLES = 1,
    REGION_CAPACITY_STEP = 100,  // the buffer starts with, and grows by, this many rectangles
};

struct RegionRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    bool operator==(const RegionRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

struct AlphaRegion {
    std::vector<RegionRect> rects;
    // Smallest left and top, largest right and bottom; with no rectangle the start values.
    RegionRect bounds{0x7FFFFFFF, 0x7FFFFFFF, 0, 0};
    // Rectangles the region buffer has room for: 100, then 100 more each time it fills.
    uint32_t nCapacity = REGION_CAPACITY_STEP;
};

// Alpha of pixel (x, y), or nothing when the pixel cannot be read.
using AlphaReader = std::function<std::optional<uint8_t>(uint32_t x, uint32_t y)>;

// Reads every pixel of a width x height image once, row by row. A pixel that cannot be read
// takes the alpha of the last pixel that could (opaque, 0xFF, before the first). A pixel
// whose alpha equals key is outside the region, every other pixel inside.
AlphaRegion BuildAlphaRegion(uint32_t nWidth, uint32_t nHeight, uint8_t key, const AlphaReader& alphaAt);

// The RGNDATA block for the region: header (size 32, type 1, count, region size 0,
// bounds), then the rectangles, zero-filled up to the capacity; 32 + capacity x 16 bytes,
// little-endian 32-bit fields.
std::vector<uint8_t> RegionDataBytes(const AlphaRegion& region);
