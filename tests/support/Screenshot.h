#pragma once
// Pictures of the screen for tests: saved as PNG for a person to look at, and read back
// as pixels for the test to compare.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // row-major, top row first
    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

// The screen's (or one area's) current pixels; none for an empty area.
Pixels CaptureScreen(const RECT* area = nullptr);
// Saves pixels as a PNG file at path (in the ANSI code page); false when it was not written.
bool SavePng(const Pixels& pixels, const std::string& path);
// Saves pixels as "<build>/screenshots/<name>.png" and returns the path.
std::string SaveScreenshot(const Pixels& pixels, const std::string& name);
// Renders an icon resource of a module at its natural size over a given background.
Pixels RenderIcon(HMODULE module, int id, int size, uint32_t background);
