# Helpers of the scripts that try vorda on a Debian root made from nothing (sourced, not run):
# the host's Debian mirror, and steps printed with the time they started and how long they took.

# The first Debian mirror in the host's apt sources (the new root uses the host's sources too).
host_mirror() {
    local uri
    uri=$(grep -hE '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' | grep -E '/debian/?$' | head -n 1 || true)
    [[ -z "$uri" && -f /etc/apt/sources.list ]] &&
        uri=$(awk '$1 == "deb" && $2 ~ /\/debian\/?$/ {print $2; exit}' /etc/apt/sources.list)
    echo "${uri:-http://deb.debian.org/debian}"
}

t0=$SECONDS
failures=0
say() { printf '[%s  %4ds] %s\n' "$(date -u +%H:%M:%S)" $((SECONDS - t0)) "$*"; }
# step NAME COMMAND...: runs it with its output indented, and reports how it ended and how long it took.
step() {
    local name=$1 start=$SECONDS status=0
    shift
    say "START $name"
    "$@" 2>&1 | sed -u 's/^/    | /' || status=$?
    if [[ $status -eq 0 ]]; then
        say "ok    $name ($((SECONDS - start)) s)"
    else
        say "FAIL  $name (status $status, $((SECONDS - start)) s)"
        failures=$((failures + 1))
    fi
    return 0
}
