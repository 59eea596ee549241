#include "tests/tray/PopupPictures.h"

#include <gdiplus.h>

#include <vector>

#include "skin/CTPDialog.h"
#include "tests/skin/SkinTestSupport.h"

const PopupLayout kThreeButtons = {"image/W3x_map.png", 257, 201, {8, 5, 250, 200}, {10, 166, 247, 190}};
const PopupLayout kOneButton = {"image/W1x_map.png", 104, 156, {8, 0, 95, 156}, {9, 124, 95, 148}};

PopupPictures::PopupPictures() {
    HRSRC resource = ::FindResourceA(nullptr, MAKEINTRESOURCEA(149), "TAR");
    HGLOBAL loaded = resource ? ::LoadResource(nullptr, resource) : nullptr;
    const auto* bytes = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (bytes) m_archive.Load(bytes, ::SizeofResource(nullptr, resource));
}

Pixels PopupPictures::Strip(const std::string& member) const { return DecodePixels(Stream(member)); }

Pixels PopupPictures::OverBlack(const std::string& member) const { return DecodePixels(Stream(member), true); }

HRGN PopupPictures::AlphaRegion(const std::string& member) const {
    IStream* stream = Stream(member);
    LARGE_INTEGER start = {};
    if (stream) stream->Seek(start, STREAM_SEEK_SET, nullptr);
    Gdiplus::Bitmap bitmap(stream);
    return CTPDialog::CreateRegionFromAlpha(&bitmap, 0);
}

RECT CentredRect(int width, int height) {
    const int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return RECT{left, top, left + width, top + height};
}

static bool NearWhite(uint32_t argb) {
    return ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) > 200 && (argb & 0xFF) > 200;
}

int CaptionPixels(const Pixels& shown, const Pixels& background, const RECT& box) {
    int n = 0;
    for (int y = box.top; y < box.bottom && y < shown.height; ++y)
        for (int x = box.left; x < box.right && x < shown.width; ++x)
            if (NearWhite(shown.At(x, y)) && !NearWhite(background.At(x, y))) ++n;
    return n;
}
