#!/usr/bin/env python3
"""keep_delay_thunks.py NM DELAYLIB... -- LINKER ARGS...: runs the link command after
--, adding -Wl,-u,NAME for every function of a delay-load library that the link's objects
and archives import, so that the linker keeps its load thunk.

The i686 GNU linker drops the code of an import library member when no symbol reference
reaches it. A member of a dlltool delay library holds the function's stub and its load
thunk in one code section, which only the address-table slot refers to, and that does not
count: the slot then holds 0 and the first call jumps there. A reference to the stub keeps
the section. The x86_64 linker keeps it anyway; the names are added there too.

The functions come from the inputs themselves (their __imp_ references), so the list
follows the code. Response files (@FILE) are read as the compiler driver reads them."""
import os
import shlex
import subprocess
import sys

split = sys.argv.index("--")
nm, delay_libs, command = sys.argv[1], sys.argv[2:split], sys.argv[split + 1:]


def symbols(path, *options):
    """(type, name) of the symbols nm lists for an object or archive."""
    out = subprocess.run([nm, *options, path], capture_output=True, text=True, check=True).stdout
    return {tuple(line.split()[-2:]) for line in out.splitlines() if len(line.split()) >= 2}


def arguments(args):
    for a in args:
        if a.startswith("@") and os.path.isfile(a[1:]):
            with open(a[1:]) as f:
                yield from arguments(shlex.split(f.read()))
        else:
            yield a


delayed = {name for lib in delay_libs for kind, name in symbols(lib, "--defined-only")
           if kind == "I" and name.startswith("__imp_")}
inputs = {a for a in arguments(command) if a.endswith((".o", ".obj", ".a")) and os.path.isfile(a)}
imported = {name for path in inputs for kind, name in symbols(path, "--undefined-only") if kind == "U"}
keep = sorted(name[len("__imp_"):] for name in imported & delayed)
os.execvp(command[0], command + [f"-Wl,-u,{name}" for name in keep])
