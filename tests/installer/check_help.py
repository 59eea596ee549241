#!/usr/bin/python3
"""Checks the built help document tvHelp.mht against the programs it describes.

usage: check_help.py HELP_FILE KEY_CHOICE_SOURCE WINERUN KADOCMD KADOCMD_SOURCE_DIR

- It parses as MHTML: a multipart/related message whose root part is the HTML page.
- Every image the page shows is a part of the message, found the way Chromium finds it, and
  a picture that opens; every other part has a Content-ID or an absolute location.
- It names every command KadoCmd's own usage text lists (run under Wine), and "/?".
- It names every hotkey the tray program's frame acts on (the SCAN_ constants of its key
  choice), as a key (<kbd>).
- Its table of exit statuses has a row for every named status of KadoCmd (the EXIT_
  constants of its sources).
"""
import email
import glob
import io
import re
import subprocess
import sys
from email import policy
from html.parser import HTMLParser
from urllib.parse import urljoin, urlsplit

from PIL import Image

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


class Page(HTMLParser):
    """The page's image references, its visible text, its keys (<kbd>) and the first cell
    of each table row."""

    def __init__(self):
        super().__init__()
        self.images, self.text, self.keys, self._skip, self._kbd = [], [], [], 0, False
        self.first_cells, self._cell = [], None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self._cell = []
        if tag == "img":
            self.images.append(dict(attrs).get("src", ""))
        if tag in ("style", "script", "title"):
            self._skip += 1
        self._kbd = tag == "kbd"

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self._cell is not None:
            self.first_cells.append("".join(self._cell).strip())
            self._cell = None
        if tag in ("style", "script", "title"):
            self._skip -= 1
        self._kbd = False

    def handle_data(self, data):
        if not self._skip:
            self.text.append(data)
        if self._cell is not None:
            self._cell.append(data)
        if self._kbd:
            self.keys.append(data.strip())


def absolute_remote(url):
    scheme = urlsplit(url).scheme
    return bool(scheme) and scheme != "file" and len(scheme) > 1  # "C:" is a drive


def kadocmd_commands(winerun, kadocmd):
    usage = subprocess.run([winerun, kadocmd, "/?"], capture_output=True, text=True,
                           timeout=120, check=True).stdout
    commands = re.findall(r"^\t(/\S+)\s*$", usage, re.MULTILINE)
    if len(commands) < 2:
        sys.exit(f"check_help: no commands found in KadoCmd's usage text:\n{usage}")
    return commands + ["/?"]


def frame_hotkeys(frame_source):
    """The scan codes the frame acts on, written as the page writes them ("E0 04")."""
    source = open(frame_source, encoding="utf-8").read()
    keys = []
    for code, prefixed in re.findall(
            r"SCAN_\w+\s*=\s*0x([0-9A-Fa-f]+),?\s*(// with the 0xE0 prefix)?", source):
        keys.append(("E0 " if prefixed else "") + code.upper().zfill(2))
    if not keys:
        sys.exit(f"check_help: no SCAN_ constants in {frame_source}")
    return keys


def exit_statuses(source_dir):
    """The values of KadoCmd's named exit statuses."""
    statuses = set()
    for path in glob.glob(f"{source_dir}/*.cpp") + glob.glob(f"{source_dir}/*.h"):
        statuses.update(re.findall(r"\bEXIT_\w+\s*=\s*(\d+)", open(path, encoding="utf-8").read()))
    if not statuses:
        sys.exit(f"check_help: no EXIT_ constants in {source_dir}")
    return sorted(statuses)


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    help_file, frame_source, winerun, kadocmd, kadocmd_sources = sys.argv[1:]
    with open(help_file, "rb") as f:
        doc = email.message_from_binary_file(f, policy=policy.default)

    check(doc.get_content_type() == "multipart/related", "not multipart/related")
    check(doc.get_param("type") == "text/html", "the root type is not text/html")
    parts = list(doc.iter_parts()) if doc.is_multipart() else []
    if not parts or parts[0].get_content_type() != "text/html":
        sys.exit(f"check_help: {help_file} has no HTML page as its first part")
    page = Page()
    page.feed(parts[0].get_content())
    text = " ".join(" ".join(page.text).split())

    # Resolved as Chromium resolves them: a part is found by an absolute location that is
    # not a file (a file location would name a file of the user's disk) or by its
    # Content-ID; a relative image name only against an absolute location of the page.
    # RFC 2557's resolution against the message itself finds nothing there.
    for p in parts[1:]:
        check(p.get("Content-ID") or absolute_remote(p.get("Content-Location", "")),
              f"part {p.get('Content-Location', '(unnamed)')} has neither a Content-ID "
              f"nor an absolute location")
    base = parts[0].get("Content-Location", "")
    located = {p["Content-Location"]: p for p in parts[1:]
               if absolute_remote(p.get("Content-Location", ""))}
    located.update({"cid:" + p["Content-ID"].strip("<>"): p for p in parts[1:]
                    if p.get("Content-ID")})
    check(page.images, "the page shows no image")
    shown = set()
    for src in page.images:
        url = src if src.startswith("cid:") or not absolute_remote(base) else urljoin(base, src)
        part = located.get(url)
        if part is None:
            failures.append(f"image {src} is not in the document")
            continue
        shown.add(id(part))
        try:
            Image.open(io.BytesIO(part.get_payload(decode=True))).verify()
        except Exception as e:  # any decoding failure is the document's fault
            failures.append(f"image {src} does not open: {e}")
    for p in parts[1:]:
        check(id(p) in shown, f"part {p.get('Content-Location')} is not shown by the page")

    for command in kadocmd_commands(winerun, kadocmd):
        check(command in text, f"KadoCmd command {command} is not named")
    for key in frame_hotkeys(frame_source):
        check(key in page.keys, f"hotkey {key} is not named as a key")
    for status in exit_statuses(kadocmd_sources):
        check(status in page.first_cells, f"exit status {status} has no row")

    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    print(f"{len(page.images)} images, {len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
