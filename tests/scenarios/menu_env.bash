# Sourced by the menu scenarios: how to run the game so that, in the sanitizer build, the leak
# check at exit reports our leaks and nothing else.
#
# SDL unloads the GL driver when it shuts down. What the driver still held then (its option
# tables, its compiler's caches) becomes unreachable memory with stacks into a library that is no
# longer mapped, which the leak checker reports and cannot name. Loading the driver up front keeps
# it mapped until the process ends, so that memory stays reachable. Fontconfig keeps its parsed
# configuration for the life of the process; its allocations are suppressed (the stacks reach no
# further than fontconfig itself, so the library is the narrowest name there is).
vorda_prepare_sanitizer_env() {
    local bin=$1 suppressions=$2
    local asan
    asan=$(ldd "$bin" 2>/dev/null | awk '/libasan/ {print $3; exit}')
    [[ -n $asan ]] || return 0
    local preload=$asan lib
    for lib in /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so /usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0 \
               /usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0; do
        [[ -e $lib ]] && preload+=":$lib"
    done
    export LD_PRELOAD=$preload
    printf 'leak:libfontconfig.so\n' >"$suppressions"
    export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}
