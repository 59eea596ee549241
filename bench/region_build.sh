#!/usr/bin/env bash
# Times the pop-up's window region built from its background one GetPixel per pixel against
# one LockBits, alternating, and prints the medians and their ratio.
# Usage: bench/region_build.sh [ITERATIONS]   (default 500 each)
set -euo pipefail
. "$(dirname "$0")/prologue.sh" RegionBuildBench
"$winerun" "$KADO_BUILD/bin/RegionBuildBench.exe" "${1:-500}"
