// Decoding a skin image when GDI+ has no memory for the image object. This program puts
// its own GdipAlloc in place of GDI+'s (the linker takes a definition of the program's
// before the import library's), failing on cue and handing every other call on.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include "skin/CTPButton.h"
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/GdiplusSession.h"

namespace {

bool s_bAllocFails = false;

// A 1 x 1 GIF.
const uint8_t kDot[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0,
                        0xFF, 0xFF, 0xFF, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44,
                        0x01, 0, 0x3B};

}  // namespace

namespace Gdiplus {
namespace DllExports {
extern "C" void* WINGDIPAPI GdipAlloc(size_t size) {
    using Alloc = void*(WINGDIPAPI*)(size_t);
    static const Alloc s_pfnReal =
        reinterpret_cast<Alloc>(::GetProcAddress(::LoadLibraryA("gdiplus.dll"), "GdipAlloc"));
    return s_bAllocFails ? nullptr : s_pfnReal(size);
}
}  // namespace DllExports
}  // namespace Gdiplus

TEST(DecodeSkinImage, NoMemoryForTheImageGivesNoImage) {
    GdiplusSession gdiplus;
    ASSERT_EQ(gdiplus.Status(), Gdiplus::Ok);
    StreamOnBytes stream(kDot, sizeof kDot);
    s_bAllocFails = true;
    Gdiplus::Bitmap* none = DecodeSkinImage(stream.Get());
    s_bAllocFails = false;
    EXPECT_EQ(none, nullptr);

    Gdiplus::Bitmap* dot = DecodeSkinImage(stream.Get());
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->GetWidth(), 1u);
    delete dot;
}
