#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for a fixed number of executions,
# each from a scratch copy of its corpus in tests/fuzz/corpus/<target>, and
# reports executions, time, speed, corpus size and findings per target.
# Exits non-zero when any target leaves a crash, leak, timeout or oom file.
#
#   scripts/fuzz-budget.sh [--update-corpus] [EXECUTIONS] [TARGET...]
#
# EXECUTIONS defaults to 10000000 per target. With --update-corpus the new
# coverage found is merged back, minimised, into the repository's corpora;
# without it the repository is left as it is. TARVIC_BUILD names the build
# root (default build/); the tree is <root>/fuzz-budget.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

update=0
if [ "${1:-}" = --update-corpus ]; then update=1; shift; fi
runs=${1:-10000000}
case $runs in '' | *[!0-9]*) echo "usage: $0 [--update-corpus] [EXECUTIONS] [TARGET...]" >&2; exit 2 ;; esac
[ $# -gt 0 ] && shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

B=${TARVIC_BUILD:-$root/build}/fuzz-budget
CC=clang CXX=clang++ cmake -S . -B "$B" -G Ninja -DTARVIC_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$B" -j2 --target "${targets[@]}"

# Undefined behaviour is a finding too, not a line in a log.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Milliseconds of the wall clock, without a program to ask.
now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }

total_runs=0 total_ms=0 total_findings=0
summary=()
for t in "${targets[@]}"; do
  work=$B/run/$t
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/findings"
  seeds=tests/fuzz/corpus/$t
  [ -d "$seeds" ] && cp -r "$seeds/." "$work/corpus/"
  dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=("-dict=$root/tests/fuzz/$t.dict")
  echo "=== $t: $runs executions from $(find "$work/corpus" -type f | wc -l) seeds"
  start=$(now_ms)
  status=0
  "$B/tests/$t" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" "${dict[@]}" "$work/corpus" >"$work/log" 2>&1 || status=$?
  ms=$(( $(now_ms) - start ))
  done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  done_runs=${done_runs:-0}
  findings=$(find "$work/findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  # A target that failed without leaving a file (a sanitizer report at exit) still failed.
  if [ "$status" -ne 0 ] && [ "$findings" -eq 0 ]; then findings=1; fi
  if [ "$findings" -ne 0 ]; then
    tail -40 "$work/log"
    find "$work/findings" -type f -printf 'finding: %p\n'
  fi
  files=$(find "$work/corpus" -type f | wc -l)
  bytes=$(find "$work/corpus" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
  if [ "$update" -eq 1 ] && [ "$findings" -eq 0 ]; then
    mkdir -p "$seeds"
    before=$(find "$seeds" -type f | wc -l)
    "$B/tests/$t" -merge=1 "$seeds" "$work/corpus" >"$work/merge.log" 2>&1
    echo "corpus: $(( $(find "$seeds" -type f | wc -l) - before )) files merged into $seeds"
  fi
  rate=$(( ms > 0 ? done_runs * 1000 / ms : 0 ))
  line=$(printf '%-16s %12d execs %8.1f s %8d exec/s  corpus %5d files %8d B  findings %d' \
    "$t" "$done_runs" "$(awk -v m="$ms" 'BEGIN { print m / 1000 }')" "$rate" "$files" "$bytes" "$findings")
  echo "$line"
  summary+=("$line")
  total_runs=$((total_runs + done_runs)) total_ms=$((total_ms + ms)) total_findings=$((total_findings + findings))
done

echo
printf '%s\n' "${summary[@]}"
printf '%-16s %12d execs %8.1f s %8d exec/s  findings %d\n' total "$total_runs" \
  "$(awk -v m="$total_ms" 'BEGIN { print m / 1000 }')" $(( total_ms > 0 ? total_runs * 1000 / total_ms : 0 )) \
  "$total_findings"
[ "$total_findings" -eq 0 ]
