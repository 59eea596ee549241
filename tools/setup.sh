#!/usr/bin/env bash
# setup.sh [run|run-i686|all]: installs the Debian packages that one use of the tree needs,
# if any is missing; idempotent and silent when everything is already there.
#   run       ./run: build the x86_64 programs (no tests) and run them under wine64
#   run-i686  ./run --i686: the same with the i686 build, and the 32-bit Wine
#   all       (default) ./test, the packages and the benchmarks: the test programs, the
#             installer packages, the help document, the fuzzers, the 32-bit Wine, and
#             ImageMagick for tools/screenshots.sh
# The names are the release's unversioned ones (clang, libclang-rt-dev), which each
# Debian release points at its own compiler version. The compilers are the posix thread
# model's (cmake/mingw-common.cmake).
set -euo pipefail
profile="${1:-all}"

run=(
  cmake make python3
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64
  xvfb
)
i686=(g++-mingw-w64-i686-posix binutils-mingw-w64-i686)
rest=(
  googletest
  python3-pil clang libclang-rt-dev
  wixl msitools osslsigncode openssl
  chromium
  imagemagick
)
case "$profile" in
  run) packages=("${run[@]}") wine32=0 ;;
  run-i686) packages=("${run[@]}" "${i686[@]}") wine32=1 ;;
  all) packages=("${run[@]}" "${i686[@]}" "${rest[@]}") wine32=1 ;;
  *) echo "usage: setup.sh [run|run-i686|all]" >&2; exit 2 ;;
esac

# One query for all: a package dpkg has never heard of is simply not listed.
declare -A installed
while read -r name status; do
  if [ "$status" = installed ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >&2
  $sudo apt-get install -y -qq "${missing[@]}" >&2
fi
# The 32-bit Wine that runs the i686 build, unpacked into a cache of its own.
if [ "$wine32" = 1 ]; then "$(dirname "$0")/wine32.sh" >/dev/null; fi
