#!/usr/bin/env python3
"""Checks that each product folder includes only itself and the folders below it.

Usage: check_layers.py [ROOT]. Prints every include that reaches sideways or up, and
exits 1 when there is one. Tests, benchmarks and tools may include anything.
"""
import pathlib
import re
import sys

# Bottom up. A folder may include its own headers and those of any earlier line; folders
# on one line stand beside each other and include none of each other's.
LAYERS = [
    ["framework"],  # the application layer on Win32, and the trace helper
    ["core"],  # the radio controller, the EC library binding, cross-process names
    ["skin", "cmd", "sim", "installer"],
    ["ui"],  # what the frame and the pop-ups share: the hook, the resources
    ["dialogs"],  # the radio pop-ups
    ["tray"],  # the tray program
]
RANK = {folder: rank for rank, line in enumerate(LAYERS) for folder in line}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/')


def violations(root):
    for folder, rank in sorted(RANK.items()):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp", ".rc"):
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if target == folder or target not in RANK:
                    continue
                if RANK[target] >= rank:
                    yield f"{path.relative_to(root)}:{number}: {folder}/ includes {target}/, which is not below it"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    missing = [folder for folder in RANK if not (root / folder).is_dir()]
    if missing:
        print("no such folder: " + ", ".join(missing))
        return 1
    found = list(violations(root))
    for line in found:
        print(line)
    print(f"layers: {len(found)} include(s) against the order" if found else "layers: every folder includes only those below it")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
