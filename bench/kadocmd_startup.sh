#!/usr/bin/env bash
# Times "KadoCmd /get" against a do-nothing console program built the same way, under the
# same Wine, in alternating runs, and prints the medians and their ratio.
# Usage: bench/kadocmd_startup.sh [RUNS]   (default 40)
set -euo pipefail
. "$(dirname "$0")/prologue.sh" Noop KadoCmd HWQX
runs="${1:-40}"
wine_ready "$@"
bin="$KADO_BUILD/bin"

time_ms() {
  local t0 t1
  t0=$(date +%s%N)
  "$WINELOADER" "$@" >/dev/null
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 ))
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# Warm the loader and the page cache first.
time_ms "$bin/Noop.exe" >/dev/null; time_ms "$bin/KadoCmd.exe" /get >/dev/null
noop=(); cmd=()
for _ in $(seq "$runs"); do
  noop+=("$(time_ms "$bin/Noop.exe")")
  cmd+=("$(time_ms "$bin/KadoCmd.exe" /get)")
done
m_noop=$(printf '%s\n' "${noop[@]}" | median)
m_cmd=$(printf '%s\n' "${cmd[@]}" | median)
printf 'runs: %d each, alternating\n' "$runs"
awk -v n="$m_noop" -v c="$m_cmd" 'BEGIN {
  printf "do-nothing program: median %.1f ms\n", n / 1000
  printf "KadoCmd /get:       median %.1f ms\n", c / 1000
  printf "ratio:              %.3f\n", c / n
  printf "| KadoCmd /get | %.3f ms | %.3f ms | %.2f | <= 1.05 |\n", c / 1000, n / 1000, c / n
}'
