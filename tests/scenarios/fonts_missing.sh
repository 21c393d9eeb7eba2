#!/usr/bin/env bash
# Start-up with fonts that cannot draw the language's texts: a fontconfig that knows only the
# Latin DejaVu faces makes the game say so in one line on standard error for Korean and Japanese,
# and stay quiet for English, which those faces cover.
set -uo pipefail

source "$(dirname "$0")/play_lib.bash"
need_game
export LSAN_OPTIONS="print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf  # fonts-dejavu-core
[[ -f "$dejavu" ]] || die "$dejavu is not installed"
cat >"$WORK/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$(dirname "$dejavu")</dir>
  <cachedir>$WORK/cache</cachedir>
</fontconfig>
CONF
export FONTCONFIG_FILE=$WORK/fonts.conf

for lang in ko:Korean ja:Japanese en:; do
    code=${lang%%:*} name=${lang#*:}
    echo quit | timeout 60 "$BIN" --headless --lang "$code" --data-dir "$WORK/data" --script - >/dev/null 2>"$WORK/err"
    status=$?
    [[ $status -eq 0 ]] || fail_showing "$WORK/err" "--lang $code: the run ends with status $status"
    if [[ -n "$name" ]]; then
        [[ $(wc -l <"$WORK/err") -eq 1 ]] &&
            grep -q "^vorda: no installed font covers the $name texts ([0-9]* characters missing, such as .*); scripts/install-deps.sh installs fonts that do$" "$WORK/err" ||
            fail_showing "$WORK/err" "--lang $code: one line names the language and the way out"
    else
        [[ ! -s "$WORK/err" ]] || fail_showing "$WORK/err" "--lang $code: the Latin fonts cover English, so nothing is said"
    fi
done

[[ $failures -eq 0 ]] || exit 1
echo "the start-up font check: all checks passed"
