#!/usr/bin/env bash
# Times the radio hotkey (E0 04) to Kado's pop-up on screen, with the EC simulator in state
# 1F (the three-button pop-up), against a plain dialog of the same size shown on the same key
# by a program built the same way, in alternating runs; prints both distributions (min, p10,
# p25, median, p75, p90, max) and the ratio of the medians.
# Usage: bench/popup_latency.sh [RUNS [esc]]   (default 30 each; esc closes the pop-ups with
# Esc instead of the refresh key)
set -euo pipefail
. "$(dirname "$0")/prologue.sh" Kado HWQX PopupBaseline PopupLatencyBench
printf '1F\n' >"$bench_state/state.txt"
"$winerun" "$KADO_BUILD/bin/PopupLatencyBench.exe" "${1:-30}" ${2:+"$2"}
