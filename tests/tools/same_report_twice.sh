#!/usr/bin/env bash
# Two separate runs of the game with the same seed and flags write the same report: nothing
# in a headless run may depend on addresses, the wall clock or what a process left behind.
# Usage: same_report_twice.sh JUGGLESTAGE FLAGS...
set -uo pipefail
game="$1"
shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for run in 1 2; do
  mkdir -p "$work/data$run"
  if ! "$game" --headless --report --data-dir "$work/data$run" "$@" >"$work/report$run.json"; then
    echo "run $run failed"
    exit 1
  fi
done
grep -q '"releases": [1-9]' "$work/report1.json" || { echo "the act never started:"; cat "$work/report1.json"; exit 1; }
diff "$work/report1.json" "$work/report2.json"
