#!/usr/bin/env bash
# Builds both installer packages into build/: Kado-VERSION-x86.msi from the i686 build (the
# product) and Kado-VERSION-x64.msi from the x86_64 build.
#   tools/package.sh [--sign CERT KEY]
# With --sign, Kado.exe, KadoCmd.exe and both packages are signed with the PEM
# certificate CERT and its private key KEY; without it they are left unsigned.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cert="" key=""
if [ "${1:-}" = --sign ]; then
  cert="$(realpath "${2:?--sign needs a certificate}")"
  key="$(realpath "${3:?--sign needs a private key}")"
elif [ $# -gt 0 ]; then
  sed -n 4,6p "$0" >&2; exit 2
fi
"$root/tools/setup.sh"
for target in i686 x86_64; do
  tree="$root/build/$target"
  toolchain=()
  [ -f "$tree/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$target.cmake")
  cmake -S "$root" -B "$tree" "${toolchain[@]}" \
    -DKADO_SIGN_CERT="$cert" -DKADO_SIGN_KEY="$key" >/dev/null
  "$root/tools/build.sh" "$target" msi
  version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")"
  ls "$tree"/Kado-"$version"-*.msi
done
