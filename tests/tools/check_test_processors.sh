#!/usr/bin/env bash
# No test may ask for more processors than the machine has: ctest would hold such a test
# back until nothing else runs, and on a small CI machine that can mean never.
# usage: check_test_processors.sh BUILD_DIR
set -uo pipefail
build="$1"
cores=$(nproc)
# A test's own name sits at six spaces in ctest's listing, its properties' deeper.
over=$(ctest --test-dir "$build" --show-only=json-v1 | awk -v cores="$cores" '
  /^      "name" : / { name = $3; gsub(/[",]/, "", name) }
  /"name" : "PROCESSORS"/ { want = 1; next }
  want { n = $3 + 0; if (n > cores) print name " asks for " n; want = 0 }')
if [ -n "$over" ]; then
  printf 'tests asking for more than the %s processors here:\n%s\n' "$cores" "$over"
  exit 1
fi
