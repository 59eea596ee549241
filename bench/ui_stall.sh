#!/usr/bin/env bash
# Holds the radio cycle lock while Kado's pop-up switches, and prints how long key events
# and messages sent to Kado's frame waited meanwhile.
# Usage: bench/ui_stall.sh [HOLD_MS]   (default 2000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
"$root/tools/build.sh" x86_64 Kado HWQX UiStallBench >&2
export KADO_BUILD="${KADO_BUILD:-$root/build/x86_64}"
"$root/tools/winerun" "$KADO_BUILD/bin/UiStallBench.exe" "${1:-2000}"
