#!/usr/bin/env bash
# Times the radio hotkey (E0 04) to Kado's pop-up on screen, with the EC simulator in state
# 1F (the three-button pop-up), against two programs built the same way that show a dialog
# on the same key: a plain one of the same size, and the pop-up's own picture made ready at
# their start (the floor for the same picture), in alternating runs; prints the three
# distributions (min, p10, p25, median, p75, p90, max) and Kado's ratio to each baseline, of
# the medians and of the 90th percentiles.
# Usage: bench/popup_latency.sh [RUNS [esc]]   (default 30 each; esc closes the pop-ups with
# Esc instead of the refresh key)
set -euo pipefail
. "$(dirname "$0")/prologue.sh" Kado HWQX PopupBaseline PopupSkinBaseline PopupLatencyBench
printf '1F\n' >"$bench_state/state.txt"
"$winerun" "$KADO_BUILD/bin/PopupLatencyBench.exe" "${1:-30}" ${2:+"$2"}
