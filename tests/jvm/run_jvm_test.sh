#!/usr/bin/env bash
# Compiles the Java stand-ins, loads libvorda_jni.so into a JVM with the native interface's own
# checks on (-Xcheck:jni), and runs the driver in a fresh directory holding the test's string table.
# Passes when the driver reports success, standard output holds nothing but its line, and standard
# error nothing but the library's load line.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
: "${JAVAC:?}" "${JAVA:?}" "${VORDA_JNI_LIBRARY:?}" "${VORDA_JNI_PROBE:?}" "${VORDA_JVM_WORK_DIR:?}" "${VORDA_VERSION:?}"

rm -rf "$VORDA_JVM_WORK_DIR"
mkdir -p "$VORDA_JVM_WORK_DIR/classes" "$VORDA_JVM_WORK_DIR/run"
"$JAVAC" -encoding UTF-8 -Xlint:all -Werror -d "$VORDA_JVM_WORK_DIR/classes" \
    "$here"/java/com/pelmora/game/vorda1/*.java "$here"/shared/com/pelmora/game/vorda1/*.java \
    "$here"/../../android/app/src/main/java/com/pelmora/game/vorda1/LineBreaker.java
cp "$here"/data/strings.xml "$VORDA_JVM_WORK_DIR/run/"

run_env=(LC_ALL=C.UTF-8)
if [[ -n "${VORDA_JVM_PRELOAD:-}" ]]; then
    # The sanitizer runtime must come first; the JVM's own memory handling is not ours to check
    # for leaks, and it uses SIGSEGV on purpose.
    run_env+=(LD_PRELOAD="$VORDA_JVM_PRELOAD"
              ASAN_OPTIONS="detect_leaks=0:handle_segv=0:allow_user_segv_handler=1")
fi

cd "$VORDA_JVM_WORK_DIR/run"
status=0
env "${run_env[@]}" "$JAVA" -Xcheck:jni \
    -Dvorda.jni.library="$VORDA_JNI_LIBRARY" -Dvorda.jni.probe="$VORDA_JNI_PROBE" \
    -Dvorda.version="$VORDA_VERSION" -Dvorda.source.dir="$here/../.." \
    -cp "$VORDA_JVM_WORK_DIR/classes" com.pelmora.game.vorda1.BridgeTest >stdout.txt 2>stderr.txt || status=$?

fail=0
if [[ $status -ne 0 ]]; then
    echo "the JVM test exited with status $status"
    fail=1
fi
expected_out="jvm bridge: all checks passed"
if [[ "$(cat stdout.txt)" != "$expected_out" ]]; then
    echo "standard output is not just \"$expected_out\":"
    fail=1
fi
expected_err="D/main: vorda $VORDA_VERSION loaded"
if [[ "$(cat stderr.txt)" != "$expected_err" ]]; then
    echo "standard error is not just \"$expected_err\":"
    fail=1
fi
if [[ $fail -ne 0 ]]; then
    echo "--- stdout"; cat stdout.txt
    echo "--- stderr"; cat stderr.txt
    exit 1
fi
cat stdout.txt
