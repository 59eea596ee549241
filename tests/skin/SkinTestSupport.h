#pragma once
// Helpers of the skinned button and dialog tests: GDI+ for the test's lifetime, streams over
// bytes, what a button draws for a state, and the process's threads.
#include <windows.h>
#include <objidl.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/support/Canvas.h"
#include "tests/support/Screenshot.h"

class CWnd;
class CTPButton;

// A stream over a copy of bytes, released with the object.
class StreamOnBytes {
public:
    StreamOnBytes(const void* data, size_t size);
    ~StreamOnBytes();
    StreamOnBytes(const StreamOnBytes&) = delete;
    StreamOnBytes& operator=(const StreamOnBytes&) = delete;
    IStream* Get() const { return m_pStream; }

private:
    IStream* m_pStream = nullptr;
};

// The bytes of an RCDATA resource of the test program.
std::vector<uint8_t> TestResource(int id);

// The opaque colours of an image decoded by GDI+ (the alpha byte forced to 0xFF); with
// overBlack, the colours the image shows when drawn over black.
Pixels DecodePixels(IStream* stream, bool overBlack = false);
// The area x, y, w, h of pixels (opaque).
Pixels Crop(const Pixels& pixels, int x, int y, int w, int h);
// True when a and b have the same size and every colour differs by at most tolerance in
// each channel.
bool SamePixels(const Pixels& a, const Pixels& b, int tolerance = 0);
// The index of the strip cell (cellWidth wide, as high as the strip) that drawn equals, or
// -1 when it equals none.
int MatchCell(const Pixels& drawn, const Pixels& strip, int cellWidth, int tolerance = 0);

// Canvas colour that no skin image holds, to see what a draw left alone.
const uint32_t CANVAS_MARK = 0xFFFF00FEu;

// What button draws into a fresh width x height canvas filled with CANVAS_MARK when its
// parent is asked to have it drawn (WM_DRAWITEM sent to parent), with itemState.
Pixels DrawThroughParent(CWnd& parent, CTPButton& button, int width, int height, UINT itemState = 0);

// The ids of the threads of this process.
std::set<DWORD> ThreadIds();
// The threads in after that are not in before.
std::set<DWORD> NewThreads(const std::set<DWORD>& before, const std::set<DWORD>& after);

// The window's size and its place in its parent's client area (or on the screen).
RECT ChildRect(HWND hWnd);

// The rectangles of a window's region, with its bounds; count -1 when it has none.
struct RegionFacts {
    int count = -1;
    RECT bounds = {};
};
RegionFacts WindowRegionFacts(HWND hWnd);

// The files in a folder (no subfolders, no "." and "..").
int CountFiles(const std::string& folder);
