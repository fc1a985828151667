#!/usr/bin/env bash
# scripts/apt-deb-src turns the machine's deb entries into deb-src entries (one-line lists
# and stanzas; comments, switched-off stanzas and other files left out), fails on a machine
# without entries, and scripts/web names no mirror of its own.
set -euo pipefail
root="$1"
fixture="$root/tests/fixtures/apt"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

"$root/scripts/apt-deb-src" "$out" "$fixture/etc"
diff -u "$fixture/expected.list" "$out/machine-src.list"
diff -u "$fixture/expected.sources" "$out/machine-src.sources"

mkdir "$out/empty" "$out/none"
if "$root/scripts/apt-deb-src" "$out/none" "$out/empty" 2>/dev/null; then
  echo "no entries must fail" >&2
  exit 1
fi

if grep -nE '^[[:space:]]*(URIs:|deb(-src)?[[:space:]]+(\[[^]]*\][[:space:]]+)?[a-z]+://)' "$root/scripts/web"; then
  echo "scripts/web writes a source entry of its own" >&2
  exit 1
fi
