#!/usr/bin/env bash
# Runs every job against its floor, each in alternating runs of one sitting, and prints the
# table of medians and ratios (ours / baseline) with the conditions: date, build, cores, load.
# Usage: bench/all.sh [--i686] [quick]   (--i686: the shipped build and its baselines, under
# the 32-bit Wine; quick: fewer runs, for a look rather than figures)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
quick=
for a in "$@"; do
  case "$a" in
    --i686) export KADO_BENCH_ARCH=i686 ;;
    quick) quick=1 ;;
    *) echo "usage: bench/all.sh [--i686] [quick]" >&2; exit 2 ;;
  esac
done
. "$here/prologue.sh" Kado KadoCmd HWQX Noop TrayBaseline HookBaseline PopupBaseline \
  PopupSkinBaseline KadoStartupBench HookCostBench PopupLatencyBench
export KADO_BENCH_BUILT=1
if [ -n "$quick" ]; then
  cmd_runs=10 start_runs=5 hook_rounds=3 popup_runs=5 idle_rounds=3 idle_s=10
else
  cmd_runs=60 start_runs=20 hook_rounds=10 popup_runs=30 idle_rounds=5 idle_s=60
fi
rows="$(mktemp)"
trap 'rm -rf "$bench_state" "$rows"' EXIT

run() {
  echo "== bench/$*"
  local load; load="$(cut -d' ' -f1-3 /proc/loadavg)"
  "$here/$@" | tr -d '\r' | tee >(grep '^|' >>"$rows") | grep -v '^|'
  echo "   (load average before: $load)"
}
run kadocmd_startup.sh "$cmd_runs"
run kado_startup.sh "$start_runs"
run hook_cost.sh "$hook_rounds"
run popup_latency.sh "$popup_runs"
run idle.sh "$idle_rounds" "$idle_s"
sleep 1  # the tee's process substitution writes last

echo
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $arch build, $(nproc) cores, load average now $(cut -d' ' -f1-3 /proc/loadavg)"
echo '| job | ours (median) | baseline (median) | ratio | target |'
echo '|---|---|---|---|---|'
cat "$rows"
