# Sourced first by every benchmark script: the packages checked, the named targets built in
# the x86_64 tree (skipped when bench/all.sh has built them all already), KADO_BUILD set, and
# a private simulator state file, HWQX_SIM_STATE, removed when the script ends.
# Usage: . "$(dirname "$0")/prologue.sh" TARGET...
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${KADO_BENCH_BUILT:-}" ]; then
  "$root/tools/setup.sh"
  "$root/tools/build.sh" x86_64 "$@" >&2
fi
export KADO_BUILD="${KADO_BUILD:-$root/build/x86_64}"
bench_state="$(mktemp -d)"
trap 'rm -rf "$bench_state"' EXIT
export HWQX_SIM_STATE="Z:${bench_state//\//\\}\\state.txt"

# The Linux process of this build tree's running program EXE, or its wineserver with
# "wineserver" (other trees run their own).
wine_pid() {
  local pid
  for pid in $(pgrep -f "${1//./\\.}" || true); do
    # A process may be gone by the time its environment is read.
    if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$KADO_BUILD/wineprefix"; then
      echo "$pid"; return
    fi
  done
}
