#!/usr/bin/env bash
# Files and paths that are not what they seem, met by the game and the level tool: a settings file
# or a script that is a FIFO or a device (or a link to one) is refused at once instead of blocking
# or being read without end; script arguments and options beyond their bounds are refused; an
# output path that is a FIFO or a device is refused and stays as it was; a link planted at the name
# a temporary file used to have never receives what is written. Each case runs under a timeout, so
# a reader that blocks fails here instead of hanging the test.
set -uo pipefail

source "$(dirname "$0")/play_lib.bash"
need_game
GAME=$BIN
TOOL=${VORDA_LEVELS_BIN:?VORDA_LEVELS_BIN is not set}
SEASON=$SOURCE_DIR/assets/res/[level]rseason_1.xml
cd "$WORK" || exit 1

holds() {  # holds NAME FILE TEXT: FILE holds TEXT
    grep -qF -- "$3" "$2" || { fail "$1"; echo "  no line holds: $3" >&2; sed 's/^/  | /' "$2" | head -5 >&2; }
}
node_is() {  # node_is NAME PATH TYPE: PATH is still of the find -type TYPE (p FIFO, c device, l link)
    [[ -n $(find "$2" -maxdepth 0 -type "$3" 2>/dev/null) ]] || fail "$1: $2 is no longer of type $3"
}
no_temporaries() {  # no_temporaries NAME DIR
    local left
    left=$(find "$2" -maxdepth 1 \( -name '.*.tmp-*' -o -name '*.tmp' -o -name '*.part' \) ! -type l | head -3)
    [[ -z $left ]] || fail "$1: temporary files left: $left"
}
game() {  # game CASE [OPTIONS...]: a headless run, its output in CASE.out, CASE.err and CASE.status
    local name=$1
    shift
    timeout 60 "$GAME" --headless --lang en "$@" >"$name.out" 2>"$name.err"
    echo $? >"$name.status"
}
status_of() { cat "$1.status"; }

# --- The settings store: a link to a device, a FIFO ------------------------------------------
mkdir zero-data fifo-data
ln -s /dev/zero zero-data/settings.kv
mkfifo fifo-data/settings.kv
for data in zero-data fifo-data; do
    printf 'settings\nquit\n' | game "$data" --data-dir "$data" --script -
    [[ $(status_of "$data") -eq 0 ]] || fail "$data: the game ends normally (status $(status_of "$data"))"
    holds "$data: the settings read as empty" "$data.out" '{"settings":{}}'
done
node_is "the FIFO settings file is left alone" fifo-data/settings.kv p
node_is "the link to /dev/zero is left alone" zero-data/settings.kv l
# A settings file beyond its 4 MiB is not read, and kept aside as a damaged one is.
mkdir large-data
truncate -s 5M large-data/settings.kv
printf 'settings\nquit\n' | game large-data --data-dir large-data --script -
holds "a settings file beyond the limit reads as empty" large-data.out '{"settings":{}}'
[[ -n $(find large-data -name 'settings.kv.damaged*' -size 5M) ]] || fail "the large settings file is kept aside"

# --- Scripts: devices, FIFOs, endless lines, too large files ------------------------------------
mkfifo script.fifo
truncate -s 17M large.script
for case in "/dev/zero|a device, not a regular file" "script.fifo|a FIFO, not a regular file" \
            "large.script|larger than 16777216 bytes" "$WORK|a directory, not a regular file"; do
    path=${case%%|*}
    reason=${case#*|}
    game script-case --data-dir data --script "$path"
    [[ $(status_of script-case) -eq 2 ]] || fail "--script $path ends with status 2, not $(status_of script-case)"
    holds "--script $path is refused" script-case.err "cannot read the script $path: $reason"
done
game endless-line --data-dir data --script - </dev/zero
[[ $(status_of endless-line) -eq 0 ]] || fail "standard input from /dev/zero ends (status $(status_of endless-line))"
holds "an endless line on standard input stops the script" endless-line.out \
    '{"error":"line 1: longer than 4096 bytes; the script stops here"}'

# --- Bounds of script arguments and options --------------------------------------------------
printf '%s\n' "wait 600.5" "drag 0 0 10 10 1001" "drag 0 0 10 10 1000" "wait 0.1" "quit" | game bounds --data-dir data --script -
holds "a wait beyond ten minutes is refused" bounds.out '{"error":"line 1: wait: wants a number of seconds from 0 to 600, not \"600.5\""}'
holds "a drag of more than 1000 moves is refused" bounds.out '{"error":"line 2: drag: the number of moves must be a whole number from 1 to 1000"}'
[[ $(grep -c '"error"' bounds.out) -eq 2 ]] || fail "the lines within the bounds run: $(cat bounds.out)"
for frame in 16384x16384 4097x800 480x4097; do
    game frame --data-dir data --frame "$frame" --script - </dev/null
    [[ $(status_of frame) -eq 2 ]] || fail "--frame $frame is refused (status $(status_of frame))"
    holds "--frame $frame says the bound" frame.err "--frame wants WIDTHxHEIGHT in pixels, each from 1 to 4096"
done

# --- Outputs of the game and the tool that are no regular file ------------------------------------
mkfifo out.fifo
printf 'screenshot out.fifo\nquit\n' | game shot-fifo --data-dir data --script -
holds "a screenshot into a FIFO is refused" shot-fifo.out 'a FIFO, not a regular file; not replaced'
timeout 60 "$TOOL" decode "$SEASON" out.fifo 2>decode-fifo.err && fail "decode into a FIFO succeeds"
holds "decode says the output is a FIFO" decode-fifo.err "out.fifo: cannot be written (a FIFO, not a regular file"
timeout 60 "$TOOL" render "$SEASON" --out out.fifo 2>render-fifo.err && fail "render into a FIFO succeeds"
holds "render says the output is a FIFO" render-fifo.err "a FIFO, not a regular file; not replaced"
node_is "the FIFO output stays a FIFO" out.fifo p

# Inputs of the tool: a FIFO without a writer would block an import forever.
timeout 60 "$TOOL" import out.fifo imported.xml 2>import-fifo.err && fail "an import from a FIFO succeeds"
holds "an import from a FIFO is refused" import-fifo.err "import: out.fifo: a FIFO, not a regular file"
timeout 60 "$TOOL" import /dev/zero imported.xml 2>import-zero.err && fail "an import from /dev/zero succeeds"
holds "an import from /dev/zero is refused" import-zero.err "import: /dev/zero: a device, not a regular file"
timeout 60 "$TOOL" show out.fifo 2>show-fifo.err && fail "show of a FIFO succeeds"
holds "show says the season is a FIFO" show-fifo.err "out.fifo: cannot be read (a FIFO, not a regular file)"
[[ -e imported.xml ]] && fail "a refused import wrote a season"

if [[ $(id -u) -eq 0 ]]; then
    # The device of /dev/full, made here: no real /dev node is ever a target.
    mknod full c 1 7
    timeout 60 "$TOOL" decode "$SEASON" full 2>decode-full.err && fail "decode into a device succeeds"
    holds "decode says the output is a device" decode-full.err "full: cannot be written (a device, not a regular file"
    timeout 60 "$TOOL" import "$SEASON" full 2>import-full.err && fail "import into a device succeeds"
    printf 'screenshot full\nquit\n' | game shot-full --data-dir data --script -
    holds "a screenshot into a device is refused" shot-full.out 'a device, not a regular file; not replaced'
    node_is "the device node stays a device node" full c
else
    echo "skipped: the device node cases (only root can make one with mknod)"
fi

# --- Links planted at the names the temporary files of screenshots and sheets used to have -------
echo "someone else's file" >victim
ln -s victim shot.png.tmp
ln -s victim sheet.png.part
printf 'screenshot shot.png\nquit\n' | game planted --data-dir data --script -
timeout 60 "$TOOL" render "$SEASON" --out sheet.png >/dev/null 2>render.err || fail "render beside a planted link: $(cat render.err)"
[[ $(cat victim) == "someone else's file" ]] || fail "a planted link's target was overwritten"
for png in shot.png sheet.png; do
    [[ -f $png && ! -L $png && $(head -c 4 "$png" | od -An -c | tr -d ' ') == '211PNG' ]] || fail "$png is a new PNG file"
done
no_temporaries "after every case" "$WORK"

echo "hostile_files: $failures failures"
[[ $failures -eq 0 ]]
