# Sourced first by every benchmark script: the packages checked, the named targets built in
# the tree of KADO_BENCH_ARCH (x86_64, the default, or i686: the shipped build, run under the
# 32-bit Wine) unless bench/all.sh has built them all already, KADO_BUILD set (see below),
# winerun naming the tree's runner, and a private simulator state file, HWQX_SIM_STATE,
# removed when the script ends.
# Usage: . "$(dirname "$0")/prologue.sh" TARGET...
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
arch="${KADO_BENCH_ARCH:-x86_64}"
case "$arch" in
  x86_64) winerun="$root/tools/winerun" ;;
  i686) winerun="$root/tools/winerun32" ;;
  *) echo "bench: KADO_BENCH_ARCH must be x86_64 or i686, not $arch" >&2; exit 2 ;;
esac
if [ -z "${KADO_BENCH_BUILT:-}" ]; then
  "$root/tools/setup.sh"
  "$root/tools/build.sh" "$arch" "$@" >&2
fi
# The programs run in a Wine prefix and desktop of their own, beside the tree's bin folder:
# tests running in the tree meanwhile would otherwise share the desktop, the hotkey and the
# single running Kado with them.
if [ -z "${KADO_BUILD:-}" ]; then
  export KADO_BUILD="$root/build/$arch/bench-run"
  mkdir -p "$KADO_BUILD"
  ln -sfn ../bin "$KADO_BUILD/bin"
fi
bench_state="$(mktemp -d)"
trap 'rm -rf "$bench_state"' EXIT
export HWQX_SIM_STATE="Z:${bench_state//\//\\}\\state.txt"

# For the scripts that start programs with $WINELOADER themselves: readies the tree's Wine.
# An i686 script then runs again from its start inside the 32-bit Wine's namespace, so that
# no nsenter stands between its clock and the programs. Call as: wine_ready "$@"
wine_ready() {
  if [ "$arch" = x86_64 ]; then
    . "$root/tools/wine-env.sh"
    kado_wine_ready
    return
  fi
  . "$root/tools/wine32-env.sh"
  [ -n "${KADO_BENCH_INSIDE:-}" ] && return
  kado32_start
  rm -rf "$bench_state"
  KADO_BENCH_BUILT=1 KADO_BENCH_INSIDE=1 kado32_exec bash "$0" "$@"
}

# The Linux process of this build tree's running program EXE, or its wineserver with
# "wineserver" (other trees run their own; a client waiting for it, as the 32-bit Wine's
# namespace holder does, is not it).
wine_pid() {
  local pid
  for pid in $(pgrep -f "${1//./\\.}" || true); do
    # A process may be gone by the time its environment is read.
    if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$KADO_BUILD/wineprefix" &&
       ! { tr '\0' '\n' <"/proc/$pid/cmdline"; } 2>/dev/null | grep -qx -- -w; then
      echo "$pid"; return
    fi
  done
}
