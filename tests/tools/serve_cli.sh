#!/usr/bin/env bash
# The services server's command line: the operator's integrity check and the default bind.
set -u
bin="$1"
dir="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
pid=""
fail() { echo "serve_cli: $*" >&2; exit 1; }

# A fresh database is sound; a file that is no database is not, and says why.
out="$("$bin" serve --check --db "$dir/a.db" 2>&1)" || fail "check of a fresh database: $out"
printf '%s\n' "$out" | grep -q 'is sound' || fail "check said: $out"
printf 'not a database at all, only text\n%.0s' $(seq 200) >"$dir/bad.db"
out="$("$bin" serve --check --db "$dir/bad.db" 2>&1)" && fail "a damaged database passed: $out"
printf '%s\n' "$out" | tail -n 1 | grep -q "bad.db: file is not a database" || fail "said: $out"

# A port is needed to serve; --cert alone is refused.
"$bin" serve --db "$dir/a.db" >/dev/null 2>&1; [ $? -eq 2 ] || fail "serve without --port"
"$bin" serve --db "$dir/a.db" --port 0 --cert x >/dev/null 2>&1; [ $? -eq 2 ] || fail "--cert alone"

# Without --host it listens on the loopback only.
"$bin" serve --db "$dir/a.db" --port 0 >"$dir/out" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q serving "$dir/out" && break; sleep 0.1; done
grep -q 'serving game services on http://127.0.0.1:' "$dir/out" || fail "$(cat "$dir/out")"
kill -TERM "$pid"
wait "$pid" || fail "serve did not stop cleanly"
pid=""
