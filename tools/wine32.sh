#!/usr/bin/env bash
# wine32.sh: prepares, once, the 32-bit Wine that runs the i686 build, from Debian's own
# packages and without changing anything system-wide: wine32:i386 with its i386
# libraries, and qemu-user from backports (the kernel here runs no i386 program; the
# stable suite's qemu takes a minute per Wine process). Everything goes into a cache
# outside the tree and is kept for the next run. Prints the unpacked root.
#   KADO_WINE32 overrides the cache folder.
set -euo pipefail
cache="${KADO_WINE32:-${XDG_CACHE_HOME:-$HOME/.cache}/kado-wine32}"
root="$cache/root"
# The 32-bit Wine must be the very version of the installed 64-bit one: one prefix,
# one wineserver protocol.
version="$(dpkg-query -W -f='${Version}' wine64)"
stamp="$root/.complete-$version"
if [ -f "$stamp" ]; then echo "$root"; exit 0; fi

echo "wine32: fetching Debian's wine32:i386 $version and qemu-user (once, into $cache)" >&2
started=$SECONDS
. /etc/os-release
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.d"
# The machine's own archive addresses, plus its backports suite for qemu.
rm -f "$apt_dir/sources.d/"*
for f in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
  [ -e "$f" ] && ln -s "$f" "$apt_dir/sources.d/"
done
# Either file may be missing: a minimal or installer-made system has only the one-line
# sources.list, a newer one only .sources files.
mirror="$({ sed -n 's/^URIs: *\([^ ]*\/debian\)$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } | head -n 1)"
[ -n "$mirror" ] || mirror="$(awk '$1 == "deb" && $2 ~ /\/debian$/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)"
cat >"$apt_dir/sources.d/kado-backports.sources" <<EOF
Types: deb
URIs: ${mirror:-http://deb.debian.org/debian}
Suites: $VERSION_CODENAME-backports
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
# An empty package status: every i386 library is wanted, nothing installed here counts,
# and apt's locks are the cache's own.
: >"$apt_dir/status"
apt_opts=(
  -o Dir::Etc::SourceList=/etc/apt/sources.list
  -o Dir::Etc::SourceParts="$apt_dir/sources.d"
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::State::status="$apt_dir/status"
  -o Dir::Cache="$apt_dir/cache"
  -o APT::Architectures::=amd64 -o APT::Architectures::=i386
  -o APT::Sandbox::User=root -o APT::Install-Recommends=false -o APT::Get::Assume-Yes=true -qq
)
apt-get "${apt_opts[@]}" update >&2
apt-get "${apt_opts[@]}" install --download-only "wine32:i386=$version" >&2
(cd "$apt_dir/cache/archives" && apt-get "${apt_opts[@]}" download "qemu-user/$VERSION_CODENAME-backports" >&2)

rm -rf "$root"
mkdir -p "$root"
for deb in "$apt_dir/cache/archives/"*.deb; do dpkg-deb -x "$deb" "$root"; done
# libwine's install script makes the zlib1.dll that user32 needs from MinGW's, marked
# as a Wine builtin library (the mark sits right after the DOS header).
zlib="$root/usr/i686-w64-mingw32/lib/zlib1.dll"
[ -f "$zlib" ] || zlib=/usr/i686-w64-mingw32/lib/zlib1.dll
target="$root/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll"
cp "$zlib" "$target"
printf 'Wine builtin DLL\0' | dd of="$target" bs=1 seek=64 conv=notrunc status=none
[ -x "$root/usr/bin/qemu-i386" ] || { echo "wine32: no qemu-i386 in qemu-user" >&2; exit 1; }
# Only the i386 emulator is used: the others would be 350 MB of the cache.
find "$root/usr/bin" -name 'qemu-*' ! -name qemu-i386 -delete
touch "$stamp"
echo "wine32: ready in $((SECONDS - started)) s ($(du -sh "$cache" | cut -f1) in $cache)" >&2
echo "$root"
