#!/usr/bin/env bash
# make_delaylib.sh TRIPLE DLL OUTPUT: builds a delay-load import library for DLL from
# MinGW's ordinary import library, listing every export it names. A program linked with
# it loads DLL at the first call into it instead of at start-up. x86_64 only: see
# cmake/DelayLoad.cmake.
set -euo pipefail
triple="$1"; dll="$2"; out="$3"
base="${dll%.dll}"
lib="/usr/$triple/lib/lib$base.a"
def="$out.def"
{
  echo "LIBRARY $dll"
  echo "EXPORTS"
  # Import symbols are __imp_Name (Name may begin with an underscore itself, as
  # _TrackMouseEvent does).
  "$triple-nm" --defined-only "$lib" 2>/dev/null | awk '$2 == "I" && index($3, "__imp_") == 1 {print substr($3, 7)}' |
    sort -u
} >"$def"
"$triple-dlltool" -d "$def" -y "$out"
