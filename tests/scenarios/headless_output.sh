#!/usr/bin/env bash
# A headless run's standard output carries its JSON lines and nothing else: no log line, no stray
# text, whatever the run does (host calls, dumps, settings, a script error, the back key).
set -uo pipefail

source "$(dirname "$0")/play_lib.bash"
need_game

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

[[ $status -eq 0 ]] || fail "exit status $status"
# Every line one JSON object of the kinds a headless run prints.
if grep -nvE '^\{"(host|node|settings|error)":.*\}$' "$WORK/out" >&2; then
    fail "lines above on standard output are not JSON lines"
fi
for kind in host node settings error; do
    grep -q "^{\"$kind\":" "$WORK/out" || fail "no $kind line"
done
[[ $failures -eq 0 ]] || { cat "$WORK/err" >&2; exit 1; }
echo "headless output: $(wc -l <"$WORK/out") JSON lines"
