#pragma once
// What Kado's radio pop-ups should look like on screen, worked out from the skin the
// program carries (this test links the same resources), and what a pop-up window shows.
#include <windows.h>
#include <objidl.h>

#include <string>

#include "skin/SkinArchive.h"
#include "tests/support/GdiplusSession.h"
#include "tests/support/Screenshot.h"

// A pop-up's background and where things sit on it, in window coordinates.
struct PopupLayout {
    const char* background;
    int width, height;
    RECT regionBounds;  // of the pixels whose alpha is not 0
    RECT captionBox;    // where the caption line is drawn
};
extern const PopupLayout kThreeButtons;  // the selection pop-up with both radios fitted
extern const PopupLayout kOneButton;     // the one-button and switch-off pop-ups

// The strip a button shows and the cell of it expected (1: hover or highlight).
struct ButtonLook {
    int id;
    POINT at;
    const char* strip;
    int cell;
};

class PopupPictures {
public:
    PopupPictures();

    IStream* Stream(const std::string& member) const { return m_archive.FindStream(member); }
    // The strip's colours, opaque.
    Pixels Strip(const std::string& member) const;
    // The background as the pop-up paints it: blended over black.
    Pixels OverBlack(const std::string& member) const;
    // The region of every pixel of the background whose alpha is not 0.
    HRGN AlphaRegion(const std::string& member) const;

private:
    GdiplusSession m_gdiplus;
    SkinArchive m_archive;
};

// The screen rectangle a pop-up of that size takes when centred on the screen.
RECT CentredRect(int width, int height);
// How many pixels in box (window coordinates) the pop-up at origin shows near-white where
// its background is not: the caption's text.
int CaptionPixels(const Pixels& shown, const Pixels& background, const RECT& box);
