#!/usr/bin/env bash
# scripts/apt-deb-src turns the machine's deb entries into deb-src entries (one-line lists
# and stanzas; comments, switched-off stanzas and other files left out), fails on a machine
# without entries, and scripts/web names no mirror of its own.
set -euo pipefail
root="$1"
fixture="$root/tests/fixtures/apt"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# The fixture names no mirror: its entries sit under the machine's own (the scheme and host of
# the first URI its apt configuration lists), or under a local folder where it lists none.
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
  2>/dev/null | grep -v "^[[:space:]]*#" | grep -oE '[a-z+]+://[^/[:space:]]+' | head -n 1 || true)
mirror=${mirror:-file:/srv/mirror}
cp -r "$fixture/etc" "$fixture/expected.list" "$fixture/expected.sources" "$out/"
find "$out" -type f -exec sed -i "s|@MIRROR@|$mirror|g" {} +

"$root/scripts/apt-deb-src" "$out" "$out/etc"
diff -u "$out/expected.list" "$out/machine-src.list"
diff -u "$out/expected.sources" "$out/machine-src.sources"

mkdir "$out/empty" "$out/none"
if "$root/scripts/apt-deb-src" "$out/none" "$out/empty" 2>/dev/null; then
  echo "no entries must fail" >&2
  exit 1
fi

if grep -nE '^[[:space:]]*(URIs:|deb(-src)?[[:space:]]+(\[[^]]*\][[:space:]]+)?[a-z]+://)' "$root/scripts/web"; then
  echo "scripts/web writes a source entry of its own" >&2
  exit 1
fi
