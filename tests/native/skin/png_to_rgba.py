#!/usr/bin/python3
"""Decodes a PNG into the raw fixture the native alpha-region tests read:
width and height as 32-bit little-endian integers, then RGBA bytes row by row.

    /usr/bin/python3 png_to_rgba.py IN.png OUT.rgba

Needs Debian's python3-pil, hence Debian's own interpreter.
"""
import struct
import sys

from PIL import Image


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: png_to_rgba.py IN.png OUT.rgba\n")
        return 2
    image = Image.open(argv[1]).convert("RGBA")
    width, height = image.size
    with open(argv[2], "wb") as out:
        out.write(struct.pack("<II", width, height))
        out.write(image.tobytes())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
