// DesktopShot FILE.png: saves the whole screen as Windows programs see it, for people and
// scripts that want a picture of the desktop (./run --screenshot). The X server's own
// picture knows nothing of window regions: a shaped pop-up shows there on a black
// rectangle, where the screen's device context has the desktop around the shape.
#include <windows.h>

#include <cstdio>

#include "tests/support/Screenshot.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: DesktopShot FILE.png\n");
        return 2;
    }
    if (!SavePng(CaptureScreen(), argv[1])) {
        fprintf(stderr, "DesktopShot: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
