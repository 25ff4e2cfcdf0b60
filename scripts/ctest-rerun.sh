# Sourced by scripts/test and scripts/wine-test. A test that failed on a machine busy with other suites
# gets one more run: a timing flake then shows up as a loud line, a real fault still fails.
#
#   ctest_rerun_failed BUILD_DIR COMMAND...   # COMMAND is the ctest call (with its launcher, if any)
#
# Returns 0 when the run passed, or when only the rerun of the failed tests passed; 1 otherwise.
ctest_rerun_failed() {
  local dir=$1
  shift
  local failed_log=$dir/Testing/Temporary/LastTestsFailed.log
  rm -f "$failed_log"
  "$@" && return 0
  if [ ! -s "$failed_log" ]; then
    echo "== ctest failed in $dir without a list of failed tests: no rerun" >&2
    return 1
  fi
  local names
  names=$(cut -d: -f2- "$failed_log" | paste -sd' ' -)
  echo "== rerunning the failed tests once: $names"
  if "$@" --rerun-failed; then
    echo "== flaky: $names failed once and passed on rerun"
    return 0
  fi
  echo "== failed again on rerun: $(cut -d: -f2- "$failed_log" | paste -sd' ' -)" >&2
  return 1
}
