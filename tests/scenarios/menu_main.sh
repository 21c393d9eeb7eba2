#!/usr/bin/env bash
# The main menu in a headless run: every node where it belongs, the switches and what they save,
# the delayed exit request of the power button, the three mode starts and the way back.
set -uo pipefail

source "$(dirname "$0")/play_lib.bash"
need_game
# In the sanitizer build the leak checker names the suppressions it used on standard error;
# only real reports may show there.
export LSAN_OPTIONS="print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# line_of FILE PATTERN: the number of the first matching line (0 when none).
line_of() { local n; n=$(grep -En -- "$2" "$1" | head -1 | cut -d: -f1); echo "${n:-0}"; }

menu_run() {  # menu_run NAME [options...]: the script on standard input, output in $WORK/NAME.out
    local name=$1; shift
    "$BIN" --headless --data-dir "$WORK/data-$name" --lang en --script - "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
    local status=$?
    if [[ $status -ne 0 ]]; then fail "$name: exit status $status"; cat "$WORK/$name.err" >&2; fi
    if grep -q '"error"' "$WORK/$name.out"; then fail "$name: a script line failed"; grep '"error"' "$WORK/$name.out" >&2; fi
}

# --- the nodes of the menu ------------------------------------------------------------------------
menu_run layout <<'SCRIPT'
dump
SCRIPT
out=$WORK/layout.out
has "ad banner asked for when the menu is built" "$out" '^\{"host":"showAdBanner","args":\[\]\}$'
has "menu layer" "$out" '"depth":1,"type":"Layer","class":"MainMenuLayer"'
has "background" "$out" '"type":"Sprite".*"z":0,"x":240,"y":400,.*"picture":"main_bg.png"'
has "title" "$out" '"type":"Sprite".*"z":1,"x":240,"y":615,.*"picture":"main_title.png"'
has "version label" "$out" '"type":"Label".*"z":4,"x":240,"y":480,.*"color":\[255,255,255\].*"text":"v[0-9][^"]*","font_size":23'
has "mode menu" "$out" '"depth":2,"type":"Menu".*"z":2,"x":240,"y":300,'
has "option menu" "$out" '"depth":2,"type":"Menu".*"z":2,"x":240,"y":72,'
previous=0
in_order=1
for picture in start_normal start_master start_custom start_ranking speaker_on vibrator_on cloud_btn email_btn power; do
    n=$(line_of "$out" "\"picture\":\"$picture.png\"")
    if [[ $n -le $previous ]]; then in_order=0; echo "  $picture.png at line $n" >&2; fi
    previous=$n
done
[[ $in_order -eq 1 ]] && pass || fail "every button present, in its order"
# The mode buttons stacked top to bottom around y 300, the options side by side around x 240.
ys=$(grep -Eo '"wy":[-0-9.]+,[^}]*"picture":"start_[a-z]+\.png"' "$out" | sed -E 's/"wy":([-0-9.]+),.*/\1/' | tr '\n' ' ')
read -r y1 y2 y3 y4 <<<"$ys"
if [[ -n ${y4:-} ]] && awk -v a="$y1" -v b="$y2" -v c="$y3" -v d="$y4" 'BEGIN{exit !(a>b && b>c && c>d && (a+d)/2==300 && (b+c)/2==300)}'; then
    pass
else
    fail "mode buttons in a column centred on y 300 (got $ys)"
fi
xs=$(grep -E '"depth":3' "$out" | grep -E '"wy":72,' | sed -E 's/.*"wx":([-0-9.]+),.*/\1/' | tr '\n' ' ')
read -r x1 x2 x3 x4 x5 x6 <<<"$xs"
if [[ -n ${x6:-} ]] && awk -v a="$x1" -v b="$x2" -v c="$x3" -v d="$x4" -v e="$x5" -v f="$x6" 'BEGIN{exit !(a<b && b<c && c<d && d<e && e<f && (c+d)/2==240 && (a+f)/2==240)}'; then
    pass
else
    fail "option buttons in a row centred on x 240 (got $xs)"
fi
has "speaker switch shows the current setting" "$out" '"type":"Toggle".*"picture":"speaker_on.png","enabled":true,"selected":1'

# --- the switches ---------------------------------------------------------------------------------
speaker_x=$x1 vibrator_x=$x2 shapes_x=$x3 power_x=$x6
menu_run switches <<SCRIPT
tap $speaker_x 72
dump
settings
tap $vibrator_x 72
settings
tap $shapes_x 72
wait 0.2
dump
settings
SCRIPT
out=$WORK/switches.out
has "speaker switch pressed shows speaker_off" "$out" '"type":"Toggle".*"picture":"speaker_off.png".*"selected":0'
has "speaker off saved" "$out" '^\{"settings":\{.*"gSpeakerOn":false.*"gVibratorOn":true'
has "vibration off saved with the speaker off" "$out" '^\{"settings":\{.*"gSpeakerOn":false.*"gVibratorOn":false'
has "bold shapes on saved" "$out" '^\{"settings":\{.*"gShapesOn":true'
has "the shapes switch says what it did" "$out" '"text":"Bold shapes on: every kind of dot and line has a clear mark."'
# A new run reads what was saved: the menu is built with both switches off.
cp -r "$WORK/data-switches" "$WORK/data-reopened"
menu_run reopened <<'SCRIPT'
dump
SCRIPT
has "saved switches shown after a restart" "$WORK/reopened.out" '"picture":"vibrator_off.png".*"selected":0'

# --- power: the host is asked 0.2 s after the press ------------------------------------------------
menu_run power <<SCRIPT
tap $power_x 72
wait 0.1
settings
wait 0.1
settings
tap $power_x 72
tap $power_x 72
wait 0.3
settings
SCRIPT
out=$WORK/power.out
first=$(line_of "$out" '"host":"showExitDlg"')
mark1=$(line_of "$out" '^\{"settings"')
mark2=$(grep -En '^\{"settings"' "$out" | sed -n 2p | cut -d: -f1)
if [[ $first -gt ${mark1:-0} && $first -lt ${mark2:-0} ]]; then pass; else fail "exit dialog asked for between 0.1 s and 0.2 s after power"; fi
count=$(grep -c '"host":"showExitDlg"' "$out")
[[ $count -eq 3 ]] && pass || fail "two quick presses ask twice more (asked $count times in all)"

# --- the modes and the way back ------------------------------------------------------------------
for mode in normal:start_normal:SeasonSelectionLayer master:start_master:PlayLayer custom:start_custom:LevelSelectionLayer; do
    IFS=: read -r name button scene <<<"$mode"
    y=$(grep -E "\"picture\":\"$button.png\"" "$WORK/layout.out" | sed -E 's/.*"wy":([-0-9.]+),.*/\1/')
    menu_run "mode-$name" <<SCRIPT
tap 240 $y
wait 0.3
dump
back
dump
back
SCRIPT
    out=$WORK/mode-$name.out
    has "$name: the mode's first scene" "$out" "\"depth\":1,\"type\":\"Layer\",\"class\":\"$scene\""
    after_back=$(grep -En '"depth":1,' "$out" | sed -n 2p)
    [[ $after_back == *'"class":"MainMenuLayer"'* ]] && pass || fail "$name: back returns to the menu"
    # The stack is empty again: back on the menu now asks for the exit dialog.
    [[ $(grep -c '"host":"showExitDlg"' "$out") -eq 1 ]] && pass || fail "$name: back on the menu asks for the exit dialog once"
done

echo "menu_main: $passes passed, $failures failed"
[[ $failures -eq 0 ]]
