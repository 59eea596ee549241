#include "tests/support/TrayArea.h"

#include <cstdlib>

#include "tests/support/Input.h"
#include "tests/support/WaitUntil.h"

namespace {

const int kIcon = 16;
// The most the shown icon may differ from a state icon, summed over its pixels' colour
// channels, to be read as that state: an average of 8 per channel.
const long kMaxDifference = 8L * 3 * kIcon * kIcon;

int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d += abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return d;
}

long Difference(const Pixels& a, const Pixels& b) {
    long d = 0;
    for (size_t i = 0; i < a.argb.size(); ++i) d += Distance(a.argb[i], b.argb[i]);
    return d;
}

// The right-most block of the taskbar that differs from the bar's own colour (its
// bottom-right pixel): the icon's right edge, its box centred in the bar's height.
bool LocateIcon(const Pixels& bar, RECT* where) {
    uint32_t background = bar.At(bar.width - 1, bar.height - 1);
    for (int x = bar.width - 1; x >= kIcon; --x) {
        for (int y = 0; y < bar.height; ++y) {
            if (Distance(bar.At(x, y), background) < 48) continue;
            int left = x - kIcon + 1, top = (bar.height - kIcon) / 2;
            *where = RECT{left, top, left + kIcon, top + kIcon};
            return true;
        }
    }
    return false;
}

}  // namespace

RECT TaskbarRect() {
    RECT r = {};
    WaitUntil([&] {
        ::GetWindowRect(::FindWindowA("Shell_TrayWnd", nullptr), &r);
        return r.bottom - r.top > kIcon;
    }, 5000, 100);
    return r;
}

UINT ShownTrayState(RECT* where, Pixels* shown) {
    RECT barRect = TaskbarRect();
    if (barRect.bottom - barRect.top <= kIcon) return 0;
    Pixels bar = CaptureScreen(&barRect);
    RECT icon;
    if (!LocateIcon(bar, &icon)) return 0;
    Pixels pixels;
    pixels.width = pixels.height = kIcon;
    for (int j = 0; j < kIcon; ++j)
        for (int i = 0; i < kIcon; ++i) pixels.argb.push_back(bar.At(icon.left + i, icon.top + j));
    uint32_t background = bar.At(bar.width - 1, bar.height - 1);
    UINT nearest = TRAY_ICON_UNKNOWN;
    long best = kMaxDifference + 1;
    for (UINT state = 143; state <= 148; ++state) {
        long d = Difference(pixels, RenderIcon(::GetModuleHandleA(nullptr), state, kIcon, background));
        if (d < best) nearest = state, best = d;
    }
    if (where) *where = RECT{barRect.left + icon.left, barRect.top + icon.top,
                             barRect.left + icon.right, barRect.top + icon.bottom};
    if (shown) *shown = pixels;
    return nearest;
}

UINT WaitForTrayState(UINT expected, DWORD timeoutMs) {
    UINT state = 0;
    WaitUntil([&] { return (state = ShownTrayState()) == expected; }, timeoutMs, 50);
    return state;
}
