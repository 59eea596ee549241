#!/usr/bin/env bash
# Holds the radio cycle lock while Kado's pop-up switches, and prints how long key events
# and messages sent to Kado's frame waited meanwhile.
# Usage: bench/ui_stall.sh [HOLD_MS]   (default 2000)
set -euo pipefail
. "$(dirname "$0")/prologue.sh" Kado HWQX UiStallBench
"$winerun" "$KADO_BUILD/bin/UiStallBench.exe" "${1:-2000}"
