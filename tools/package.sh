#!/usr/bin/env bash
# Builds both installer packages into build/: Kado-VERSION-x86.msi from the i686 build (the
# product) and the x64 test build's package from the x86_64 build.
#   tools/package.sh [--sign CERT KEY (--timestamp URL | --no-timestamp)]
# With --sign, Kado.exe, KadoCmd.exe and both packages are signed with the PEM
# certificate CERT and its private key KEY, and timestamped by the RFC 3161 time-stamp
# authority at URL; --no-timestamp signs a test build whose signatures end with the
# certificate. Without --sign they are left unsigned.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
usage() { sed -n 4,8p "$0" >&2; exit 2; }
cert="" key="" tsa="" untimestamped=OFF
if [ "${1:-}" = --sign ]; then
  [ $# -ge 3 ] || usage
  cert="$(realpath "$2")" key="$(realpath "$3")"
  shift 3
  case "${1:-}" in
    --timestamp) [ $# -eq 2 ] && [ -n "$2" ] || usage; tsa="$2" ;;
    --no-timestamp) [ $# -eq 1 ] || usage; untimestamped=ON ;;
    *) echo "package: --sign needs --timestamp URL, an RFC 3161 time-stamp authority (or, for" \
            "a test build, --no-timestamp)" >&2
       usage ;;
  esac
elif [ $# -gt 0 ]; then
  usage
fi
"$root/tools/setup.sh"
for target in i686 x86_64; do
  tree="$root/build/$target"
  toolchain=()
  [ -f "$tree/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$target.cmake")
  cmake -S "$root" -B "$tree" "${toolchain[@]}" \
    -DKADO_SIGN_CERT="$cert" -DKADO_SIGN_KEY="$key" -DKADO_SIGN_TIMESTAMP_URL="$tsa" \
    -DKADO_SIGN_WITHOUT_TIMESTAMP="$untimestamped" >/dev/null
  "$root/tools/build.sh" "$target" msi
  version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")"
  ls "$tree"/Kado-"$version"-*.msi
done
