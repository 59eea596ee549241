#!/usr/bin/env bash
# Soaks the tray program under the simulator (bench/SoakBench.cpp) and prints, next to each
# of its readings, what Linux reports of the Kado process: Wine answers the handle, GDI,
# USER and private-memory queries with 0, so the resident and data sizes and the thread
# count of the process stand in for them.
# Usage: bench/soak.sh [KEYS NOTIFIES POPUPS]   (default 10000 10000 1000; takes a while)
set -euo pipefail
. "$(dirname "$0")/prologue.sh" Kado KadoCmd HWQX SoakBench
linux_figures() {
  local pid; pid="$(wine_pid Kado.exe)"
  [ -n "$pid" ] || { echo "  (no Kado process)"; return; }
  awk '/^VmRSS|^VmData|^Threads/ {printf "  %s %s", $1, $2} END {print ""}' "/proc/$pid/status"
}

"$winerun" "$KADO_BUILD/bin/SoakBench.exe" "${1:-10000}" "${2:-10000}" "${3:-1000}" |
  while IFS= read -r line; do
    case "$line" in
      keys*|kadocmd*|popups*) printf '%s%s\n' "${line%$'\r'}" "$(linux_figures)" ;;
      *) printf '%s\n' "${line%$'\r'}" ;;
    esac
  done
exit "${PIPESTATUS[0]}"
