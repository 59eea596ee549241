#!/usr/bin/python3
"""import_slots.py OBJDUMP NM IMAGE: every import slot the code of a 32-bit image reads
is filled before it is read: it lies in the address table of an import descriptor (the
loader binds it at start-up) or of a delay-load descriptor and holds the address of a
load thunk in the image's code (the first call loads the library and binds the slot).
A slot that is neither holds 0 when the code calls through it. Prints each such slot."""
import re
import struct
import subprocess
import sys

objdump, nm, path = sys.argv[1:4]
data = open(path, "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
nsections, optsize = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
opt = pe + 24
base = struct.unpack_from("<I", data, opt + 28)[0]
directories = [struct.unpack_from("<II", data, opt + 96 + 8 * i) for i in range(16)]
sections = []
for i in range(nsections):
    s = pe + 24 + optsize + 40 * i
    name = data[s:s + 8].rstrip(b"\0").decode()
    vsize, rva, rawsize, raw = struct.unpack_from("<IIII", data, s + 8)
    code = bool(struct.unpack_from("<I", data, s + 36)[0] & 0x20000000)
    sections.append((name, rva, max(vsize, rawsize), raw, code))


def section_of(rva):
    return next((s for s in sections if s[1] <= rva < s[1] + s[2]), None)


def dword(rva):
    s = section_of(rva)
    offset = rva - s[1]
    return struct.unpack_from("<I", data, s[3] + offset)[0] if offset + 4 <= s[2] else 0


def table(rva):
    """The slots of an address table, up to its terminating zero."""
    slots = []
    while rva and dword(rva):
        slots.append(rva)
        rva += 4
    return slots


bound = set()
rva = directories[1][0]
while rva and dword(rva + 16):
    bound.update(table(dword(rva + 16)))
    rva += 20

# GNU ld leaves the delay-import directory empty: the descriptors are found by their
# symbols as well.
descriptors = set()
if directories[13][0]:
    rva = directories[13][0]
    while dword(rva + 12):
        descriptors.add(rva)
        rva += 32
symbols = subprocess.run([nm, path], capture_output=True, text=True, check=True).stdout
for line in symbols.splitlines():
    fields = line.split()
    if len(fields) == 3 and fields[2].startswith("__DELAY_IMPORT_DESCRIPTOR_"):
        descriptors.add(int(fields[0], 16) - base)
delayed = set()
for d in descriptors:
    relative = dword(d) & 1
    for slot in table(dword(d + 12) - (0 if relative else base)):
        target = section_of(dword(slot) - base)
        if target and target[4]:
            delayed.add(slot)

# The slots the code reads: absolute operands inside an import section.
imports = [s for s in sections if s[0] in (".idata", ".didat")]
disassembly = subprocess.run([objdump, "-d", "--no-show-raw-insn", path], capture_output=True,
                             text=True, check=True).stdout
bad = {}
for line in disassembly.splitlines():
    for address in re.findall(r"[ ,*(]0x([0-9a-f]{6,8})\b", line):
        slot = int(address, 16) - base
        if any(s[1] <= slot < s[1] + s[2] for s in imports) and slot not in bound and slot not in delayed:
            bad.setdefault(slot, line.strip())
for slot, line in sorted(bad.items()):
    print(f"  slot {slot + base:#x} is filled by no import or delay-load descriptor; read at {line}",
          file=sys.stderr)
sys.exit(1 if bad else 0)
