#!/usr/bin/env bash
# The whole game in a real JVM, hosted as the phone hosts it (see game/.../GameTest.java): the
# assets served from a zip of assets/res as an APK holds them, the main menu compared with the
# desktop's headless screenshot, then a second JVM on the same files directory, a third on a
# 1080 x 1920 surface (compared with the desktop's screenshot at that size), and a fourth that ends
# in the level editor, whose exit status must be 0 like every other's. The native interface's
# checks are on (-Xcheck:jni); any warning of theirs, or any sanitizer report, fails.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
: "${JAVAC:?}" "${JAVA:?}" "${JAR:?}" "${VORDA_JNI_LIBRARY:?}" "${VORDA_JVM_GL:?}" "${VORDA_JVM_WORK_DIR:?}"
: "${VORDA_BIN:?}" "${VORDA_SOURCE_DIR:?}" "${VORDA_VERSION:?}"

work="$VORDA_JVM_WORK_DIR"
rm -rf "$work"
mkdir -p "$work/classes" "$work/desktop-data"
"$JAVAC" -encoding UTF-8 -Xlint:all -Werror -d "$work/classes" "$here"/game/com/pelmora/game/vorda1/*.java \
    "$here"/shared/com/pelmora/game/vorda1/*.java "$VORDA_SOURCE_DIR"/android/app/src/main/java/com/pelmora/game/vorda1/LineBreaker.java
"$JAR" cf "$work/assets.zip" -C "$VORDA_SOURCE_DIR/assets" res

# The desktop's picture of the same scene at the same size. This run only makes the reference
# picture (the scenarios check the headless runs for leaks): in the sanitizer build the leak
# check at exit is off here, because this sanitizer runtime's thread walk can crash on the
# dynamic TLS of Mesa's libraries ("Tracer caught signal 11"), depending on the heap's layout.
for frame in 480x800 1080x1920; do
    printf 'wait 0.5\nscreenshot %s\n' "$work/desktop-menu-$frame.png" |
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$VORDA_BIN" --headless --frame "$frame" --lang en --data-dir "$work/desktop-data" --script - >/dev/null
done

run_env=(LC_ALL=C.UTF-8)
if [[ -n "${VORDA_JVM_PRELOAD:-}" ]]; then
    run_env+=(LD_PRELOAD="$VORDA_JVM_PRELOAD"
              ASAN_OPTIONS="detect_leaks=0:handle_segv=0:allow_user_segv_handler=1")
fi

fail=0
run() {  # run MODE FILES [DESKTOP_PNG]: the runs with the same FILES share a files directory
    local mode=$1 files=$2; shift 2
    local status=0
    env "${run_env[@]}" "$JAVA" -Xcheck:jni -XX:ErrorFile="$work/hs_err_%p.log" -Djava.awt.headless=true \
        -Dvorda.jni.library="$VORDA_JNI_LIBRARY" -Dvorda.jvm.gl="$VORDA_JVM_GL" -Dvorda.version="$VORDA_VERSION" \
        -cp "$work/classes" com.pelmora.game.vorda1.GameTest "$mode" "$work/files-$files" "$work/assets.zip" "$work" "$@" \
        >"$work/$mode.out" 2>"$work/$mode.err" || status=$?
    if [[ $status -ne 0 ]] || ! grep -qx "jvm game $mode run: all checks passed" "$work/$mode.out"; then
        echo "the $mode run failed (status $status)"
        fail=1
    fi
    # -Xcheck:jni reports "WARNING in native method: ..." followed by the Java stack, whose first
    # frame is the native method that made the call. Warnings from our library's natives fail the
    # test; the JDK's own font scaler (sun.font, used by java.awt to draw this host's text) makes
    # JNI calls without checking exceptions, which is the JDK's and is only counted. A "FATAL
    # ERROR" of the checks, or any sanitizer report ("runtime error", "ERROR: AddressSanitizer"),
    # fails the test too.
    local ours jdk
    ours=$(awk '/^WARNING in native method/ { w = $0; getline; if ($0 !~ /^[[:space:]]+at sun\.font\./) print w " " $0 }' \
           "$work/$mode.out" "$work/$mode.err")
    jdk=$(awk '/^WARNING in native method/ { getline; if ($0 ~ /^[[:space:]]+at sun\.font\./) n++ } END { print n + 0 }' \
          "$work/$mode.out" "$work/$mode.err")
    if [[ -n "$ours" ]]; then
        echo "the $mode run has JNI warnings of its own:"
        echo "$ours" | sort | uniq -c
        fail=1
    fi
    if grep -E "FATAL ERROR|runtime error|AddressSanitizer|LeakSanitizer" "$work/$mode.out" "$work/$mode.err"; then
        echo "the $mode run has a fatal JNI error or sanitizer reports"
        fail=1
    fi
    echo "--- $mode run ($jdk JNI warnings inside the JDK's font scaler, not ours)"
    grep -v -E '^WARNING in native method|^[[:space:]]+(at |- locked)' "$work/$mode.out"
    if [[ $fail -ne 0 ]]; then echo "--- stderr"; cat "$work/$mode.err"; fi
}
run first progress "$work/desktop-menu-480x800.png"
[[ $fail -eq 0 ]] && run second progress
[[ $fail -eq 0 ]] && run large large "$work/desktop-menu-1080x1920.png"
[[ $fail -eq 0 ]] && run editor editor
exit $fail
