#pragma once
// The alpha runs of a GDI+ bitmap (skin/AlphaRegion.h), read two ways, and the GDI region
// made of them. CTPDialog::CreateRegionFromAlpha takes the locked bits and falls back to
// the pixel-by-pixel read; both stay here for the identity test and the benchmark.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <optional>

#include "skin/AlphaRegion.h"

// One Bitmap::GetPixel per pixel. A pixel that GDI+ cannot read takes the alpha of the last
// one it could (opaque before the first), as BuildAlphaRegion says. Null reads as 0 x 0.
AlphaRegion AlphaRegionByPixel(Gdiplus::Bitmap* image, BYTE key);

// One Bitmap::LockBits of the whole image as 32bpp ARGB, then the alpha bytes. Once the
// bits are locked every pixel has been read, so no single pixel can fail; nothing when the
// bitmap cannot be locked (null, 0 x 0, already locked, a format GDI+ cannot convert).
std::optional<AlphaRegion> AlphaRegionFromLockedBits(Gdiplus::Bitmap* image, BYTE key);

// The GDI region of the runs, for the caller to own; null when GDI refuses it.
HRGN CreateRegionFromRuns(const AlphaRegion& region);
