#!/usr/bin/env bash
# A check of a Windows program under Wine:
#   expect_lines.sh [--console] PROGRAM.exe ARGS... -- LINE...
# runs PROGRAM with ARGS (in a Wine console through script(1) with --console), and passes when it ends
# with status 0 and prints every LINE: exactly, as a whole line; on a console, anywhere in the output
# once the console's cursor and erase sequences are dropped.
set -euo pipefail
console=no
if [ "${1:-}" = --console ]; then console=yes; shift; fi
program=$1
shift
args=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do args+=("$1"); shift; done
[ "${1:-}" = -- ] && shift
limit=${VEXLOR_WINE_TIMEOUT:-120}
rc=0
if [ "$console" = yes ]; then
  command=$(printf '%q ' wine "$program" "${args[@]}")
  out=$(timeout -k 5 "$limit" script -qec "$command" /dev/null </dev/null 2>&1 |
    sed -E 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r') || rc=$?
else
  out=$(timeout -k 5 "$limit" wine "$program" "${args[@]}" </dev/null 2>&1 | tr -d '\r') || rc=$?
fi
missing=0
for line in "$@"; do
  if [ "$console" = yes ]; then
    grep -qF -- "$line" <<<"$out" || { echo "missing: $line"; missing=1; }
  else
    grep -qxF -- "$line" <<<"$out" || { echo "missing: $line"; missing=1; }
  fi
done
if [ "$rc" -ne 0 ] || [ "$missing" -ne 0 ]; then
  echo "$(basename "$program") ${args[*]} ended with status $rc and printed:"
  echo "$out"
  exit 1
fi
echo "$(basename "$program") ${args[*]}: status 0, every line printed"
