#!/usr/bin/python3
"""Builds the help document tvHelp.mht: the page help/tvHelp.html and every image it shows,
as one MHTML file (multipart/related, RFC 2557) that the shell opens with the browser.

usage: make_help.py OUTPUT PAGE ICON_DIR IMAGE_DIR

An image "NAME.png" of the page is the tray icon ICON_DIR/NAME.ico converted to PNG, or the
picture IMAGE_DIR/NAME.png (the pop-up screenshots). The output is the same for the same
inputs: fixed boundary, no dates.
"""
import base64
import io
import re
import sys
from email import charset
from email.generator import BytesGenerator
from email.mime.base import MIMEBase
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText
from email.policy import SMTP
from pathlib import Path

from PIL import Image

BOUNDARY = "----=_TovaniHelp_Part_0"
# Chromium resolves the page's image names only against an absolute location of the page
# (not against the message itself, as RFC 2557 also allows) and finds a picture by its
# absolute location: every part gets one, in a reserved domain that never resolves.
BASE = "https://help.tovani.invalid/"
# The page stays readable in the file: quoted-printable rather than base64.
QUOTED_UTF8 = charset.Charset("utf-8")
QUOTED_UTF8.body_encoding = charset.QP
IMG_SRC = re.compile(r'<img\s[^>]*\bsrc="([^"]+)"', re.IGNORECASE)


def icon_png(ico: Path) -> bytes:
    """The icon's largest image, as PNG with its transparency, shown at least 32 pixels
    wide: the tray icons are 16 by 16, doubled pixel for pixel so they stay sharp."""
    with Image.open(ico) as im:
        sizes = sorted(im.info.get("sizes", {im.size}))
        im.size = sizes[-1]
        picture = im.convert("RGBA")
    scale = max(1, 32 // picture.width)
    picture = picture.resize((picture.width * scale, picture.height * scale), Image.NEAREST)
    out = io.BytesIO()
    picture.save(out, "PNG", optimize=True)
    return out.getvalue()


def image_bytes(name: str, icon_dir: Path, image_dir: Path) -> bytes:
    stem = Path(name).stem
    ico = icon_dir / f"{stem}.ico"
    if ico.is_file():
        return icon_png(ico)
    png = image_dir / name
    if png.is_file():
        return png.read_bytes()
    sys.exit(f"make_help: the page shows {name}, but neither {ico} nor {png} exists "
             f"(the pop-up pictures are the screenshots committed under {image_dir})")


def build(page: Path, icon_dir: Path, image_dir: Path) -> MIMEMultipart:
    html = page.read_text(encoding="utf-8")
    names = list(dict.fromkeys(IMG_SRC.findall(html)))
    doc = MIMEMultipart("related", boundary=BOUNDARY, type="text/html")
    doc["Subject"] = "Tovani Help"
    doc.preamble = "This is a multi-part message in MIME format."
    page_part = MIMEText(html, "html", QUOTED_UTF8)
    del page_part["MIME-Version"]
    page_part["Content-Location"] = BASE + page.name
    doc.attach(page_part)
    for name in names:
        if not name.endswith(".png") or "/" in name or ":" in name:
            sys.exit(f"make_help: {name}: images are PNG files named without a folder")
        part = MIMEBase("image", "png")
        del part["MIME-Version"]
        part.set_payload(base64.encodebytes(image_bytes(name, icon_dir, image_dir)).decode())
        part["Content-Transfer-Encoding"] = "base64"
        part["Content-Location"] = BASE + name
        doc.attach(part)
    return doc


def main() -> None:
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    out, page, icon_dir, image_dir = (Path(a) for a in sys.argv[1:])
    doc = build(page, icon_dir, image_dir)
    buf = io.BytesIO()
    BytesGenerator(buf, policy=SMTP).flatten(doc)
    tmp = out.with_suffix(".tmp")
    tmp.write_bytes(buf.getvalue())
    tmp.replace(out)


if __name__ == "__main__":
    main()
