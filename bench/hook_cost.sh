#!/usr/bin/env bash
# Times key events from SendInput to a low-level hook at the end of the chain, with Kado's
# hook ahead of it, with a hook that only passes keys on in its place, and with neither, in
# alternating rounds, and prints the medians and their ratio.
# Usage: bench/hook_cost.sh [ROUNDS [KEYS]]   (default 10 rounds of 30 presses and releases)
set -euo pipefail
. "$(dirname "$0")/prologue.sh" Kado HWQX HookBaseline HookCostBench
"$winerun" "$KADO_BUILD/bin/HookCostBench.exe" "${1:-10}" "${2:-30}"
