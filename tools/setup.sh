#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any is missing.
# Idempotent and silent when everything is already there.
# The names are the release's unversioned ones (clang, libclang-rt-dev), which each
# Debian release points at its own compiler version.
set -euo pipefail

packages=(
  cmake make
  g++-mingw-w64-x86-64 g++-mingw-w64-i686
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine wine64
  xvfb x11-apps imagemagick
  googletest
  python3
  python3-pil clang libclang-rt-dev
  wixl msitools osslsigncode openssl
  chromium
)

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
"$(dirname "$0")/wine32.sh" >/dev/null
