#!/usr/bin/env bash
# Times Kado from its process start to its frame window and to its icon in the virtual
# desktop's notification area, over RUNS runs (default 20), and prints the medians.
# Usage: bench/kado_startup.sh [RUNS]
set -euo pipefail
. "$(dirname "$0")/prologue.sh" Kado HWQX TrayBaseline KadoStartupBench
"$winerun" "$KADO_BUILD/bin/KadoStartupBench.exe" "${1:-20}"
