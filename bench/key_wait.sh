#!/usr/bin/env bash
# The longest wait of a key for Kado's keyboard hook at rest, while a refresh reads a slow
# EC, and while the pop-up opens the help document on F1.
# Usage: bench/key_wait.sh [EC_DELAY_MS]   (default 1500)
set -euo pipefail
. "$(dirname "$0")/prologue.sh" Kado HWQX KeyWaitBench
"$winerun" "$KADO_BUILD/bin/KeyWaitBench.exe" "${1:-1500}"
