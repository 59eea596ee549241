// RegionBuildBench [ITERATIONS]: the pop-up's window region from its 257 x 201 background
// "image/W3x_map.png" (the skin archive the program carries, decoded as the dialog decodes
// it), built from one Bitmap::GetPixel per pixel and from one Bitmap::LockBits, each up to
// the HRGN. The two alternate, the order swapping each iteration; medians and the ratio.
#include "bench/BenchKado.h"

#include <gdiplus.h>

#include <cstdlib>

#include "skin/AlphaRegionGdiplus.h"
#include "skin/CTPButton.h"
#include "skin/SkinArchive.h"

namespace {

double TimeRegion(bool locked, Gdiplus::Bitmap* image, size_t& runs) {
    const double t0 = NowMs();
    const AlphaRegion region = locked ? *AlphaRegionFromLockedBits(image, 0) : AlphaRegionByPixel(image, 0);
    HRGN hRgn = CreateRegionFromRuns(region);
    const double t = NowMs() - t0;
    runs = region.rects.size();
    ::DeleteObject(hRgn);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const int iterations = argc > 1 ? atoi(argv[1]) : 500;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 1;
    HRSRC hRes = ::FindResourceA(nullptr, MAKEINTRESOURCEA(149), "tar");
    HGLOBAL hData = hRes ? ::LoadResource(nullptr, hRes) : nullptr;
    SkinArchive archive;
    if (!hData || !archive.Load(::LockResource(hData), ::SizeofResource(nullptr, hRes))) {
        fprintf(stderr, "no skin archive\n");
        return 1;
    }
    int status = 0;
    {
        Gdiplus::Bitmap* image = DecodeSkinImage(archive.FindStream("image/W3x_map.png"));
        if (!image || image->GetWidth() != 257 || !AlphaRegionFromLockedBits(image, 0)) {
            fprintf(stderr, "cannot decode or lock image/W3x_map.png\n");
            return 1;
        }
        const AlphaRegion a = AlphaRegionByPixel(image, 0), b = *AlphaRegionFromLockedBits(image, 0);
        if (RegionDataBytes(a) != RegionDataBytes(b)) {
            fprintf(stderr, "the two regions differ\n");
            status = 2;
        }
        std::vector<double> byPixel, locked;
        size_t runs = 0;
        for (int i = -20; i < iterations; ++i) {  // 20 to warm up
            const bool lockedFirst = i % 2 != 0;
            const double first = TimeRegion(lockedFirst, image, runs);
            const double second = TimeRegion(!lockedFirst, image, runs);
            if (i < 0) continue;
            (lockedFirst ? locked : byPixel).push_back(first);
            (lockedFirst ? byPixel : locked).push_back(second);
        }
        delete image;
        const Figures p = Summarise(byPixel), l = Summarise(locked);
        printf("image/W3x_map.png, 257 x 201, %zu runs; %d iterations each, alternating\n", runs, iterations);
        printf("GetPixel per pixel: median %.3f ms (min %.3f, max %.3f)\n", p.median, p.low, p.high);
        printf("LockBits once:      median %.3f ms (min %.3f, max %.3f)\n", l.median, l.low, l.high);
        printf("ratio (LockBits / GetPixel): %.4f; GetPixel / LockBits: %.1f\n", l.median / p.median, p.median / l.median);
    }
    archive.ReleaseAll();
    Gdiplus::GdiplusShutdown(token);
    return status;
}
