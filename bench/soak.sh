#!/usr/bin/env bash
# Soaks the tray program under the simulator (bench/SoakBench.cpp) and prints, next to each
# of its readings, what Linux reports of the Kado process: Wine answers the handle, GDI,
# USER and private-memory queries with 0, so the resident and data sizes and the thread
# count of the process stand in for them.
# Usage: bench/soak.sh [KEYS NOTIFIES POPUPS]   (default 10000 10000 1000; takes a while)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
"$root/tools/build.sh" x86_64 Kado KadoCmd HWQX SoakBench >&2
export KADO_BUILD="${KADO_BUILD:-$root/build/x86_64}"
prefix="$KADO_BUILD/wineprefix"

# The Linux process of this build tree's Kado.exe (other trees run their own).
kado_pid() {
  local pid
  for pid in $(pgrep -f 'Kado\.exe' || true); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$prefix"; then
      echo "$pid"; return
    fi
  done
}

linux_figures() {
  local pid; pid="$(kado_pid)"
  [ -n "$pid" ] || { echo "  (no Kado process)"; return; }
  awk '/^VmRSS|^VmData|^Threads/ {printf "  %s %s", $1, $2} END {print ""}' "/proc/$pid/status"
}

"$root/tools/winerun" "$KADO_BUILD/bin/SoakBench.exe" "${1:-10000}" "${2:-10000}" "${3:-1000}" |
  while IFS= read -r line; do
    case "$line" in
      keys*|kadocmd*|popups*) printf '%s%s\n' "${line%$'\r'}" "$(linux_figures)" ;;
      *) printf '%s\n' "${line%$'\r'}" ;;
    esac
  done
exit "${PIPESTATUS[0]}"
