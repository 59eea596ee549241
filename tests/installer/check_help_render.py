#!/usr/bin/python3
"""Renders the built help document tvHelp.mht in headless Chromium, the engine of the
browser that opens .mht files on current Windows, and checks that every picture the
document carries shows on the page: found pixel for pixel (blended over the page's white
where it is transparent), not replaced by its alt text.

usage: check_help_render.py HELP_FILE CHROMIUM [SCREENSHOT]

SCREENSHOT keeps the rendered page (PNG) to look at; by default it is thrown away.
"""
import email
import io
import os
import shutil
import subprocess
import sys
import tempfile
from email import policy

from PIL import Image, ImageChops

# Tall enough for the whole page at its fixed width, so every picture is on the screenshot.
WINDOW = (1000, 4000)
# Chromium and Pillow may round a blended edge pixel differently.
TOLERANCE = 3
# The run of opaque pixels looked up first; a picture is then compared whole.
PROBE = 12


def pictures(help_file):
    with open(help_file, "rb") as f:
        doc = email.message_from_binary_file(f, policy=policy.default)
    for part in list(doc.iter_parts())[1:]:
        if part.get_content_maintype() == "image":
            name = part.get("Content-Location") or part.get("Content-ID")
            yield name, Image.open(io.BytesIO(part.get_payload(decode=True))).convert("RGBA")


def render(help_file, chromium, screenshot):
    with tempfile.TemporaryDirectory() as profile:
        # A fresh profile, nothing fetched or started beside the page; the sandbox needs a
        # user other than root. Bounded: a hung browser fails the test.
        subprocess.run(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--hide-scrollbars",
             "--force-color-profile=srgb", "--force-device-scale-factor=1",
             f"--user-data-dir={profile}", f"--screenshot={screenshot}",
             f"--window-size={WINDOW[0]},{WINDOW[1]}", "file://" + os.path.abspath(help_file)],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)
    return Image.open(screenshot).convert("RGB")


def on_white(picture):
    page = Image.new("RGBA", picture.size, "white")
    page.alpha_composite(picture)
    return page.convert("RGB")


def probe(picture):
    """A row and column where PROBE opaque pixels in a row start, the most varied such run
    (a plain run would match anywhere), or None."""
    best, best_colours = None, 1
    pixel = picture.load()
    for y in range(picture.height):
        for x in range(picture.width - PROBE + 1):
            run = [pixel[x + i, y] for i in range(PROBE)]
            if all(p[3] == 255 for p in run):
                colours = len(set(run))
                if colours > best_colours:
                    best, best_colours = (x, y), colours
    return best


def find(screen, picture):
    """Whether the picture shows on the screen: where its probe run is found, the whole
    picture matches within the tolerance."""
    flat = on_white(picture)
    start = probe(picture)
    if start is None:
        sys.exit(f"check_help_render: a picture of {picture.size} has no varied opaque run")
    px, py = start
    needle = flat.crop((px, py, px + PROBE, py + 1)).tobytes()
    width = screen.width * 3
    pixels = screen.tobytes()
    at = pixels.find(needle)
    while at >= 0:
        y, x = divmod(at, width)
        if x % 3 == 0 and x // 3 + PROBE <= screen.width:
            left, top = x // 3 - px, y - py
            if (left >= 0 and top >= 0 and left + flat.width <= screen.width
                    and top + flat.height <= screen.height):
                shown = screen.crop((left, top, left + flat.width, top + flat.height))
                if max(hi for _, hi in ImageChops.difference(shown, flat).getextrema()) <= TOLERANCE:
                    return True
        at = pixels.find(needle, at + 1)
    return False


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    help_file, chromium = sys.argv[1:3]
    chromium = shutil.which(chromium) or sys.exit(f"check_help_render: no {chromium}")
    with tempfile.TemporaryDirectory() as work:
        screenshot = sys.argv[3] if len(sys.argv) == 4 else os.path.join(work, "page.png")
        screen = render(help_file, chromium, screenshot)
    shown = list(pictures(help_file))
    if not shown:
        sys.exit(f"check_help_render: {help_file} carries no picture")
    failures = [name for name, picture in shown if not find(screen, picture)]
    for name in failures:
        print(f"FAIL: {name} does not show on the rendered page", file=sys.stderr)
    print(f"{len(shown) - len(failures)} of {len(shown)} pictures show")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
