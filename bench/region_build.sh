#!/usr/bin/env bash
# Times the pop-up's window region built from its background one GetPixel per pixel against
# one LockBits, alternating, and prints the medians and their ratio.
# Usage: bench/region_build.sh [ITERATIONS]   (default 500 each)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
"$root/tools/build.sh" x86_64 RegionBuildBench >&2
export KADO_BUILD="${KADO_BUILD:-$root/build/x86_64}"
"$root/tools/winerun" "$KADO_BUILD/bin/RegionBuildBench.exe" "${1:-500}"
