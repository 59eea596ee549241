#!/usr/bin/python3
"""Draws the pop-up dialog skin of the tray program into ui/res/image/.

Writes the six 4-cell button strips (24-bit BMP), the dialog backgrounds
(RGBA PNG whose alpha channel is the window shape) and the seven button
image/position lists.  Output is deterministic; the generated files are
committed, so a build never runs this script.

    /usr/bin/python3 tools/art/gen_skin.py              # regenerate + check
    /usr/bin/python3 tools/art/gen_skin.py --check      # only check the files
    /usr/bin/python3 tools/art/gen_skin.py --preview /tmp/skin_preview

Needs Debian's python3 with python3-pil (the python3 first on PATH may
lack PIL).  After regenerating, look at the previews before committing.
"""

import argparse
import math
import os
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "tray", "res", "image"))

# Panel colour behind the buttons.  The strips are opaque, so their corners
# carry this exact colour and the button band of every panel is kept flat.
BG = (17, 24, 38)

CELL_W, CELL_H, CELLS = 75, 64, 4
SS = 4  # supersampling factor for the strips


# ---------------------------------------------------------------------------
# Button image and position lists.  The dialog scans them with "%d\t%s" and
# "%d\t%d\t%d\t%d\t%d"; the shipped form is TAB-separated, CR LF between
# lines, no line break after the last one.

def _lines(*rows):
    return "\r\n".join("\t".join(str(f) for f in row) for row in rows).encode("ascii")


LISTS = {
    "kon_main.txt": _lines((1001, "image/4wifiandbt.bmp"),
                           (1002, "image/4wifi.bmp"),
                           (1003, "image/4bluetooth.bmp")),
    "btonly_kon_main.txt": _lines((1001, "image/4wifiandbt.bmp"),
                                  (1002, "image/4bluetooth.bmp"),
                                  (1003, "image/4wifi.bmp")),
    "nall_main.txt": _lines((1005, "image/4alloff.bmp")),
    "nbt_main.txt": _lines((1005, "image/4bluetooth_off.bmp")),
    "nwl_main.txt": _lines((1005, "image/4wifi_off.bmp")),
    "kon_main.pos.txt": _lines((1001, 14, 87, -1, -1),
                               (1002, 91, 87, -1, -1),
                               (1003, 168, 87, -1, -1)),
    "koff_main.pos.txt": _lines((1005, 14, 44, -1, -1)),
}

# Byte sizes the archive has always carried; a mismatch means a list changed.
LIST_SIZES = {
    "kon_main.txt": 74, "btonly_kon_main.txt": 74, "nall_main.txt": 22,
    "nbt_main.txt": 29, "nwl_main.txt": 24, "kon_main.pos.txt": 53,
    "koff_main.pos.txt": 16,
}


# ---------------------------------------------------------------------------
# Signed distance helpers (negative inside).  Pixel (x, y) is sampled at its
# centre (x + .5, y + .5); coverage = clamp(.5 - d).  A pixel is part of the
# window exactly when some shape covers it at all, so alpha 0 never appears
# inside and never outside.

def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def sd_round_box(px, py, x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    qx = abs(px - cx) - ((x1 - x0) / 2 - r)
    qy = abs(py - cy) - ((y1 - y0) / 2 - r)
    out = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return out + min(max(qx, qy), 0.0) - r


def sd_circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def capsule(px, py, ax, ay, bx, by, r):
    """Distance to a rod of radius r from a to b, and the signed offset
    across the rod in units of r (for cylinder shading)."""
    vx, vy = bx - ax, by - ay
    wx, wy = px - ax, py - ay
    h = clamp((wx * vx + wy * vy) / (vx * vx + vy * vy))
    dx, dy = wx - vx * h, wy - vy * h
    n = math.hypot(vx, vy)
    across = (dx * vy - dy * vx) / n / r
    return math.hypot(dx, dy) - r, across


# ---------------------------------------------------------------------------
# Backgrounds

class Panel:
    """One dialog background: a rounded glass body, optionally an antenna
    (hub, rods and ball tips) above it.  `buttons` and `caption` are where
    the dialog puts its buttons and its caption line; the band behind the
    buttons is kept flat at BG and a hairline separates caption and buttons."""

    def __init__(self, size, body, radius=14, hub=None, rods=(), ball_r=5.0,
                 rod_r=1.35, buttons=(), caption=None):
        self.w, self.h = size
        self.body = body
        self.radius = radius
        self.hub = hub          # (x0, y0, x1, y1) rounded box, sits on the body
        self.rods = rods        # ((pivot_x, pivot_y), (tip_x, tip_y)) each
        self.ball_r = ball_r
        self.rod_r = rod_r
        self.buttons = buttons
        self.caption = caption

    # The colour of the body at a point, before the rim.
    def body_colour(self, px, py):
        x0, y0, x1, y1 = self.body
        if self.buttons:
            band0 = min(b[1] for b in self.buttons) - 4
            band1 = max(b[1] for b in self.buttons) + CELL_H + 4
        else:
            band0 = band1 = y0 + (y1 - y0) * 0.45
        if py < band0:
            # Glass sheen: lighter towards the top edge, a soft dome-shaped
            # reflection centred on the panel.
            t = clamp((band0 - py) / max(band0 - y0, 1))
            c = lerp(BG, (40, 56, 84), t ** 1.6)
            cx = (x0 + x1) / 2
            e = ((px - cx) / ((x1 - x0) * 0.62)) ** 2 + ((py - y0) / ((band0 - y0) * 1.1)) ** 2
            if e < 1:
                c = lerp(c, (64, 86, 122), 0.28 * (1 - e) ** 1.5 * t)
        elif py > band1:
            t = clamp((py - band1) / max(y1 - band1, 1))
            c = lerp(BG, (10, 14, 24), t)
        else:
            c = BG
        if self.caption and self.buttons:
            # Hairline between buttons and caption, glowing at its centre.
            ly = (band1 + self.caption[1]) / 2
            if abs(py - ly) < 1.0:
                half = (x1 - x0) / 2 - 18
                f = clamp(1 - ((px - self.caption[0]) / half) ** 2)
                c = lerp(c, (70, 170, 235), 0.65 * f * (1 - abs(py - ly)))
        return c

    def body_layer(self, px, py):
        x0, y0, x1, y1 = self.body
        d = sd_round_box(px, py, x0, y0, x1, y1, self.radius)
        cov = clamp(0.5 - d)
        if cov == 0:
            return 0.0, None
        c = self.body_colour(px, py)
        depth = -d
        # Bright glass rim, strongest at the top, then a dark inner line.
        k = clamp(1 - (py - y0) / (y1 - y0))
        rim = lerp((70, 96, 132), (150, 190, 235), k)
        if depth < 1.5:
            c = lerp(c, rim, clamp(1.5 - depth) * (0.55 + 0.45 * k))
        elif depth < 3.0:
            c = lerp(c, (6, 9, 16), 0.35 * (1 - abs(depth - 2.2) / 0.8))
        return cov, c

    def hub_layer(self, px, py):
        if not self.hub:
            return 0.0, None
        x0, y0, x1, y1 = self.hub
        d = sd_round_box(px, py, x0, y0, x1, y1, min(5.0, (y1 - y0) / 2))
        # The hub only shows above the body; the body covers the rest.
        d = max(d, py - self.body[1])
        cov = clamp(0.5 - d)
        if cov == 0:
            return 0.0, None
        t = clamp((py - y0) / max(self.body[1] - y0, 1))
        c = lerp((92, 104, 124), (34, 42, 56), t)
        if py - y0 < 1.6:
            c = lerp(c, (170, 185, 205), 0.6)
        # Status lamp in the middle of the hub.
        cx = (x0 + x1) / 2
        ld = sd_circle(px, py, cx, (y0 + self.body[1]) / 2 + 0.5, 1.8)
        if ld < 1.25:
            c = lerp(c, (90, 220, 255), 1.0 if ld <= 0 else 0.9 * clamp(1 - ld / 1.25))
        return cov, c

    def rod_layer(self, px, py):
        best = (0.0, None)
        for (ax, ay), (bx, by) in self.rods:
            d, s = capsule(px, py, ax, ay, bx, by, self.rod_r)
            cov = clamp(0.5 - d)
            if cov > best[0]:
                # Chrome cylinder lit from the upper left.
                lit = clamp(1 - 0.9 * (s + 0.35) ** 2)
                best = (cov, lerp((58, 68, 84), (225, 233, 242), lit))
        return best

    def ball_layer(self, px, py):
        best = (0.0, None)
        r = self.ball_r
        for _, (bx, by) in self.rods:
            d = sd_circle(px, py, bx, by, r)
            cov = clamp(0.5 - d)
            if cov > best[0]:
                u, v = (px - bx) / r, (py - by) / r
                rr = clamp(u * u + v * v)
                c = lerp((150, 235, 255), (12, 110, 200), rr ** 0.8)
                glint = sd_circle(px, py, bx - r * 0.35, by - r * 0.38, r * 0.32)
                if glint < 1.0:
                    c = lerp(c, (255, 255, 255), clamp(1.0 - glint) * 0.85)
                best = (cov, c)
        return best

    def render(self):
        img = Image.new("RGBA", (self.w, self.h), (0, 0, 0, 0))
        out = img.load()
        layers = (self.body_layer, self.rod_layer, self.hub_layer, self.ball_layer)
        for y in range(self.h):
            py = y + 0.5
            for x in range(self.w):
                px = x + 0.5
                a, r, g, b = 0.0, 0.0, 0.0, 0.0  # premultiplied
                for layer in layers:
                    cov, c = layer(px, py)
                    if cov > 0:
                        r = c[0] * cov + r * (1 - cov)
                        g = c[1] * cov + g * (1 - cov)
                        b = c[2] * cov + b * (1 - cov)
                        a = cov + a * (1 - cov)
                if a > 0:
                    alpha = max(1, min(255, math.ceil(a * 255 - 1e-9)))
                    out[x, y] = (round(r / a), round(g / a), round(b / a), alpha)
        return img


def v_antenna(cx, hub_top, body_top, spread, ball_r=5.0, top=5):
    """Rabbit-ear antenna: two rods from one pivot on the hub to ball tips
    whose tops touch row `top`."""
    pivot = (cx, hub_top + 2.0)
    tip_y = top + ball_r
    hub = (cx - 15, hub_top, cx + 15, body_top + 4)
    return dict(hub=hub, ball_r=ball_r,
                rods=((pivot, (cx - spread, tip_y)), (pivot, (cx + spread, tip_y))))


def single_antenna(cx, hub_top, body_top, lean, ball_r=4.5, top=0):
    pivot = (cx, hub_top + 2.0)
    hub = (cx - 11, hub_top, cx + 11, body_top + 4)
    return dict(hub=hub, ball_r=ball_r, rods=((pivot, (cx + lean, top + ball_r)),))


def three_slots(y):
    return ((14, y), (91, y), (168, y))


PANELS = {
    # Selection dialog with both radios: three buttons and the caption.
    "W3x_map.png": Panel((257, 201), (8, 73, 250, 200),
                         buttons=three_slots(87), caption=(128, 169),
                         **v_antenna(129.0, 65, 73, 62.0)),
    # One button: the switch-off dialog and the one-radio selection dialog.
    "W1x_map.png": Panel((104, 156), (8, 30, 95, 156), radius=12,
                         buttons=((14, 44),), caption=(52, 127),
                         **single_antenna(51.5, 24, 30, 22.0)),
    # Layout variants kept in the archive for other button counts.
    "W2x_map.png": Panel((182, 186), (8, 58, 174, 185),
                         buttons=((14, 72), (91, 72)), caption=(90, 154),
                         **v_antenna(91.0, 51, 58, 48.0)),
    "Wmap2.png": Panel((373, 229), (8, 100, 365, 228), radius=16,
                       buttons=((33, 114), (110, 114), (187, 114), (264, 114)),
                       caption=(186, 196),
                       **v_antenna(186.5, 93, 100, 92.0, ball_r=5.5)),
    # Plain panels without the antenna.
    "3x_map.png": Panel((257, 201), (8, 73, 250, 200),
                        buttons=three_slots(87), caption=(128, 169)),
    "1x_map.png": Panel((104, 156), (8, 30, 95, 156), radius=12,
                        buttons=((14, 44),), caption=(52, 127)),
}


# ---------------------------------------------------------------------------
# Button strips

def vgrad(w, h, top, bottom):
    col = Image.new("RGB", (1, h))
    for y in range(h):
        col.putpixel((0, y), tuple(round(v) for v in lerp(top, bottom, y / max(h - 1, 1))))
    return col.resize((w, h))


def solid(size, colour):
    return Image.new("RGB", size, tuple(round(v) for v in colour))


def round_caps(draw, pts, width, s):
    for x, y in pts:
        draw.ellipse([(x - width / 2) * s, (y - width / 2) * s,
                      (x + width / 2) * s, (y + width / 2) * s], fill=255)


def draw_wifi(draw, cx, cy, radii, width, dot, s):
    for r in radii:
        draw.arc([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s],
                 225, 315, fill=255, width=round(width * s))
        m = r - width / 2
        round_caps(draw, [(cx + m * math.cos(math.radians(a)),
                           cy + m * math.sin(math.radians(a))) for a in (225, 315)], width, s)
    draw.ellipse([(cx - dot) * s, (cy - dot) * s, (cx + dot) * s, (cy + dot) * s], fill=255)


def draw_bluetooth(draw, cx, cy, h, width, s):
    w = h * 0.27
    pts = [(cx - w, cy - h / 4), (cx + w, cy + h / 4), (cx, cy + h / 2),
           (cx, cy - h / 2), (cx + w, cy - h / 4), (cx - w, cy + h / 4)]
    draw.line([(x * s, y * s) for x, y in pts], fill=255, width=round(width * s), joint="curve")
    round_caps(draw, [pts[0], pts[-1]], width, s)


def icon_mask(icons, dx, dy):
    m = Image.new("L", (CELL_W * SS, CELL_H * SS), 0)
    d = ImageDraw.Draw(m)
    if icons == {"bt"}:
        draw_bluetooth(d, 37.5 + dx, 31.5 + dy, 32, 3.6, SS)
    elif icons == {"wifi"}:
        draw_wifi(d, 37.5 + dx, 44 + dy, (9, 16.5, 24), 4.2, 3.0, SS)
    else:
        draw_bluetooth(d, 20.5 + dx, 31.5 + dy, 27, 3.2, SS)
        draw_wifi(d, 49 + dx, 41.5 + dy, (6.8, 12.4, 18), 3.4, 2.4, SS)
    return m


STYLES = {
    # face top, face bottom, border, icon core, glow, glow strength
    "colour": dict(top=(34, 86, 150), bottom=(11, 33, 72), border=(72, 150, 218),
                   core=(228, 249, 255), glow=(30, 185, 255), glow_k=0.95,
                   hover_border=(150, 232, 255), sheen=0.20),
    "grey": dict(top=(66, 70, 79), bottom=(31, 34, 41), border=(98, 103, 112),
                 core=(158, 163, 171), glow=(120, 126, 136), glow_k=0.25,
                 hover_border=(196, 202, 212), sheen=0.12),
}


def scale(c, k):
    return tuple(clamp(v * k, 0, 255) for v in c)


def button_cell(style, icons, state):
    st = STYLES[style]
    W, H = CELL_W * SS, CELL_H * SS
    hover, pressed = state == "hover", state == "pressed"
    ox = oy = 1 if pressed else 0
    k = 1.25 if hover else 0.72 if pressed else 1.0

    img = solid((W, H), BG)
    box = [(3 + ox) * SS, (3 + oy) * SS, (72 + ox) * SS - 1, (61 + oy) * SS - 1]
    face = Image.new("L", (W, H), 0)
    ImageDraw.Draw(face).rounded_rectangle(box, radius=11 * SS, fill=255)

    if hover:
        # Soft outer halo; it fades out before the cell edge.
        halo = face.filter(ImageFilter.GaussianBlur(2.2 * SS))
        img.paste(solid((W, H), lerp(BG, st["hover_border"], 0.55)), mask=halo)

    img.paste(vgrad(W, H, scale(st["top"], k), scale(st["bottom"], k)), mask=face)

    # Glass sheen over the upper half of the face.
    sheen = Image.new("L", (W, H), 0)
    ImageDraw.Draw(sheen).ellipse([-30 * SS, -44 * SS, 105 * SS, (29 + oy) * SS], fill=255)
    sheen = ImageChops.multiply(sheen, face)
    sk = st["sheen"] * (0.5 if pressed else 1.0)
    img.paste(solid((W, H), (255, 255, 255)), mask=sheen.point(lambda v: round(v * sk)))

    if pressed:
        # Inner shadow along the top edge: the face looks pushed in.
        inner = Image.new("L", (W, H), 0)
        ImageDraw.Draw(inner).rounded_rectangle(
            [box[0], box[1] + 3 * SS, box[2], box[3] + 3 * SS], radius=11 * SS, fill=255)
        shadow = ImageChops.subtract(face, inner).filter(ImageFilter.GaussianBlur(1.5 * SS))
        shadow = ImageChops.multiply(shadow, face)
        img.paste(solid((W, H), (0, 0, 0)), mask=shadow.point(lambda v: round(v * 0.6)))

    icon = icon_mask(icons, ox, oy)
    glow = icon.filter(ImageFilter.GaussianBlur(3.0 * SS))
    gk = st["glow_k"] * (1.3 if hover else 0.6 if pressed else 1.0)
    img.paste(solid((W, H), st["glow"]), mask=glow.point(lambda v: min(255, round(v * gk))))
    img.paste(solid((W, H), scale(st["core"], 1.08 if hover else 0.8 if pressed else 1.0)),
              mask=icon)

    border = st["hover_border"] if hover else scale(st["border"], k)
    ImageDraw.Draw(img).rounded_rectangle(box, radius=11 * SS, outline=tuple(round(v) for v in border),
                                          width=round((2 if hover else 1) * SS))
    return img.reduce(SS), face.reduce(SS)


def dimmed(cell, face):
    # Faded towards the panel colour and half desaturated; outside the face
    # the pixels stay exactly BG.
    grey = cell.convert("L").convert("RGB")
    faded = Image.blend(Image.blend(cell, grey, 0.5), solid(cell.size, BG), 0.55)
    return Image.composite(faded, cell, face)


STRIPS = {
    "4wifiandbt.bmp": ("colour", {"wifi", "bt"}),
    "4wifi.bmp": ("colour", {"wifi"}),
    "4bluetooth.bmp": ("colour", {"bt"}),
    "4alloff.bmp": ("grey", {"wifi", "bt"}),
    "4wifi_off.bmp": ("grey", {"wifi"}),
    "4bluetooth_off.bmp": ("grey", {"bt"}),
}


def render_strip(style, icons):
    strip = Image.new("RGB", (CELL_W * CELLS, CELL_H), BG)
    normal, face = button_cell(style, icons, "normal")
    hover, _ = button_cell(style, icons, "hover")
    pressed, _ = button_cell(style, icons, "pressed")
    for i, cell in enumerate((normal, hover, pressed, dimmed(normal, face))):
        strip.paste(cell, (i * CELL_W, 0))
    return strip


def bmp24(img):
    """Bottom-up 24-bit BITMAPINFOHEADER file.  Rows are padded to 4 bytes,
    and the file itself to a multiple of 4 bytes."""
    w, h = img.size
    stride = (w * 3 + 3) & ~3
    rows = []
    raw = img.convert("RGB").tobytes()
    for y in range(h - 1, -1, -1):
        line = raw[y * w * 3:(y + 1) * w * 3]
        bgr = bytearray(len(line))
        bgr[0::3], bgr[1::3], bgr[2::3] = line[2::3], line[1::3], line[0::3]
        rows.append(bytes(bgr) + b"\0" * (stride - w * 3))
    pixels = b"".join(rows)
    size = 54 + len(pixels)
    pad = -size % 4
    size += pad
    return (struct.pack("<2sIHHI", b"BM", size, 0, 0, 54)
            + struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
            + pixels + b"\0" * pad)


# ---------------------------------------------------------------------------
# Checks

def region_runs(img):
    """Per-row runs of non-zero alpha, scanned the way the dialog cuts its
    window region: returns (rectangles, bounds, runs per row)."""
    w, h = img.size
    alpha = img.getchannel("A").load()
    rects = []
    left, top, right, bottom = 0x7FFFFFFF, 0x7FFFFFFF, 0, 0
    per_row = []
    for y in range(h):
        n = 0
        x = 0
        while x < w:
            start = x
            while x < w and alpha[x, y] != 0:
                x += 1
            if x > start:
                rects.append((start, y, x, y + 1))
                n += 1
                left, top = min(left, start), min(top, y)
                right, bottom = max(right, x), max(bottom, y + 1)
            x += 1
        per_row.append(n)
    return rects, (left, top, right, bottom), per_row


EXPECTED_REGIONS = {
    "W3x_map.png": (254, (8, 5, 250, 200)),
    "W1x_map.png": (156, (8, 0, 95, 156)),
}

PNG_SIZES = {
    "1x_map.png": (104, 156), "3x_map.png": (257, 201), "W1x_map.png": (104, 156),
    "W2x_map.png": (182, 186), "W3x_map.png": (257, 201), "Wmap2.png": (373, 229),
}

# Where each background shows buttons: the strip corners must match it.
BUTTON_PLACES = {
    "W3x_map.png": three_slots(87), "3x_map.png": three_slots(87),
    "W1x_map.png": ((14, 44),), "1x_map.png": ((14, 44),),
}


def check(out_dir):
    problems = []

    def expect(cond, msg):
        if not cond:
            problems.append(msg)

    figures = {}
    for name, (w, h) in PNG_SIZES.items():
        path = os.path.join(out_dir, name)
        with open(path, "rb") as f:
            head = f.read(33)
        expect(head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", f"{name}: not a PNG")
        iw, ih, depth, ctype = struct.unpack(">IIBB", head[16:26])
        expect((iw, ih) == (w, h), f"{name}: {iw}x{ih}, want {w}x{h}")
        expect((depth, ctype) == (8, 6), f"{name}: bit depth {depth} colour type {ctype}, want 8-bit RGBA")
        img = Image.open(path)
        img.load()
        rects, bounds, per_row = region_runs(img)
        figures[name] = (len(rects), bounds, sum(1 for n in per_row if n == 2))
        if name in EXPECTED_REGIONS:
            count, want_bounds = EXPECTED_REGIONS[name]
            expect(len(rects) == count, f"{name}: {len(rects)} region rectangles, want {count}")
            expect(bounds == want_bounds, f"{name}: region bounds {bounds}, want {want_bounds}")
        if name == "W1x_map.png":
            bad = [y for y, n in enumerate(per_row) if n != 1]
            expect(not bad, f"{name}: rows without exactly one run: {bad[:10]}")
        if name == "W3x_map.png":
            expect(max(per_row) <= 2, f"{name}: a row with {max(per_row)} runs")
        for bx, by in BUTTON_PLACES.get(name, ()):
            for cx, cy in ((0, 0), (CELL_W - 1, 0), (0, CELL_H - 1), (CELL_W - 1, CELL_H - 1)):
                px = img.getpixel((bx + cx, by + cy))
                expect(px == BG + (255,), f"{name}: {px} under a button corner at "
                                          f"({bx + cx},{by + cy}), want opaque {BG}")

    for name in STRIPS:
        path = os.path.join(out_dir, name)
        with open(path, "rb") as f:
            data = f.read()
        magic, size, _, _, off = struct.unpack("<2sIHHI", data[:14])
        hsize, w, h, planes, bpp, comp = struct.unpack("<IiiHHI", data[14:34])
        expect(magic == b"BM" and size == len(data) and off == 54,
               f"{name}: file header {magic!r} size {size} offset {off}")
        expect((hsize, w, h, planes, bpp, comp) == (40, 300, 64, 1, 24, 0),
               f"{name}: info header {(hsize, w, h, planes, bpp, comp)}")
        expect(len(data) == 57656, f"{name}: {len(data)} bytes, want 57656")
        img = Image.open(path).convert("RGB")
        for cell in (0, 2, 3):
            for cx, cy in ((0, 0), (CELL_W - 1, 0), (0, CELL_H - 1), (CELL_W - 1, CELL_H - 1)):
                px = img.getpixel((cell * CELL_W + cx, cy))
                expect(px == BG, f"{name}: cell {cell} corner ({cx},{cy}) is {px}, want {BG}")

    for name, data in LISTS.items():
        path = os.path.join(out_dir, name)
        with open(path, "rb") as f:
            got = f.read()
        expect(got == data, f"{name}: content differs from the list table")
        expect(len(got) == LIST_SIZES[name], f"{name}: {len(got)} bytes, want {LIST_SIZES[name]}")

    return problems, figures


# ---------------------------------------------------------------------------
# Previews

def preview(out_dir, prev_dir):
    os.makedirs(prev_dir, exist_ok=True)
    font = None
    for path in ("/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf",):
        if os.path.exists(path):
            font = ImageFont.truetype(path, 13)
    strips = {n: Image.open(os.path.join(out_dir, n)).convert("RGB") for n in STRIPS}

    def cell(name, i):
        return strips[name].crop((i * CELL_W, 0, (i + 1) * CELL_W, CELL_H))

    def dialog(bg_name, buttons, caption, backdrop):
        bg = Image.open(os.path.join(out_dir, bg_name)).convert("RGBA")
        # What the window shows: the image blended over black, cut to the
        # region (alpha != 0); outside, the desktop.
        onblack = Image.alpha_composite(Image.new("RGBA", bg.size, (0, 0, 0, 255)), bg)
        region = bg.getchannel("A").point(lambda v: 255 if v else 0)
        shown = Image.new("RGBA", bg.size, backdrop)
        shown.paste(onblack, mask=region)
        for (x, y), (strip, i) in buttons:
            shown.paste(cell(strip, i), (x, y))
        if caption and font:
            ImageDraw.Draw(shown).text(caption[0], caption[1], font=font, fill="white", anchor="ma")
        return shown

    sheets = []
    for backdrop in ((58, 110, 165, 255), (236, 236, 236, 255)):
        a = dialog("W3x_map.png", [((14, 87), ("4wifiandbt.bmp", 1)), ((91, 87), ("4wifi_off.bmp", 0)),
                                   ((168, 87), ("4bluetooth_off.bmp", 0))],
                   ((128, 169), "Current Status : Bluetooth & WiFi ON"), backdrop)
        b = dialog("W3x_map.png", [((14, 87), ("4wifiandbt.bmp", 0)), ((91, 87), ("4wifi.bmp", 1)),
                                   ((168, 87), ("4bluetooth.bmp", 2))],
                   ((128, 169), "Change Status to WiFi ON"), backdrop)
        c = dialog("W1x_map.png", [((14, 44), ("4alloff.bmp", 0))], ((52, 127), "BT/WiFi OFF"), backdrop)
        d = dialog("W1x_map.png", [((14, 44), ("4bluetooth.bmp", 1))], ((52, 127), "Bluetooth ON"), backdrop)
        row = Image.new("RGBA", (257 * 2 + 104 * 2 + 50, 201), backdrop)
        for img, x in ((a, 0), (b, 267), (c, 534), (d, 648)):
            row.paste(img, (x, 0))
        sheets.append(row)
    sheet = Image.new("RGBA", (sheets[0].width, 201 * 2 + 10), (0, 0, 0, 255))
    sheet.paste(sheets[0], (0, 0))
    sheet.paste(sheets[1], (0, 211))
    sheet.resize((sheet.width * 2, sheet.height * 2), Image.NEAREST).save(
        os.path.join(prev_dir, "dialogs.png"))

    others = []
    for name in ("W2x_map.png", "Wmap2.png", "3x_map.png", "1x_map.png"):
        others.append(dialog(name, [], None, (58, 110, 165, 255)))
    wide = Image.new("RGBA", (sum(o.width for o in others) + 30, 229), (58, 110, 165, 255))
    x = 0
    for o in others:
        wide.paste(o, (x, 0))
        x += o.width + 10
    wide.resize((wide.width * 2, wide.height * 2), Image.NEAREST).save(os.path.join(prev_dir, "variants.png"))

    sheet = Image.new("RGB", (300, 64 * 6 + 5 * 4), (0, 0, 0))
    for i, n in enumerate(STRIPS):
        sheet.paste(strips[n], (0, i * 68))
    sheet.resize((600, sheet.height * 2), Image.NEAREST).save(os.path.join(prev_dir, "strips.png"))


# ---------------------------------------------------------------------------

def generate(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, panel in PANELS.items():
        panel.render().save(os.path.join(out_dir, name), format="PNG", optimize=True)
    for name, (style, icons) in STRIPS.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(bmp24(render_strip(style, icons)))
    for name, data in LISTS.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DEFAULT_OUT, help="output folder (default: ui/res/image)")
    ap.add_argument("--check", action="store_true", help="only check the existing files")
    ap.add_argument("--preview", metavar="DIR", help="also write preview sheets to DIR")
    args = ap.parse_args()

    if not args.check:
        generate(args.out)
    problems, figures = check(args.out)
    for name, (count, bounds, two) in sorted(figures.items()):
        print(f"{name:12} {count:4} runs, bounds {bounds}, rows with two runs: {two}")
    if args.preview:
        preview(args.out, args.preview)
    if problems:
        for p in problems:
            print("FAIL:", p, file=sys.stderr)
        return 1
    print("skin OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
