#!/usr/bin/env python3
"""Packs the dialog skin into the tar archive that is linked into the tray
program as resource "TAR" 149.

    python3 tools/pack_skin.py OUTPUT.tar ui/res/image

The reader in the program walks GNU-format headers (magic "ustar  \\0") in
order and stops at the first other block, so the format, the member order
and the directory entry in front are fixed here.  Times, owners and modes
are fixed too: the same files always give the same bytes.  Standard
library only; runs on any Python 3.8 or later.
"""

import io
import os
import sys
import tarfile

DIRECTORY = "image/"

MEMBERS = (
    "1x_map.png",
    "3x_map.png",
    "4alloff.bmp",
    "4bluetooth.bmp",
    "4bluetooth_off.bmp",
    "4wifi.bmp",
    "4wifiandbt.bmp",
    "4wifi_off.bmp",
    "btonly_kon_main.txt",
    "koff_main.pos.txt",
    "kon_main.pos.txt",
    "kon_main.txt",
    "nall_main.txt",
    "nbt_main.txt",
    "nwl_main.txt",
    "W1x_map.png",
    "W2x_map.png",
    "W3x_map.png",
    "Wmap2.png",
)


def _info(name, kind, size, mode):
    info = tarfile.TarInfo(name)
    info.type = kind
    info.size = size
    info.mode = mode
    info.mtime = 0
    info.uid = info.gid = 0
    info.uname = info.gname = ""
    return info


def _blank_device_fields(archive, header_offsets):
    """Python 3.8 writes "0000000" into the device number fields of every
    header, later versions leave them NUL.  Blank them (and redo the
    checksum) so every interpreter gives the same bytes."""
    for off in header_offsets:
        archive[off + 329:off + 345] = bytes(16)
        archive[off + 148:off + 156] = b" " * 8
        archive[off + 148:off + 155] = b"%06o\0" % sum(archive[off:off + 512])


def pack(src_dir):
    """Returns the archive bytes for the skin files in src_dir."""
    present = set(os.listdir(src_dir))
    missing = [m for m in MEMBERS if m not in present]
    extra = sorted(present - set(MEMBERS))
    if missing or extra:
        raise SystemExit("pack_skin: %s does not hold exactly the skin files;%s%s" % (
            src_dir,
            " missing: " + ", ".join(missing) + ";" if missing else "",
            " unexpected: " + ", ".join(extra) if extra else ""))

    buf = io.BytesIO()
    headers, sizes = [0], [0]  # header offsets; member sizes ("image/" has none)
    with tarfile.open(fileobj=buf, mode="w", format=tarfile.GNU_FORMAT) as tar:
        tar.addfile(_info(DIRECTORY, tarfile.DIRTYPE, 0, 0o755))
        for name in MEMBERS:
            path = os.path.join(src_dir, name)
            if not os.path.isfile(path):
                raise SystemExit("pack_skin: %s is not a regular file" % path)
            with open(path, "rb") as f:
                data = f.read()
            headers.append(headers[-1] + 512 + -(-sizes[-1] // 512) * 512)
            sizes.append(len(data))
            tar.addfile(_info(DIRECTORY + name, tarfile.REGTYPE, len(data), 0o644),
                        io.BytesIO(data))
    archive = bytearray(buf.getvalue())
    _blank_device_fields(archive, headers)
    return bytes(archive)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: %s OUTPUT.tar SRC_DIR\n" % os.path.basename(argv[0]))
        return 2
    out, src = argv[1], argv[2]
    data = pack(src)
    # Written through a temporary name so a failed run never leaves a
    # truncated archive for the resource compiler to pick up.
    tmp = out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
