#!/usr/bin/env bash
# The monkey: EVENTS random touches, drags, long presses, back keys and waits (SEED fixes them),
# played through the headless game in runs of a few hundred events, each run starting in the next
# scene of the game (main menu, season and level selections, play in every mode, editor). After
# every run: the game ended normally, printed no sanitizer report and no script error, and left
# every file in its data directory whole.
# With LANES=N in the environment the events are shared out over N monkeys at once, each with a
# data directory of its own and the seed SEED * 100 + lane.
#   monkey.sh VORDA_BIN VORDA_LEVELS_BIN EVENTS [SEED]
set -uo pipefail
game=$1
levels=$2
events=$3
seed=${4:-1}
lanes=${LANES:-1}
if ((lanes > 1)); then
    pids=()
    for ((lane = 0; lane < lanes; lane++)); do
        LANES=1 bash "$0" "$game" "$levels" $(((events + lanes - 1) / lanes)) $((seed * 100 + lane)) &
        pids+=($!)
    done
    status=0
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    exit $status
fi
RANDOM=$seed
per_run=400
work=$(mktemp -d "${TMPDIR:-/tmp}/vorda-monkey-XXXXXX")
data=$work/data
mkdir -p "$data"
# A custom season to play, edit, share and delete from: three levels of the first built-in season.
cp "$(dirname "$0")/../fuzz/corpus/season/shipped-plain.xml" "$data/cseason_1.xml"
keep=0
trap '[[ $keep -eq 1 ]] || rm -rf "$work"' EXIT

scenes=(menu seasons levels:normal:1:1 levels:master:1:1 levels:custom:1:1 play:normal:1:1 play:master:1:1
        play:custom:1:1 editor:1:1 levels:custom:1:1 editor:1:2 play:normal:2:1)

x() { echo $((RANDOM % 480)); }
y() { echo $((RANDOM % 800)); }

# One run's script of N events. Most touches come without a wait between them (the game takes
# each at once); waits let transitions, timers and long presses run.
script() {
    local n=$1 i r
    for ((i = 0; i < n; i++)); do
        r=$((RANDOM % 100))
        if ((r < 50)); then
            echo "tap $(x) $(y)"
        elif ((r < 64)); then
            echo "drag $(x) $(y) $(x) $(y) $((RANDOM % 12 + 1))"
        elif ((r < 68)); then
            # A long press: the editor acts on a touch held still.
            local px py
            px=$(x)
            py=$(y)
            echo "down $px $py"
            echo "wait 0.$((RANDOM % 4 + 5))"
            echo "move $((px + RANDOM % 5)) $py"
            echo "up $((px + RANDOM % 5)) $py"
        elif ((r < 72)); then
            echo "back"
        elif ((r < 73)); then
            echo "background"
            echo "foreground"
        elif ((r < 99)); then
            echo "wait 0.0$((RANDOM % 9 + 1))"
        else
            echo "wait 1.$((RANDOM % 10))"
        fi
    done
}

fail() {
    keep=1
    echo "monkey: $1 (seed $seed, run $run from ${scene}; script, output and data in $work)" >&2
    exit 1
}

run=0
done_events=0
while ((done_events < events)); do
    scene=${scenes[$((run % ${#scenes[@]}))]}
    n=$((events - done_events < per_run ? events - done_events : per_run))
    script "$n" > "$work/script.txt"
    "$game" --headless --data-dir "$data" --scene "$scene" --script "$work/script.txt" \
        > "$work/out.txt" 2> "$work/err.txt"
    status=$?
    [[ $status -eq 0 ]] || fail "the game ended with status $status"
    grep -qE 'Sanitizer|runtime error|LeakSanitizer' "$work/err.txt" && fail "a sanitizer report"
    grep -q '"error"' "$work/out.txt" && fail "a script line failed: $(grep -m1 '"error"' "$work/out.txt")"
    # Every file whole: no damaged copy, no temporary file left by a finished run, every season read.
    if compgen -G "$data/*.damaged*" > /dev/null; then fail "a file was kept aside as damaged"; fi
    if compgen -G "$data/.*.tmp-*" > /dev/null; then fail "a temporary file was left"; fi
    for season in "$data"/cseason_*.xml; do
        [[ -e $season ]] || continue
        "$levels" show "$season" > /dev/null 2> "$work/levels.err" || fail "$(basename "$season") does not read: $(cat "$work/levels.err")"
    done
    done_events=$((done_events + n))
    run=$((run + 1))
done
seasons=$(find "$data" -name 'cseason_*.xml' | wc -l)
echo "monkey: $events events in $run runs (seed $seed), no crash, sanitizer report or damaged file; $seasons custom seasons written"
