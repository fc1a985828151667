#!/usr/bin/env bash
# Functions stay short enough to read in one screen: clang-tidy's size check (.clang-tidy sets
# the threshold) over every source of the four layers and the tests' shared support, with the
# build's own compile commands.
# Prints each function over the threshold and fails if there is one; exits 77 (skipped) where
# clang-tidy is not installed.
# usage: check_function_size.sh SOURCE_DIR BUILD_DIR [JOBS]
set -uo pipefail
src="$1"
build="$2"
jobs="${3:-2}"
command -v clang-tidy >/dev/null || exit 77
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json"; exit 1; }
cd "$src"

# -w: the compiler's own warnings are the build's business, not this check's.
# app/web/ builds only with emscripten, so the desktop's compile commands do not cover it.
report=$(find engine src scene app tests/support -name '*.cpp' -not -path 'app/web/*' | sort |
  xargs -P "$jobs" -n 8 clang-tidy -p "$build" --quiet --extra-arg=-w 2>/dev/null |
  grep -E 'warning: .*\[readability-function-size\]|note: [0-9]+ lines|error:' | sed "s|^$PWD/||" |
  sort -u)
if [ -n "$report" ]; then
  printf 'functions over the size threshold:\n%s\n' "$report"
  exit 1
fi
exit 0
