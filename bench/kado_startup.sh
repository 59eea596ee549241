#!/usr/bin/env bash
# Times Kado from its process start to its frame window and to its icon in the virtual
# desktop's notification area, over RUNS runs (default 20), and prints the medians.
# Usage: bench/kado_startup.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
"$root/tools/build.sh" x86_64 Kado HWQX Noop KadoStartupBench >&2
export KADO_BUILD="${KADO_BUILD:-$root/build/x86_64}"
state="$(mktemp -d)"
trap 'rm -rf "$state"' EXIT
export HWQX_SIM_STATE="Z:${state//\//\\}\\state.txt"
"$root/tools/winerun" "$KADO_BUILD/bin/KadoStartupBench.exe" "${1:-20}"
