#!/usr/bin/env bash
# Times the radio hotkey (E0 04) to Kado's pop-up on screen, with the EC simulator in state
# 1F (the three-button pop-up), against a plain dialog of the same size shown on the same key
# by a program built the same way, in alternating runs; prints the medians and their ratio.
# Usage: bench/popup_latency.sh [RUNS [esc]]   (default 30 each; esc closes the pop-ups with
# Esc instead of the refresh key)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
"$root/tools/build.sh" x86_64 Kado HWQX PopupBaseline PopupLatencyBench >&2
export KADO_BUILD="${KADO_BUILD:-$root/build/x86_64}"
state="$(mktemp -d)"
trap 'rm -rf "$state"' EXIT
printf '1F\n' >"$state/state.txt"
export HWQX_SIM_STATE="Z:${state//\//\\}\\state.txt"
"$root/tools/winerun" "$KADO_BUILD/bin/PopupLatencyBench.exe" "${1:-30}" ${2:+"$2"}
