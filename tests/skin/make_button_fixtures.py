#!/usr/bin/python3
"""Writes the image fixtures of the button tests into the given folder.

    /usr/bin/python3 make_button_fixtures.py OUTDIR

anim3.gif      40 x 8, three frames of one colour each (red, green, blue),
               delays 10, 20 and 30 hundredths of a second
anim_slow.gif  40 x 8, two frames (yellow, cyan), 5 seconds each
strip301.bmp   301 x 64, 24-bit: four 75-pixel cells in four colours and a
               last column of a fifth colour that no cell covers

Needs Debian's python3 with python3-pil.  Deterministic output.
"""

import os
import sys

from PIL import Image

ANIM3 = ((255, 0, 0), (0, 255, 0), (0, 0, 255))
SLOW = ((255, 255, 0), (0, 255, 255))
CELLS = ((200, 40, 40), (40, 200, 40), (40, 40, 200), (120, 120, 120))
LAST_COLUMN = (255, 0, 255)


def frames(colours):
    # One palette for every frame, so the decoder sees the exact colours.
    palette = []
    for c in colours:
        palette.extend(c)
    palette.extend([0] * (768 - len(palette)))
    out = []
    for i, _ in enumerate(colours):
        im = Image.new("P", (40, 8), i)
        im.putpalette(palette)
        out.append(im)
    return out


def save_gif(path, colours, delays_ms):
    f = frames(colours)
    f[0].save(path, save_all=True, append_images=f[1:], duration=list(delays_ms),
              loop=0, optimize=False, disposal=1)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    save_gif(os.path.join(out, "anim3.gif"), ANIM3, (100, 200, 300))
    save_gif(os.path.join(out, "anim_slow.gif"), SLOW, (5000, 5000))

    strip = Image.new("RGB", (301, 64))
    for k, c in enumerate(CELLS):
        strip.paste(c, (k * 75, 0, k * 75 + 75, 64))
    strip.paste(LAST_COLUMN, (300, 0, 301, 64))
    strip.save(os.path.join(out, "strip301.bmp"))


if __name__ == "__main__":
    main()
