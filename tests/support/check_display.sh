#!/usr/bin/env bash
# Build trees that ask for a display at the same moment each get an Xvfb of their own. A
# tree that took another's server for its own would show its programs beside the other
# tree's, and end that server when it is done with it; one that kept a killed server's
# display would start its programs without any.
#   check_display.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
scratch="$(mktemp -d)"
export KADO_BUILD="$scratch"
. "$root/tools/wine-env.sh"
fail=0

stop_servers() {
  local t n pid server
  for t in "$scratch"/*/; do
    if read -r n pid 2>/dev/null <"$t/.display" && server="$(kado_display_server "$n" "$pid")"; then
      kill "$server"
    fi
  done
}
trap 'stop_servers; rm -rf "$scratch"' EXIT

# Three at once, three times: two pickers that race for one number pick it together in
# most rounds, not all.
for round in 1 2 3; do
  pids=()
  for i in 1 2 3; do
    mkdir "$scratch/$round.$i"
    KADO_BUILD="$scratch/$round.$i" kado_display &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || { echo "FAIL: a tree got no display" >&2; fail=1; }; done
  seen=" "
  for i in 1 2 3; do
    t="$scratch/$round.$i"
    read -r n pid 2>/dev/null <"$t/.display" || continue
    if ! kado_display_server "$n" "$pid" >/dev/null; then
      echo "FAIL: round $round: display :$n, recorded for tree $i, is held by $(tr -d ' ' 2>/dev/null <"/tmp/.X$n-lock" || echo nobody), not by its server $pid" >&2
      fail=1
    fi
    case "$seen" in *" $n "*) echo "FAIL: round $round: two trees were given display :$n" >&2; fail=1 ;; esac
    seen="$seen$n "
  done
  stop_servers
  rm -rf "${scratch:?}"/*
done
# A server killed outright leaves its lock and socket behind, naming it: the tree that
# recorded it gets a new one, not a display without a server.
t="$scratch/killed"
mkdir "$t"
KADO_BUILD="$t" kado_display
read -r n pid <"$t/.display"
kill -KILL "$pid"
for _ in $(seq 1 100); do kado_running "$pid" || break; sleep 0.1; done
if ! KADO_BUILD="$t" kado_display; then
  echo "FAIL: no display after the tree's server was killed" >&2; fail=1
else
  read -r n2 pid2 <"$t/.display"
  if [ "$pid2" = "$pid" ] || ! kado_display_server "$n2" "$pid2" >/dev/null; then
    echo "FAIL: after its server $pid was killed, the tree was given :$n2 of $pid2, which no server holds" >&2
    fail=1
  fi
fi
stop_servers

[ "$fail" = 0 ] && echo "every tree had a display of its own"
exit "$fail"
