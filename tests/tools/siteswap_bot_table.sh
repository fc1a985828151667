#!/usr/bin/env bash
# The autoplayer juggles siteswaps without a drop, and the report's readout names what it
# juggled: every ground-state vanilla pattern of 3 to 5 props up to three beats and height
# 9 (each written from its highest throw, once), a table of synchronous and multiplex ones
# and the 7-, 9- and 11-prop cascades, two minutes each.
# usage: siteswap_bot_table.sh JUGGLESTAGE [PARALLEL]
set -uo pipefail
bin=$1
jobs=${2:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"

# Candidates: the landing sites of one period are a permutation, the sum divides evenly.
valid() { # digits...
  local p=$# i=0 sum=0 seen="" v
  for v in "$@"; do
    sum=$((sum + v))
    local to=$(((i + v) % p))
    case " $seen " in *" $to "*) return 1 ;; esac
    seen="$seen $to"
    i=$((i + 1))
  done
  [ $((sum % p)) -eq 0 ] && n=$((sum / p)) && [ "$n" -ge 3 ] && [ "$n" -le 5 ]
}
# Written once: from its highest turn, and not a shorter pattern repeated.
canonical() { # text
  local t=$1 p=${#1} r best=$1
  for ((r = 1; r < p; r++)); do
    local rot="${t:r}${t:0:r}"
    [[ "$rot" > "$best" ]] && best=$rot
  done
  [ "$best" = "$t" ] || return 1
  for ((r = 1; r < p; r++)); do
    [ $((p % r)) -eq 0 ] || continue
    local unit=${t:0:r} rep=""
    while [ ${#rep} -lt "$p" ]; do rep="$rep$unit"; done
    [ "$rep" = "$t" ] && return 1
  done
  return 0
}
patterns=()
for a in 0 1 2 3 4 5 6 7 8 9; do
  for b in "" 0 1 2 3 4 5 6 7 8 9; do
    for c in "" 0 1 2 3 4 5 6 7 8 9; do
      [ -z "$b" ] && [ -n "$c" ] && continue
      t="$a$b$c"
      # shellcheck disable=SC2046
      valid $(echo "$t" | sed 's/./& /g') || continue
      canonical "$t" || continue
      "$bin" siteswap "$t" | grep -q '"groundState":true' && patterns+=("$t")
    done
  done
done
[ ${#patterns[@]} -ge 18 ] || { echo "only ${#patterns[@]} ground-state patterns found"; exit 1; }
patterns+=("(4,4)" "(6x,4)*" "(4,2x)*" "(4x,4x)" "(6,6)" "[33]33" "[43]23" "7" "9" "b")

run() { # pattern
  local out data
  # Each run its own data folder: parallel runs must not save over each other.
  data=$(mktemp -d -p "$work")
  out=$("$bin" --headless --data-dir "$data" --bot "siteswap:$1" --seconds 120 --report \
    2>"$data/stderr" | tail -n 1)
  local drops want got
  drops=$(printf '%s' "$out" | sed -n 's/.*"drops": \([0-9]*\).*/\1/p')
  got=$(printf '%s' "$out" | sed -n 's/.*"siteswap": "\([^"]*\)".*/\1/p')
  want=$("$bin" siteswap "$1" | sed -n 's/.*"pattern":"\([^"]*\)".*/\1/p')
  if [ "$drops" = "0" ] && [ "$got" = "$want" ]; then
    echo "ok   $1"
  else
    echo "FAIL $1: drops ${drops:-?}, readout '${got}' for '${want}'; $(tail -n 3 "$data/stderr")"
  fi
}
export -f run
export bin work
printf '%s\n' "${patterns[@]}" | xargs -P "$jobs" -I{} bash -c 'run "$1"' _ {} >"$work/results"
sort "$work/results"
echo "${#patterns[@]} patterns"
! grep -q '^FAIL' "$work/results"
