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

# What a run needs, installed without the packages they merely recommend (Wine's
# recommendations alone are a hundred packages: codecs, Mesa, printing). What of those the
# programs do use is named: Wine's own fonts (the boxes' and dialogs' faces, Marlett's
# glyphs), Liberation (the pop-up caption's Times New Roman) and the X extensions Wine's
# display driver loads when present (alpha, pointer, screen size).
run=(
  cmake make python3
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 fonts-wine fonts-liberation
  libxrender1 libxrandr2 libxi6 libxcursor1 libxfixes3 libxinerama1 libxcomposite1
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
  run) bare=("${run[@]}") full=() wine32=0 ;;
  run-i686) bare=("${run[@]}" "${i686[@]}") full=() wine32=1 ;;
  all) bare=("${run[@]}" "${i686[@]}") full=("${rest[@]}") wine32=1 ;;
  *) echo "usage: setup.sh [run|run-i686|all]" >&2; exit 2 ;;
esac

# One query for all: a package dpkg has never heard of is simply not listed.
declare -A installed
while read -r name status; do
  if [ "$status" = installed ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${bare[@]}" "${full[@]}" \
  2>/dev/null || true)
missing() {
  local p
  for p in "$@"; do [ -n "${installed[$p]:-}" ] || echo "$p"; done
}
mapfile -t missing_bare < <(missing "${bare[@]}")
mapfile -t missing_full < <(missing "${full[@]}")

if [ $((${#missing_bare[@]} + ${#missing_full[@]})) -gt 0 ]; then
  echo "setup: installing ${missing_bare[*]} ${missing_full[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >&2
  if [ ${#missing_bare[@]} -gt 0 ]; then
    $sudo apt-get install -y -qq --no-install-recommends "${missing_bare[@]}" >&2
  fi
  # The test tools keep what they recommend: Chromium's and ImageMagick's fonts and
  # helpers are part of what the tests look at.
  if [ ${#missing_full[@]} -gt 0 ]; then
    $sudo apt-get install -y -qq "${missing_full[@]}" >&2
  fi
fi
# The 32-bit Wine that runs the i686 build, unpacked into a cache of its own.
if [ "$wine32" = 1 ]; then "$(dirname "$0")/wine32.sh" >/dev/null; fi
