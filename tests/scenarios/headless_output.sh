#!/usr/bin/env bash
# A headless run's standard output carries its JSON lines and nothing else: no log line, no stray
# text, whatever the run does (host calls, dumps, settings, a script error, the back key).
set -uo pipefail

BIN=${VORDA_BIN:?VORDA_BIN is not set}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$BIN" --headless --data-dir "$WORK/data" --script - >"$WORK/out" 2>"$WORK/err" <<'SCRIPT'
dump
tap 240 399
wait 0.5
back
back
settings
no-such-command
quit
SCRIPT
status=$?

failures=0
[[ $status -eq 0 ]] || { failures=$((failures + 1)); echo "FAIL: exit status $status" >&2; }
# Every line one JSON object of the kinds a headless run prints.
if grep -nvE '^\{"(host|node|settings|error)":.*\}$' "$WORK/out" >&2; then
    failures=$((failures + 1))
    echo "FAIL: lines above on standard output are not JSON lines" >&2
fi
for kind in host node settings error; do
    grep -q "^{\"$kind\":" "$WORK/out" || { failures=$((failures + 1)); echo "FAIL: no $kind line" >&2; }
done
[[ $failures -eq 0 ]] || { cat "$WORK/err" >&2; exit 1; }
echo "headless output: $(wc -l <"$WORK/out") JSON lines"
