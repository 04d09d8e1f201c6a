#!/usr/bin/env bash
# How far each fuzz target gets: one libFuzzer process pinned to one core,
# started from the committed seed corpus, for the given seconds; prints the
# executions and the figure for 180 s at the same rate (the goal: every
# target at least 1 M in 180 s). The run options are tools/test-extra's.
#
# Usage: tests/bench/measure_fuzz.sh [fuzz build folder] [seconds] [core] [target...]
# Defaults: build-fuzz, 60 s, core 0, every target. Build the folder first
# (tests/fuzz/CMakeLists.txt). New inputs go to a scratch folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-fuzz}" && pwd)
seconds=${2:-60}
core=${3:-0}
shift $(($# < 3 ? $# : 3))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ $# -eq 0 ]; then
  set --
  for exe in "$build"/fuzz_*; do
    [ -x "$exe" ] && set -- "$@" "$(basename "$exe" | sed 's/^fuzz_//')"
  done
fi

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $seconds s a target on core $core"
printf '%-16s %12s %12s %12s %s\n' target executions per-second in-180-s result
for target in "$@"; do
  exe="$build/fuzz_$target"
  mkdir -p "$work/$target"
  result=ok
  if ! taskset -c "$core" "$exe" -timeout=10 -rss_limit_mb=2048 -max_total_time="$seconds" \
      -print_final_stats=1 -artifact_prefix="$work/$target-" \
      "$work/$target" "$root/tests/fuzz/corpus/$target" >"$work/$target.log" 2>&1; then
    result=FAILED
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log" | tail -1)
  took=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$target.log" | tail -1)
  runs=${runs:-0}
  printf '%-16s %12s %12s %11.2fM %s\n' "$target" "$runs" "${took:-?}" \
    "$(echo "$runs * 180 / $seconds / 1000000" | bc -l)" "$result"
  [ "$result" = ok ] || grep -E 'property broken|ERROR|SUMMARY' -A3 "$work/$target.log" | head -20
done
