#!/usr/bin/env bash
# Times key events from SendInput to a low-level hook at the end of the chain, without and
# with Kado's hook ahead of it, and prints the medians and their difference.
# Usage: bench/hook_cost.sh [KEYS]   (default 200 presses and their releases)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
"$root/tools/build.sh" x86_64 Kado HWQX HookCostBench >&2
export KADO_BUILD="${KADO_BUILD:-$root/build/x86_64}"
state="$(mktemp -d)"
trap 'rm -rf "$state"' EXIT
export HWQX_SIM_STATE="Z:${state//\//\\}\\state.txt"
"$root/tools/winerun" "$KADO_BUILD/bin/HookCostBench.exe" "${1:-200}"
