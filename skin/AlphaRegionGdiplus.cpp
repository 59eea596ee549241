/*
 * Feeds a bitmap's alpha to BuildAlphaRegion, either pixel by pixel or from one locked copy of the
 * bits, and makes a GDI region from the result. Both readers share that scan, so they differ only
 * in how a pixel is fetched and how failure shows.
 */
#include "skin/AlphaRegionGdiplus.h"

#include <cstddef>
#include <vector>

#include "framework/Trace.h"

AlphaRegion AlphaRegionByPixel(Gdiplus::Bitmap* image, BYTE key) {
    const UINT width = image ? image->GetWidth() : 0;
    const UINT height = image ? image->GetHeight() : 0;
    // A null image gives a 0 x 0 scan, so the lambda never runs and never dereferences it.
    return BuildAlphaRegion(width, height, key, [image](uint32_t x, uint32_t y) -> std::optional<uint8_t> {
        Gdiplus::Color color;
        if (image->GetPixel(static_cast<INT>(x), static_cast<INT>(y), &color) != Gdiplus::Ok) return std::nullopt;
        return color.GetA();
    });
}

std::optional<AlphaRegion> AlphaRegionFromLockedBits(Gdiplus::Bitmap* image, BYTE key) {
    const UINT width = image ? image->GetWidth() : 0;
    const UINT height = image ? image->GetHeight() : 0;
    if (width == 0 || height == 0) return std::nullopt;
    const Gdiplus::Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData bits = {};
    const Gdiplus::Status status = image->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &bits);
    if (status != Gdiplus::Ok) {
        Trace("AlphaRegion: LockBits failed (status %d), reading pixels", static_cast<int>(status));
        return std::nullopt;
    }
    // Rows may run bottom-up in memory (a negative stride); Scan0 is always the top row.
    // Alpha is the fourth byte of each little-endian ARGB pixel.
    const BYTE* const top = static_cast<const BYTE*>(bits.Scan0);
    const ptrdiff_t stride = bits.Stride;
    AlphaRegion region = BuildAlphaRegion(width, height, key, [top, stride](uint32_t x, uint32_t y) -> std::optional<uint8_t> {
        // Signed arithmetic lets a negative stride step backwards from the top row: stride -400, x
        // = 5, y = 2 gives offset -800 + 20 + 3 = -777.
        return top[static_cast<ptrdiff_t>(y) * stride + static_cast<ptrdiff_t>(x) * 4 + 3];
    });
    // The scan must be finished by here, since top points into the locked bits; region holds only
    // its own rectangles.
    image->UnlockBits(&bits);
    return region;
}

HRGN CreateRegionFromRuns(const AlphaRegion& region) {
    const std::vector<uint8_t> data = RegionDataBytes(region);
    return ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
}
