#!/usr/bin/env bash
# Configures (once) and builds one target tree: x86_64 or i686 (Windows, cross-compiled),
# or host (the pure logic, natively, with sanitizers).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:?usage: build.sh x86_64|i686|host}"
tree="$root/build/$target"
jobs="$(nproc)"

case "$target" in
  x86_64|i686)
    if [ ! -f "$tree/CMakeCache.txt" ]; then
      cmake -S "$root" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$target.cmake" >/dev/null
    fi ;;
  host)
    if [ ! -f "$tree/CMakeCache.txt" ]; then
      cmake -S "$root/tests/native" -B "$tree" >/dev/null
    fi ;;
  *) echo "build.sh: unknown target $target" >&2; exit 2 ;;
esac
cmake --build "$tree" -j "$jobs" -- --no-print-directory -s | grep -v -E "^\[ *[0-9]+%\]" || true
