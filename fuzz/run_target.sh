#!/usr/bin/env bash
# One fuzz target for a while: a CTest test labelled "fuzz" of the fuzz preset (fuzz/CMakeLists.txt), run
# by scripts/fuzz and scripts/test.
#
#   run_target.sh BUILD_DIR SEEDS_DIR TARGET_FILE      seconds from VEXLOR_FUZZ_SECONDS (default 30)
#
# The target keeps its corpus in BUILD_DIR/corpus/TARGET (started from SEEDS_DIR/TARGET where there is
# one), so later runs go on where earlier ones stopped. A crash leaves its input in
# BUILD_DIR/artifacts/TARGET/ and fails the test; turn it into a regression test (fuzz/regressions).
set -euo pipefail
build=$1 seeds=$2 program=$3
target=$(basename "$program")
seconds=${VEXLOR_FUZZ_SECONDS:-30}
corpus=$build/corpus/$target artifacts=$build/artifacts/$target/
log=$build/logs/$target.$$.log # one log per run: runs may overlap (CI and a longer run)
mkdir -p "$corpus" "$artifacts" "$build/logs"
[ -d "$seeds/$target" ] && cp -n "$seeds/$target"/* "$corpus"/ 2>/dev/null || true
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# The time-out only ends a run that hangs outside libFuzzer's own limits.
if timeout -k 10 $((seconds + 120)) "$program" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" >"$log" 2>&1; then
  echo "$target: ok ($(grep -a -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs," \
       "$(grep -a -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n1))"
else
  echo "$target: FAILED, see $log and $artifacts"
  grep -a -A 12 -E 'ERROR|SUMMARY|deadly' "$log" | head -n 40
  exit 1
fi
