#!/usr/bin/python3
"""Generate the tray program's icons in ui/res/icons/.

  app.ico        icon group 128: 256, 48, 32, 24 and 16 px, each in 4, 8 and
                 32 bits per pixel. The three 256 px images are PNG-compressed
                 (4 and 8 bpp as palette PNGs, 32 bpp as RGBA), the rest are
                 classic DIB entries (XOR bitmap + 1 bpp AND mask).
  both_on.ico    143  \
  both_off.ico   144   |
  bt_on.ico      145   | 16 x 16 radio state icons, DIB entries in 4, 8 and
  bt_off.ico     146   | 32 bpp, drawn pixel by pixel from the grids below.
  wifi_on.ico    147   |
  wifi_off.ico   148  /

Run with Debian's python3 (it has python3-pil), from anywhere:

  /usr/bin/python3 tools/art/gen_icons.py                  # write the .ico files
  /usr/bin/python3 tools/art/gen_icons.py --preview DIR    # also write 8x PNG previews
  /usr/bin/python3 tools/art/gen_icons.py --check          # parse the committed files back

The output is byte-for-byte reproducible. The .ico files are committed, so a
build never runs this script. PIL's ICO writer cannot store palette DIB
entries, hence the hand-written container below.
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import zlib

from PIL import Image, ImageDraw, IcoImagePlugin

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "tray", "res", "icons"))

# ---------------------------------------------------------------------------
# Palettes

# The standard 16-colour VGA palette, in the order Windows uses for 4 bpp.
VGA16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# Fixed 256-colour palette: the VGA colours, a 6x6x6 colour cube and a ramp
# of 24 greys that the cube lacks.
_LEVELS = (0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF)
PAL256 = (VGA16
          + [(r, g, b) for r in _LEVELS for g in _LEVELS for b in _LEVELS]
          + [(8 + 10 * i,) * 3 for i in range(24)])
assert len(PAL256) == 256

# Magenta is never used by the art. In the palette PNGs it doubles as the
# transparent entry (tRNS), so the palettes stay exactly VGA16 / PAL256 and
# no colour has to be given up for transparency.
KEY_INDEX = 13

# Alpha at or above this is opaque in the AND mask of the 4/8 bpp images.
ALPHA_CUT = 128


def _lab(rgb):
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(c) for c in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.9505
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.089
    f = lambda t: t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    fx, fy, fz = f(x), f(y), f(z)
    return (116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz))


_PAL_LAB = {}


def nearest(palette, rgb, cache):
    """Index of the palette colour closest to rgb in CIELAB (plain RGB
    distance sends mid blues to teal), never the transparency key."""
    idx = cache.get(rgb)
    if idx is None:
        labs = _PAL_LAB.get(id(palette))
        if labs is None:
            labs = _PAL_LAB[id(palette)] = [_lab(c) for c in palette]
        L, a, b = _lab(rgb)
        best = None
        for i, (pl, pa, pb) in enumerate(labs):
            if i == KEY_INDEX:
                continue
            d = (L - pl) ** 2 + (a - pa) ** 2 + (b - pb) ** 2
            if best is None or d < best:
                best, idx = d, i
        cache[rgb] = idx
    return idx


def quantize(img, palette, dither):
    """RGBA image -> (indices, opaque flags), row-major top-down.

    Transparent pixels get index 0 (black), as the AND-mask convention wants.
    With dither, Floyd-Steinberg error diffusion over the opaque pixels only.
    """
    w, h = img.size
    px = list(img.getdata())
    opaque = [p[3] >= ALPHA_CUT for p in px]
    cache = {}
    if not dither:
        idx = [nearest(palette, p[:3], cache) if o else 0 for p, o in zip(px, opaque)]
        return idx, opaque
    err = [[0.0, 0.0, 0.0] for _ in range(w * h)]
    idx = [0] * (w * h)
    for y in range(h):
        for x in range(w):
            i = y * w + x
            if not opaque[i]:
                continue
            want = [min(255, max(0, px[i][c] + err[i][c])) for c in range(3)]
            v = nearest(palette, tuple(int(round(c)) for c in want), cache)
            idx[i] = v
            e = [want[c] - palette[v][c] for c in range(3)]
            for dx, dy, k in ((1, 0, 7), (-1, 1, 3), (0, 1, 5), (1, 1, 1)):
                xx, yy = x + dx, y + dy
                if 0 <= xx < w and yy < h and opaque[yy * w + xx]:
                    t = err[yy * w + xx]
                    for c in range(3):
                        t[c] += e[c] * k / 16
    return idx, opaque


# ---------------------------------------------------------------------------
# Encoders

def _and_mask(w, h, transparent):
    stride = ((w + 31) // 32) * 4
    out = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if transparent[y * w + x]:
                row[x >> 3] |= 0x80 >> (x & 7)
        out += row
    return bytes(out)


def encode_dib(img, bpp):
    """One icon image in DIB form: BITMAPINFOHEADER, palette, XOR, AND."""
    w, h = img.size
    if bpp == 32:
        px = [p if p[3] else (0, 0, 0, 0) for p in img.getdata()]
        xor = bytearray()
        for y in range(h - 1, -1, -1):
            for r, g, b, a in px[y * w:(y + 1) * w]:
                xor += bytes((b, g, r, a))
        # Same cut as the palette images, for renderers that ignore alpha.
        transparent = [p[3] < ALPHA_CUT for p in px]
        pal = b""
    else:
        palette = VGA16 if bpp == 4 else PAL256
        idx, opaque = quantize(img, palette, dither=False)
        stride = ((w * bpp + 31) // 32) * 4
        xor = bytearray()
        for y in range(h - 1, -1, -1):
            row = bytearray(stride)
            for x in range(w):
                v = idx[y * w + x]
                if bpp == 8:
                    row[x] = v
                else:
                    row[x >> 1] |= v << (4 if x % 2 == 0 else 0)
            xor += row
        transparent = [not o for o in opaque]
        pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    mask = _and_mask(w, h, transparent)
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bpp, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    return header + pal + bytes(xor) + mask


def _chunk(tag, data):
    return (struct.pack(">I", len(data)) + tag + data
            + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))


def encode_png(img, bpp):
    w, h = img.size
    raw = bytearray()
    if bpp == 32:
        px = [p if p[3] else (0, 0, 0, 0) for p in img.getdata()]
        for y in range(h):
            raw.append(0)
            for p in px[y * w:(y + 1) * w]:
                raw += bytes(p)
        ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
        extra = b""
    else:
        palette = VGA16 if bpp == 4 else PAL256
        idx, opaque = quantize(img, palette, dither=True)
        idx = [v if o else KEY_INDEX for v, o in zip(idx, opaque)]
        for y in range(h):
            raw.append(0)
            row = idx[y * w:(y + 1) * w]
            if bpp == 8:
                raw += bytes(row)
            else:
                raw += bytes((row[x] << 4) | row[x + 1] for x in range(0, w, 2))
        ihdr = struct.pack(">IIBBBBB", w, h, bpp, 3, 0, 0, 0)
        extra = (_chunk(b"PLTE", bytes(v for c in palette for v in c))
                 + _chunk(b"tRNS", bytes([255] * KEY_INDEX + [0])))
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr) + extra
            + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))


def build_ico(images):
    """images: list of (RGBA image, bpp). 256 px images go in as PNG."""
    blobs = []
    for img, bpp in images:
        w, h = img.size
        data = encode_png(img, bpp) if w >= 256 else encode_dib(img, bpp)
        blobs.append((w, h, bpp, data))
    out = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for w, h, bpp, data in blobs:
        out += struct.pack("<BBBBHHII", w & 0xFF, h & 0xFF, 16 if bpp == 4 else 0,
                           0, 1, bpp, len(data), offset)
        offset += len(data)
    return out + b"".join(d for _, _, _, d in blobs)


# ---------------------------------------------------------------------------
# Application icon: vector drawing, supersampled, for 256, 48 and 32 px. At
# 24 and 16 px the same picture is drawn pixel by pixel (APP_GRIDS): scaled
# down, the waves and the dial turn to mush.

def _rgba(hexstr, a=255):
    v = int(hexstr.lstrip("#"), 16)
    return (v >> 16, (v >> 8) & 0xFF, v & 0xFF, a)


def _vga(i):
    return VGA16[i] + (255,)


# Colours of the full-colour drawing, and of the flat drawing used for the
# 16-colour images: hand-picked VGA colours render far cleaner than a
# quantised gradient.
APP_FULL = {
    "outline": _rgba("#3E4249"), "body": (_rgba("#ECEEF1"), _rgba("#9AA0A8")),
    "shine": None, "bezel": _rgba("#2B2F36"),
    "knob": (_rgba("#5AA2FF"), _rgba("#0B3C9E")), "pointer": _rgba("#FFFFFF"),
    "tick": _rgba("#4A505A"), "lamp": _rgba("#22C443"), "grille": _rgba("#5A616B"),
    "rod": _rgba("#3E4249"), "tip": _rgba("#E0392B"), "wave": _rgba("#1F6FE6"),
}
APP_VGA = {
    "outline": _vga(0), "body": (_vga(7), _vga(7)), "shine": _vga(15),
    "bezel": _vga(0), "knob": (_vga(12), _vga(12)), "pointer": _vga(15),
    "tick": _vga(8), "lamp": _vga(10), "grille": _vga(8),
    "rod": _vga(8), "tip": _vga(9), "wave": _vga(12),
}


def _vgrad(size, top, bottom):
    g = Image.new("RGBA", (1, size[1]))
    n = max(size[1] - 1, 1)
    g.putdata([tuple(round(t + (b - t) * y / n) for t, b in zip(top, bottom))
               for y in range(size[1])])
    return g.resize(size, Image.NEAREST)


def _majority(img, size):
    """Downscale by taking, per output pixel, the most frequent sample, so a
    flat-colour drawing stays flat (no blended edge colours)."""
    S = img.width
    k = S // size
    src = list(img.getdata())
    out = []
    for y in range(size):
        for x in range(size):
            counts = {}
            for yy in range(y * k, (y + 1) * k):
                row = yy * S
                for xx in range(x * k, (x + 1) * k):
                    p = src[row + xx]
                    if p[3] == 0:
                        p = (0, 0, 0, 0)
                    counts[p] = counts.get(p, 0) + 1
            out.append(max(sorted(counts), key=lambda p: counts[p]))
    res = Image.new("RGBA", (size, size))
    res.putdata(out)
    return res


def draw_app(size, col):
    """A grey control box with a blue dial; an antenna on top sends waves."""
    ss = 4 if size >= 128 else 8
    S = size * ss
    u = lambda v: v * S                              # unit space -> canvas
    px = lambda v, lo=1.0: max(v * size, lo) * ss    # width, at least lo px
    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))

    # Box: outline, then a top-lit body.
    x0, y0, x1, y1 = u(0.06), u(0.42), u(0.94), u(0.94)
    rad = u(0.09)
    ol = px(0.022)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((x0, y0, x1, y1), rad, fill=col["outline"])
    m = Image.new("L", (S, S), 0)
    ImageDraw.Draw(m).rounded_rectangle((x0 + ol, y0 + ol, x1 - ol, y1 - ol),
                                        max(rad - ol, 0), fill=255)
    img.paste(_vgrad((S, S), *col["body"]), (0, 0), m)
    d = ImageDraw.Draw(img)
    if col["shine"]:
        d.line((x0 + rad, y0 + ol + px(0.02) / 2, x1 - rad, y0 + ol + px(0.02) / 2),
               fill=col["shine"], width=round(px(0.02)))

    # Dial: dark bezel, blue knob, white pointer, ticks around it.
    cx, cy, r = u(0.33), u(0.69), u(0.175)
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=col["bezel"])
    r2 = r - px(0.03)
    m = Image.new("L", (S, S), 0)
    ImageDraw.Draw(m).ellipse((cx - r2, cy - r2, cx + r2, cy + r2), fill=255)
    img.paste(_vgrad((S, S), *col["knob"]), (0, 0), m)
    d = ImageDraw.Draw(img)
    for k in range(7):
        a = math.radians(210 - k * 40)
        ri, ro = r + px(0.025), r + px(0.06)
        d.line((cx + ri * math.cos(a), cy - ri * math.sin(a),
                cx + ro * math.cos(a), cy - ro * math.sin(a)),
               fill=col["tick"], width=round(px(0.018)))
    a = math.radians(50)
    pl = r2 * 0.8
    d.line((cx, cy, cx + pl * math.cos(a), cy - pl * math.sin(a)),
           fill=col["pointer"], width=round(px(0.04)))
    cr = px(0.03)
    d.ellipse((cx - cr, cy - cr, cx + cr, cy + cr), fill=col["pointer"])

    # Right half: status lamp and speaker grille.
    lx, ly, lr = u(0.64), u(0.56), u(0.035)
    d.ellipse((lx - lr, ly - lr, lx + lr, ly + lr), fill=col["lamp"])
    for gy in (0.68, 0.75, 0.82):
        d.line((u(0.60), u(gy), u(0.85), u(gy)), fill=col["grille"],
               width=round(px(0.025)))

    # Antenna on the box, red tip.
    ax, tip = u(0.76), u(0.15)
    d.rectangle((ax - px(0.05), u(0.37), ax + px(0.05), y0 + ol), fill=col["outline"])
    d.line((ax, u(0.38), ax, tip), fill=col["rod"], width=round(px(0.04)))
    tr = px(0.045, 1.5)
    d.ellipse((ax - tr, tip - tr, ax + tr, tip + tr), fill=col["tip"])

    # Radio waves either side of the tip, round-capped arcs.
    ww = px(0.035)
    for rr in (0.12, 0.21):
        R = u(rr)
        for start, end in ((-38, 38), (142, 218)):
            d.arc((ax - R, tip - R, ax + R, tip + R), start, end, fill=col["wave"],
                  width=round(ww))
            for deg in (start, end):
                t = math.radians(deg)
                ex = ax + (R - ww / 2) * math.cos(t)
                ey = tip + (R - ww / 2) * math.sin(t)
                d.ellipse((ex - ww / 2, ey - ww / 2, ex + ww / 2, ey + ww / 2),
                          fill=col["wave"])

    if col is APP_VGA:
        return _majority(img, size)
    return img.resize((size, size), Image.LANCZOS)


#   o  outline   h  highlight   g  body    m  body, lower edge   k  bezel
#   B  knob      b  knob, shade w  pointer G  lamp    s  grille   a  rod
#   r  tip       R  tip, shade  W  waves   .  transparent
APP_ROLES = {
    ".": ((0, 0, 0, 0), 0),
    "o": (_rgba("#3E4249"), 0), "h": (_rgba("#F4F5F7"), 15),
    "g": (_rgba("#CDD1D7"), 7), "m": (_rgba("#A3A9B1"), 7),
    "k": (_rgba("#2B2F36"), 0), "B": (_rgba("#4A90F0"), 12),
    "b": (_rgba("#1846B0"), 12), "w": (_rgba("#FFFFFF"), 15),
    "G": (_rgba("#22C443"), 10), "s": (_rgba("#6A717B"), 8),
    "a": (_rgba("#3E4249"), 8), "r": (_rgba("#E0392B"), 9),
    "R": (_rgba("#A3241A"), 1),
    "W": (_rgba("#1F6FE6"), 12),
}

APP_GRIDS = {
    24: """
        ...........W.........W..
        ..........W..W.....W..W.
        .........W..W..RrR..W..W
        .........W..W..rrr..W..W
        .........W..W..RrR..W..W
        ..........W..W..a..W..W.
        ...........W....a....W..
        ................a.......
        ................a.......
        ...............ooo......
        ..oooooooooooooooooooo..
        .ohhhhhhhhhhhhhhhhhhhho.
        oggggggggggggggggggggggo
        ogggkkkkkggggggGGggggggo
        oggkBBBBBkgggggGGggggggo
        ogkBBBBBwBkggggggggggggo
        ogkBBBBwBBkgggsssssssggo
        ogkBBBwBBBkggggggggggggo
        ogkbbbbbbbkgggsssssssggo
        ogkbbbbbbbkggggggggggggo
        oggkbbbbbkggggsssssssggo
        ogggkkkkkggggggggggggggo
        .ommmmmmmmmmmmmmmmmmmmo.
        ..oooooooooooooooooooo..
    """,
    16: """
        ........W.....W.
        .......W..RrR..W
        .......W..rrr..W
        .......W..RrR..W
        ........W..a..W.
        ..........ooo...
        ..oooooooooooo..
        .ohhhhhhhhhhhho.
        ogggkkkggggggggo
        oggkBBBkgggGGggo
        ogkBBBwBkggggggo
        ogkBBwBBkgssssgo
        ogkbbbbbkggggggo
        oggkbbbkggssssgo
        .ommkkkmmmmmmmo.
        ..oooooooooooo..
    """,
}


# ---------------------------------------------------------------------------
# Radio state icons, 16 x 16, one character per pixel.
#
#   .  transparent          :  rounded corner, half transparent in 32 bpp
#   D  dark blue            L  light blue           B  Bluetooth blue
#   w  white                r  red                  k  dark outline

# role -> (32 bpp colour, fixed VGA index for 4 bpp). 4 bpp uses explicit
# indices because nearest-colour would turn light blue into cyan, which
# leaves no contrast for white.
ROLES = {
    ".": ((0, 0, 0, 0), 0),
    "D": (_rgba("#003399"), 4),
    "B": (_rgba("#0033CC"), 4),
    "L": (_rgba("#3399FF"), 12),
    "w": (_rgba("#FFFFFF"), 15),
    "r": (_rgba("#FF0000"), 9),
    "k": (_rgba("#000033"), 0),
}

STATE_ICONS = {
    "both_on": """
        .:DDDDDDDDDDDD:.
        :DDDwDDDDDDDDDL:
        DDDDwwDDDDDDDLLL
        DDwDwDwDDDDDLLLL
        DDDwwwDDDDDLLLLL
        DDDDwDDDDDLLLLLL
        DDDwwwDDDLLLLLLL
        DDwDwDwDLLLLLLLL
        DDDDwwDLwLLLLLwL
        DDDDwDLLwLLLLLwL
        DDDDDLLLwLLwLLwL
        DDDDLLLLLwLwLwLL
        DDDLLLLLLwLwLwLL
        DDLLLLLLLLwLwLLL
        :LLLLLLLLLLLLLL:
        .:LLLLLLLLLLLL:.
    """,
    "both_off": """
        .:DDDDDDDDDDDD:.
        :DDDrDDDDDDDDDL:
        DDDDrrDDDDDDDLLL
        DDrDrDrDDDDDLLLL
        DDDrrrDDDDDLLLLL
        DDDDrDDDDDLLLLLL
        DDDrrrDDDLLLLLLL
        DDrDrDrDLLLLLLLL
        DDDDrrDkrkLLLLrk
        DDDDrDkLrkLLLLrk
        DDDDDkLLrkLrkLrk
        DDDDLLLLkrkrkrkk
        DDDLLLLLLrkrkrkL
        DDLLLLLLLkrkrkkL
        :LLLLLLLLLkkkkL:
        .:LLLLLLLLLLLL:.
    """,
    "bt_on": """
        .:BBBBBBBBBBBB:.
        :BBBBwBBBBBBBBB:
        BBBBBwwBBBBBBBBB
        BBBBBwBwBBBwBBBB
        BBBBBwBBwBBBwBBB
        BBBwBwBwBBwBBwBB
        BBBBwwwBBBBwBwBB
        BBBBBwBBBBBwBwBB
        BBBBwwwBBBBwBwBB
        BBBwBwBwBBwBBwBB
        BBBBBwBBwBBBwBBB
        BBBBBwBwBBBwBBBB
        BBBBBwwBBBBBBBBB
        BBBBBwBBBBBBBBBB
        :BBBBBBBBBBBBBB:
        .:BBBBBBBBBBBB:.
    """,
    "bt_off": """
        .:BBBBBBBBBBBB:.
        :BBBBBBrkBBBBBB:
        BBBBBBBrrkBBBBBB
        BBBBBBBrkrkBBBBB
        BBBBBBBrkkrkBBBB
        BBBBBrkrkrkkBBBB
        BBBBBkrrrkkBBBBB
        BBBBBBkrkkBBBBBB
        BBBBBBrrrkBBBBBB
        BBBBBrkrkrkBBBBB
        BBBBBkkrkkrkBBBB
        BBBBBBBrkrkkBBBB
        BBBBBBBrrkkBBBBB
        BBBBBBBrkkBBBBBB
        :BBBBBBkkBBBBBB:
        .:BBBBBBBBBBBB:.
    """,
    "wifi_on": """
        .:LLLLLLLLLLLL:.
        :LLLLwwwwwwLLLL:
        LLLwwLLLLLLwwLLL
        LLwLLLwwwwLLLwLL
        LLLLLwLLLLwLLLLL
        LLLLLLLwwLLLLLLL
        LLLLLLLLLLLLLLLL
        LLwLLLwLwLwwwLwL
        LLwLLLwLLLwLLLLL
        LLwLLLwLwLwLLLwL
        LLwLLLwLwLwwLLwL
        LLwLwLwLwLwLLLwL
        LLwLwLwLwLwLLLwL
        LLLwLwLLwLwLLLwL
        :LLLLLLLLLLLLLL:
        .:LLLLLLLLLLLL:.
    """,
    "wifi_off": """
        .:LLLLLLLLLLLL:.
        :LLLLLLLLLLLLLL:
        LLLLLLLLLLLLLLLL
        LLLLLLLLLLLLLLLL
        LrkLLrkrkrrrkrkL
        LrkLLrkkkrkkkkkL
        LrkLLrkrkrkLLrkL
        LrkLLrkrkrrkLrkL
        LrkrkrkrkrkkLrkL
        LrkrkrkrkrkLLrkL
        LkrkrkkrkrkLLrkL
        LLkkkkLkkkkLLkkL
        LLLLLLLLLLLLLLLL
        LLLLLLLLLLLLLLLL
        :LLLLLLLLLLLLLL:
        .:LLLLLLLLLLLL:.
    """,
}


def grid_images(text, roles):
    """(32 bpp image, 4 bpp image) from a pixel grid. The 4 bpp image takes
    each role's VGA index; the 8 bpp one is quantised from the 32 bpp one."""
    rows = text.split()
    n = len(rows)
    assert all(len(r) == n for r in rows), text
    full, vga = [], []
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == ":":
                # Rounded corner: the neighbouring background, half covered.
                nb = row[x + 1] if x < n // 2 else row[x - 1]
                if nb in ".:":
                    nb = rows[y + 1 if y < n // 2 else y - 1][x]
                rgb, vi = roles[nb][0][:3], roles[nb][1]
                full.append(rgb + (0x60,))
                vga.append(VGA16[vi] + (0x60,))
            else:
                rgba, vi = roles[ch]
                full.append(rgba)
                vga.append(VGA16[vi] + (rgba[3],))
    img32, img4 = Image.new("RGBA", (n, n)), Image.new("RGBA", (n, n))
    img32.putdata(full)
    img4.putdata(vga)
    return img32, img4


# ---------------------------------------------------------------------------

APP_SIZES = (256, 48, 32, 24, 16)
STATE_ICONS_ORDER = ("both_on", "both_off", "bt_on", "bt_off", "wifi_on", "wifi_off")


def icon_sets():
    """file name -> list of (RGBA image, bpp), in directory order."""
    sets = {}
    app = []
    for s in APP_SIZES:
        if s in APP_GRIDS:
            full, vga = grid_images(APP_GRIDS[s], APP_ROLES)
        else:
            full, vga = draw_app(s, APP_FULL), draw_app(s, APP_VGA)
        app += [(vga, 4), (full, 8), (full, 32)]
    sets["app.ico"] = app
    for name in STATE_ICONS_ORDER:
        img32, img4 = grid_images(STATE_ICONS[name], ROLES)
        sets[name + ".ico"] = [(img4, 4), (img32, 8), (img32, 32)]
    return sets


# ---------------------------------------------------------------------------
# Reading back

def parse_ico(data):
    """-> list of dicts describing each entry; raises ValueError on damage."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1:
        raise ValueError("not an icon file")
    entries = []
    expect = 6 + 16 * count
    for i in range(count):
        bw, bh, ncol, res, planes, bits, size, off = struct.unpack_from(
            "<BBBBHHII", data, 6 + 16 * i)
        w, h = bw or 256, bh or 256
        if off != expect or off + size > len(data):
            raise ValueError("entry %d: bad offset/size" % i)
        expect = off + size
        blob = data[off:off + size]
        e = {"w": w, "h": h, "dir_bits": bits, "dir_colors": ncol, "planes": planes}
        if blob[:8] == b"\x89PNG\r\n\x1a\n":
            pw, ph, depth, ctype = struct.unpack_from(">IIBB", blob, 16)
            e.update(fmt="PNG", bpp=32 if ctype == 6 else depth, iw=pw, ih=ph)
            if ctype not in (3, 6):
                raise ValueError("entry %d: PNG colour type %d" % (i, ctype))
        else:
            (hs, iw, ih2, pl, bpp, comp, simg) = struct.unpack_from("<IiiHHII", blob, 0)
            ncolors = 1 << bpp if bpp <= 8 else 0
            xor = ((iw * bpp + 31) // 32) * 4 * (ih2 // 2)
            andm = ((iw + 31) // 32) * 4 * (ih2 // 2)
            if hs != 40 or ih2 != 2 * iw or pl != 1 or comp != 0:
                raise ValueError("entry %d: bad BITMAPINFOHEADER" % i)
            if size != 40 + 4 * ncolors + xor + andm:
                raise ValueError("entry %d: size %d != %d" % (
                    i, size, 40 + 4 * ncolors + xor + andm))
            e.update(fmt="BMP", bpp=bpp, iw=iw, ih=ih2 // 2)
        if (e["iw"], e["ih"]) != (w, h) or e["bpp"] != bits or planes != 1:
            raise ValueError("entry %d: directory disagrees with image" % i)
        if ncol != (16 if bits == 4 else 0):
            raise ValueError("entry %d: bColorCount %d" % (i, ncol))
        entries.append(e)
    if expect != len(data):
        raise ValueError("trailing bytes")
    return entries


def check():
    wanted = {"app.ico": [(s, b, "PNG" if s == 256 else "BMP")
                          for s in APP_SIZES for b in (4, 8, 32)]}
    for name in STATE_ICONS_ORDER:
        wanted[name + ".ico"] = [(16, b, "BMP") for b in (4, 8, 32)]
    ok = True
    for fname, want in wanted.items():
        path = os.path.join(OUT_DIR, fname)
        data = open(path, "rb").read()
        entries = parse_ico(data)
        got = [(e["w"], e["bpp"], e["fmt"]) for e in entries]
        print("%s (%d bytes): %s" % (fname, len(data), ", ".join(
            "%dpx %dbpp %s" % g for g in got)))
        if got != want:
            print("  MISMATCH, want", want)
            ok = False
        # PIL must decode every entry.
        with open(path, "rb") as f:
            ico = IcoImagePlugin.IcoFile(f)
            for i in range(len(entries)):
                im = ico.frame(i)
                if im.size != (entries[i]["w"], entries[i]["h"]):
                    print("  PIL: entry %d decodes as %s" % (i, im.size))
                    ok = False
        if shutil.which("identify"):
            r = subprocess.run(["identify", path], capture_output=True, text=True)
            lines = r.stdout.strip().splitlines()
            if r.returncode != 0 or len(lines) != len(entries):
                print("  identify failed:", r.returncode, r.stderr.strip())
                ok = False
        # Reproducible output.
        if fname in FRESH and FRESH[fname] != data:
            print("  differs from a fresh build")
            ok = False
    print("OK" if ok else "FAILED")
    return ok


FRESH = {}


# ---------------------------------------------------------------------------
# Previews for review (not committed)

def _checker(w, h, cell=8):
    img = Image.new("RGBA", (w, h), (255, 255, 255, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, cell):
        for x in range(0, w, cell):
            if (x // cell + y // cell) % 2:
                d.rectangle((x, y, x + cell - 1, y + cell - 1), fill=(204, 204, 204, 255))
    return img


def write_previews(pdir):
    os.makedirs(pdir, exist_ok=True)
    backs = [(255, 255, 255, 255), (0x1C, 0x2B, 0x3C, 255), (0, 0, 0, 255), None]
    tiles = []
    for fname in ["app.ico"] + [n + ".ico" for n in STATE_ICONS_ORDER]:
        path = os.path.join(OUT_DIR, fname)
        with open(path, "rb") as f:
            ico = IcoImagePlugin.IcoFile(f)
            # PIL lists entries largest first; put them back in file order.
            order = sorted(range(len(ico.entry)), key=lambda i: ico.entry[i]["offset"])
            frames = [ico.frame(i).convert("RGBA") for i in order]
            bpps = [ico.entry[i]["bpp"] for i in order]
        for im, bpp in zip(frames, bpps):
            scale = 8 if im.width <= 48 else 1
            big = im.resize((im.width * scale, im.height * scale), Image.NEAREST)
            cols = []
            for bg in backs:
                tile = (_checker(*big.size) if bg is None
                        else Image.new("RGBA", big.size, bg))
                tile.alpha_composite(big)
                cols.append(tile)
            w = sum(c.width for c in cols) + 4 * len(cols)
            strip = Image.new("RGBA", (w, big.height), (128, 128, 128, 255))
            x = 0
            for c in cols:
                strip.paste(c, (x, 0))
                x += c.width + 4
            strip.convert("RGB").save(os.path.join(
                pdir, "%s_%dpx_%dbpp.png" % (fname[:-4], im.width, bpp)))
        tiles.append((fname, frames))
    # Sheet: every entry at 1x and 4x on light and dark strips.
    sheet_rows = []
    for fname, frames in tiles:
        for scale in (1, 4) if fname != "app.ico" else (1,):
            parts = []
            for bg in backs[:2]:
                for im in frames:
                    big = im.resize((im.width * scale, im.height * scale), Image.NEAREST)
                    t = Image.new("RGBA", (big.width + 8, big.height + 8), bg)
                    t.alpha_composite(big, (4, 4))
                    parts.append(t)
            w = sum(p.width for p in parts)
            h = max(p.height for p in parts)
            r = Image.new("RGBA", (w, h), (128, 128, 128, 255))
            x = 0
            for p in parts:
                r.paste(p, (x, 0))
                x += p.width
            sheet_rows.append(r)
    W = max(r.width for r in sheet_rows)
    H = sum(r.height for r in sheet_rows) + 4 * len(sheet_rows)
    sheet = Image.new("RGB", (W, H), (128, 128, 128))
    y = 0
    for r in sheet_rows:
        sheet.paste(r, (0, y))
        y += r.height + 4
    sheet.save(os.path.join(pdir, "sheet.png"))
    # Tray-sized sheet: the six state icons at 8x, 32 bpp and 4 bpp.
    states = []
    for fname, frames in tiles[1:]:
        for k in (2, 0):
            big = frames[k].resize((128, 128), Image.NEAREST)
            t = Image.new("RGBA", (136, 136), (0x1C, 0x2B, 0x3C, 255))
            t.alpha_composite(big, (4, 4))
            states.append(t)
    st = Image.new("RGB", (136 * 4, 136 * 3))
    for i, t in enumerate(states):
        st.paste(t, ((i % 4) * 136, (i // 4) * 136))
    st.save(os.path.join(pdir, "states.png"))


def main(argv):
    sets = icon_sets()
    for fname, images in sets.items():
        FRESH[fname] = build_ico(images)
    if "--check" in argv:
        return 0 if check() else 1
    os.makedirs(OUT_DIR, exist_ok=True)
    for fname, data in FRESH.items():
        with open(os.path.join(OUT_DIR, fname), "wb") as f:
            f.write(data)
        print("wrote %s (%d bytes)" % (os.path.join(OUT_DIR, fname), len(data)))
    if "--preview" in argv:
        write_previews(argv[argv.index("--preview") + 1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
