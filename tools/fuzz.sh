#!/usr/bin/env bash
# tools/fuzz.sh [SECONDS] [TARGET...]: builds the fuzz targets with clang and libFuzzer in
# build/fuzz and runs each for SECONDS (default 20) over its committed corpus,
# tests/native/*/corpus/TARGET. New inputs land in build/fuzz/runs/TARGET, failing ones
# beside it; the committed corpus is only read. Targets: tarwalk skinlist simtext cmdline
# (default: all).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(tarwalk skinlist simtext cmdline)

clangxx="$(command -v clang++ || true)"
if [ -z "$clangxx" ]; then
  echo "fuzz.sh: clang++ not found (Debian: clang, libclang-rt-dev; tools/setup.sh installs them)" >&2
  exit 1
fi

tree="$root/build/fuzz"
if [ ! -f "$tree/CMakeCache.txt" ]; then
  cmake -S "$root/tests/native/skin/fuzz" -B "$tree" -DCMAKE_CXX_COMPILER="$clangxx" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$tree" -j "$(nproc)" >/dev/null

status=0
for t in "${targets[@]}"; do
  corpus="$(echo "$root"/tests/native/*/corpus/"$t")"
  runs="$tree/runs/$t"
  rm -rf "$runs"
  mkdir -p "$runs"
  echo "== fuzz_$t: ${seconds}s over $corpus"
  if ! "$tree/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$runs-" "$runs" "$corpus" 2>"$tree/$t.log"; then
    status=1
    echo "fuzz_$t FAILED: see $tree/$t.log and $runs-*" >&2
    tail -n 40 "$tree/$t.log" >&2
  fi
  grep -E '^stat::number_of_executed_units|^stat::new_units_added|^#[0-9]+.*DONE' "$tree/$t.log" || true
done
exit $status
