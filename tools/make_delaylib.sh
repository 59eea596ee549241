#!/usr/bin/env bash
# make_delaylib.sh TRIPLE DLL OUTPUT: builds a delay-load import library for DLL from
# MinGW's ordinary import library, listing every export it names. A program linked with
# it loads DLL at the first call into it instead of at start-up (with
# tools/keep_delay_thunks.py as its linker launcher: see cmake/DelayLoad.cmake).
set -euo pipefail
triple="$1"; dll="$2"; out="$3"
base="${dll%.dll}"
lib="/usr/$triple/lib/lib$base.a"
def="$out.def"
# Import symbols are __imp_Name on x86_64 and __imp__Name@N on i686 (Name may begin with
# an underscore itself, as _TrackMouseEvent does). The DLL exports the i686 names without
# their @N, which -k takes off the names the program looks up.
prefix=__imp_ kill_at=()
if [ "$triple" = i686-w64-mingw32 ]; then prefix=__imp__ kill_at=(-k); fi
{
  echo "LIBRARY $dll"
  echo "EXPORTS"
  "$triple-nm" --defined-only "$lib" 2>/dev/null |
    awk -v p="$prefix" '$2 == "I" && index($3, p) == 1 {print substr($3, length(p) + 1)}' |
    sort -u
} >"$def"
"$triple-dlltool" "${kill_at[@]}" -d "$def" -y "$out"
