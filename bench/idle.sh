#!/usr/bin/env bash
# Kado at rest against TrayBaseline (a hidden window and one tray icon), started and ended in
# turns under the same Wine: the private memory of the process a few seconds after its start
# (Linux's count, Private_Clean + Private_Dirty of /proc/PID/smaps: Wine answers the
# Windows query with 0; in the i686 build see private_kib), and the wake-ups of each of its
# threads while nothing happens for IDLE_SECONDS (the growth of voluntary plus involuntary
# context switches in /proc/PID/task/*/status), with the wineserver's beside them.
# Usage: bench/idle.sh [ROUNDS [IDLE_SECONDS]]   (default 5 rounds; 60 s, in the first round)
set -euo pipefail
. "$(dirname "$0")/prologue.sh" Kado HWQX TrayBaseline
rounds="${1:-5}"
idle="${2:-60}"
wine_ready "$@"
bin="$KADO_BUILD/bin"
settle=3

switches() { awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print n + 0}' "$1"; }

# "TID name switches" for every thread of process $1, by thread id (their order of start).
thread_switches() {
  local t
  for t in /proc/"$1"/task/*; do
    printf '%s %s %s\n' "${t##*/}" "$(tr ' ' _ <"$t/comm")" "$(switches "$t/status")"
  done | sort -n
}

# "memory EXE KiB": the private memory of program $1's process $2. Under qemu-i386, which
# maps the 32-bit program at its own addresses, the mappings below 4 GiB are the program's
# and those above the emulator's own (its translated code, its heap). There the clean pages
# of the system's libraries count as private whenever no other 32-bit process maps them,
# which depends on what else runs: only the written pages and those of the build's own
# files count, and the rest is printed apart.
private_kib() {
  awk -v exe="$1" -v i686="$([ "$arch" = i686 ] && echo 1)" -v own="$(realpath "$KADO_BUILD/bin")/" '
    /^[0-9a-f]+-[0-9a-f]+ / {split($1, a, "-"); guest = !i686 || length(a[1]) <= 8
                             file = $6 ~ /^\// && index($6, own) != 1}
    /^Private_(Clean|Dirty)/ {
      if (!guest) emu += $2; else if (i686 && file && $1 == "Private_Clean:") libs += $2; else n += $2 }
    END {printf "memory %s %d\n", exe, n
         if (i686) printf "  %s: besides, system libraries%s clean pages %d KiB, qemu-i386 itself %d KiB\n", exe, "\047", libs, emu}' \
    "/proc/$2/smaps"
}

# Starts program $1, lets it settle, prints its private memory in KiB; with $2 > 0, then
# watches its threads for $2 seconds and prints their wake-ups; ends it with its close
# command.
one_run() {
  local exe="$1" watch="$2" pid="" i before after server s0 s1
  "$WINELOADER" "$bin/$exe" >/dev/null 2>&1 &
  for i in $(seq 100); do pid="$(wine_pid "$exe")"; [ -n "$pid" ] && break; sleep 0.1; done
  [ -n "$pid" ] || { echo "idle: $exe did not start" >&2; exit 1; }
  sleep "$settle"
  private_kib "$exe" "$pid"
  if [ "$watch" -gt 0 ]; then
    server="$(wine_pid wineserver)"
    before="$(thread_switches "$pid")"; s0="$(switches "/proc/$server/status")"
    sleep "$watch"
    after="$(thread_switches "$pid")"; s1="$(switches "/proc/$server/status")"
    echo "wake-ups of $exe's threads in $watch s (thread id, name, context switches):"
    join <(echo "$before") <(echo "$after") | awk '{printf "  %s %s %d\n", $1, $2, $5 - $3; total += $5 - $3}
      END {printf "  all threads %d\n", total; printf "wakeups %s %d\n", "'"$exe"'", total}'
    echo "  wineserver meanwhile $((s1 - s0))"
  fi
  "$WINELOADER" "$bin/$exe" Close >/dev/null 2>&1
  for i in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
}

results="$(mktemp)"
for r in $(seq "$rounds"); do
  watch=0; [ "$r" -eq 1 ] && watch="$idle"
  # The order swaps each round, so neither always follows the other.
  if [ $((r % 2)) -eq 1 ]; then order="Kado.exe TrayBaseline.exe"; else order="TrayBaseline.exe Kado.exe"; fi
  for exe in $order; do one_run "$exe" "$watch"; done
done | tee "$results" | { grep -v '^memory\|^wakeups' || true; }

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
m_kado="$(awk '$1 == "memory" && $2 == "Kado.exe" {print $3}' "$results" | median)"
m_base="$(awk '$1 == "memory" && $2 == "TrayBaseline.exe" {print $3}' "$results" | median)"
w_kado="$(awk '$1 == "wakeups" && $2 == "Kado.exe" {print $3}' "$results")"
w_base="$(awk '$1 == "wakeups" && $2 == "TrayBaseline.exe" {print $3}' "$results")"
rm -f "$results"
printf 'private memory %d s after start, median of %d runs each, alternating: Kado %s KiB, baseline %s KiB\n' \
  "$settle" "$rounds" "$m_kado" "$m_base"
awk -v k="$m_kado" -v b="$m_base" 'BEGIN {
  printf "| idle private memory after start | %d KiB | %d KiB | %.2f | <= 1.2 |\n", k, b, k / b }'
if [ "$idle" -gt 0 ]; then
  printf '| idle wake-ups in %d s, all threads | %d | %d | - | 0 (ours) |\n' "$idle" "$w_kado" "$w_base"
fi
