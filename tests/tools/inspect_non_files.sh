#!/usr/bin/env bash
# inspect on things that are not files: one line on stderr and exit 1, at once, for each.
jugglestage="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/fifo"
ln -s /dev/urandom "$dir/random"
status=0
for target in "$dir" "$dir/fifo" "$dir/random" /dev/zero; do
  out="$(timeout 60 "$jugglestage" inspect "$target" 2>&1)"
  rc=$?
  lines="$(printf '%s\n' "$out" | wc -l)"
  if [ "$rc" -ne 1 ] || [ "$lines" -ne 1 ]; then
    echo "inspect $target: exit $rc, $lines lines: $out"
    status=1
  fi
done
exit "$status"
