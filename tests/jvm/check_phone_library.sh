#!/usr/bin/env bash
# The phone library links nothing of the desktop and exports only its entry points:
# - readelf -d: every NEEDED library is the C/C++ runtime (libc, libm, libstdc++, libgcc_s, and
#   glibc's dynamic loader, which a desktop build names for thread-local storage), libGLESv2, or in
#   the sanitizer build the sanitizer runtimes;
# - nm -D --defined-only: every defined dynamic symbol is JNI_OnLoad, JNI_OnUnload or a native
#   method of NativeGame or GameSurface, and all of those are there.
set -euo pipefail
: "${VORDA_JNI_LIBRARY:?}"
lib="$VORDA_JNI_LIBRARY"
fail=0

needed="$(readelf -d "$lib" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
allowed='^(libc\.so\.6|libm\.so\.6|libstdc\+\+\.so\.6|libgcc_s\.so\.1|ld-linux-x86-64\.so\.2|ld-linux-aarch64\.so\.1|libGLESv2\.so\.2|libasan\.so\.[0-9]+|libubsan\.so\.[0-9]+)$'
while read -r dep; do
    [[ -z "$dep" ]] && continue
    if ! [[ "$dep" =~ $allowed ]]; then
        echo "links a library it may not: $dep"
        fail=1
    fi
done <<<"$needed"

exports="$(nm -D --defined-only "$lib" | awk '{print $NF}')"
jni='^(JNI_OnLoad|JNI_OnUnload|Java_com_pelmora_game_vorda1_(NativeGame|GameSurface)_[A-Za-z]+)$'
while read -r sym; do
    [[ -z "$sym" ]] && continue
    if ! [[ "$sym" =~ $jni ]]; then
        echo "exports a symbol that is not an entry point: $sym"
        fail=1
    fi
done <<<"$exports"

for name in JNI_OnLoad JNI_OnUnload \
        NativeGame_getClearedLevelCnt NativeGame_setClearedLevelCnt NativeGame_getMasterHighScore \
        NativeGame_setMasterHighScore NativeGame_isMainScene NativeGame_popScene NativeGame_doExit \
        NativeGame_getResString \
        GameSurface_nativeInit GameSurface_nativeSurfaceCreated GameSurface_nativeSurfaceChanged \
        GameSurface_nativeDrawFrame GameSurface_nativeTouch GameSurface_nativeBackKey \
        GameSurface_nativePause GameSurface_nativeResume; do
    case "$name" in JNI_*) sym="$name" ;; *) sym="Java_com_pelmora_game_vorda1_$name" ;; esac
    if ! grep -qx "$sym" <<<"$exports"; then
        echo "does not export $sym"
        fail=1
    fi
done

if [[ $fail -ne 0 ]]; then
    echo "--- readelf -d NEEDED"; echo "$needed"
    echo "--- nm -D --defined-only"; echo "$exports"
    exit 1
fi
echo "NEEDED: $(echo $needed)"
echo "exports: $(wc -l <<<"$exports") entry points"
