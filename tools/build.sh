#!/usr/bin/env bash
# Configures (once) and builds one target tree: x86_64 or i686 (Windows, cross-compiled),
# or host (the pure logic, natively, with sanitizers). With target names after the tree,
# builds only those. --no-tests: a Windows tree configured now leaves the test programs
# out, so that neither GoogleTest nor the test tools have to be installed (./run); a later
# build without it adds them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tests=ON
if [ "${1:-}" = --no-tests ]; then tests=OFF; shift; fi
target="${1:?usage: build.sh [--no-tests] x86_64|i686|host [TARGET...]}"
shift
targets=()
for t in "$@"; do targets+=(--target "$t"); done
tree="$root/build/$target"
jobs="$(nproc)"

case "$target" in
  x86_64|i686)
    if [ ! -f "$tree/CMakeCache.txt" ]; then
      cmake -S "$root" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$target.cmake" \
        -DKADO_TESTS="$tests" >/dev/null
    elif [ "$tests" = ON ] && grep -q '^KADO_TESTS:BOOL=OFF$' "$tree/CMakeCache.txt"; then
      cmake "$tree" -DKADO_TESTS=ON >/dev/null
    fi ;;
  host)
    if [ ! -f "$tree/CMakeCache.txt" ]; then
      cmake -S "$root/tests/native" -B "$tree" >/dev/null
    fi ;;
  *) echo "build.sh: unknown target $target" >&2; exit 2 ;;
esac
log="$tree/build.log"
if ! cmake --build "$tree" -j "$jobs" "${targets[@]}" >"$log" 2>&1; then
  grep -v -E '^\[ *[0-9]+%\]' "$log" >&2
  echo "build.sh: $target build failed (full log: $log)" >&2
  exit 1
fi
grep -E 'warning:' "$log" >&2 || true
