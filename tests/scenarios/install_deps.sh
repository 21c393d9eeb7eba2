#!/usr/bin/env bash
# scripts/install-deps.sh against stand-ins for dpkg-query, id, sudo and apt-get: it installs only
# what is missing, refuses with the line to run as root when it cannot install, keeps
# DEBIAN_FRONTEND through sudo, reports a failed apt-get update with its log, and keeps apt's
# output off the terminal; --check only looks.
set -uo pipefail

source "$(dirname "$0")/play_lib.bash"
SCRIPT="$SOURCE_DIR/scripts/install-deps.sh"
mkdir -p "$WORK/bin"

# MISSING: the packages dpkg-query calls not installed. FAKE_UID: what id -u says. SUDO_N: the
# status of `sudo -n true`. UPDATE_STATUS: the status of apt-get update.
# TWO_ARCHS: packages installed for this machine's architecture and for arm64, which dpkg-query
# then lists twice. The stand-in fills in the fields of the format it is asked for (-f=...).
cat >"$WORK/bin/dpkg-query" <<'FAKE'
#!/bin/bash
p=${!#}
[[ " $MISSING " == *" $p "* ]] && exit 1
format=${2#-f=}
format=${format//'${Status}'/install ok installed}
archs=all
[[ " ${TWO_ARCHS:-} " == *" $p "* ]] && archs="$(dpkg --print-architecture) arm64"
for arch in $archs; do printf "${format//'${Architecture}'/$arch}"; done
FAKE
cat >"$WORK/bin/id" <<'FAKE'
#!/bin/bash
[[ "$1" == -u ]] && echo "$FAKE_UID" || echo tester
FAKE
cat >"$WORK/bin/sudo" <<'FAKE'
#!/bin/bash
if [[ "$1" == -n ]]; then exit "$SUDO_N"; fi
echo "sudo $*" >>"$WORK/calls"
exec "$@"
FAKE
cat >"$WORK/bin/apt-get" <<'FAKE'
#!/bin/bash
echo "apt-get $* (DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-})" >>"$WORK/calls"
echo "apt says: $1"
[[ "$1" == update ]] && exit "$UPDATE_STATUS"
exit 0
FAKE
chmod +x "$WORK/bin"/*
export WORK PATH="$WORK/bin:$PATH"

# install_deps [ARGS...]: the script with standard input and error away from any terminal.
install_deps() {
    rm -f "$WORK/calls"
    bash "$SCRIPT" "$@" </dev/null >"$WORK/out" 2>"$WORK/err"
    status=$?
}
calls() { cat "$WORK/calls" 2>/dev/null; }

export MISSING="" FAKE_UID=1000 SUDO_N=1 UPDATE_STATUS=0
install_deps
[[ $status -eq 0 && ! -s $WORK/err && -z $(calls) ]] || fail_showing "$WORK/err" "nothing missing: nothing to do, nothing said"

TWO_ARCHS="libgtest-dev" install_deps
[[ $status -eq 0 && -z $(calls) ]] || fail_showing "$WORK/err" "a package installed for two architectures is installed"

export MISSING="lame"
install_deps
[[ $status -eq 0 && -z $(calls) ]] || fail_showing "$WORK/err" "a package of another group is not looked at"
install_deps --assets
[[ $status -eq 1 ]] || fail_showing "$WORK/err" "not root, sudo needs a password, no terminal: status 1, not $status"
grep -qx '  apt-get update && apt-get install -y --no-install-recommends lame' "$WORK/err" ||
    fail_showing "$WORK/err" "the refusal gives the line to run as root"
grep -q 'Run this as root' "$WORK/err" || fail_showing "$WORK/err" "the refusal says to run it as root"
[[ -z $(calls) ]] || fail_showing "$WORK/err" "nothing is tried when it cannot install"

export SUDO_N=0
install_deps --assets
[[ $status -eq 0 ]] || fail_showing "$WORK/err" "sudo without a password installs: status $status"
grep -qx 'sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends lame' "$WORK/calls" ||
    fail_showing "$WORK/err" "apt-get install runs through sudo with DEBIAN_FRONTEND"
grep -q '^apt-get update (DEBIAN_FRONTEND=noninteractive)$' "$WORK/calls" || fail_showing "$WORK/err" "the lists are updated first"
[[ $(wc -l <"$WORK/err") -eq 4 ]] || fail_showing "$WORK/err" "one line per step on the terminal"
! grep -q 'apt says' "$WORK/err" "$WORK/out" || fail_showing "$WORK/err" "apt's output stays off the terminal"

export FAKE_UID=0 UPDATE_STATUS=100
install_deps --assets
[[ $status -eq 1 ]] || fail_showing "$WORK/err" "a failed apt-get update ends with status 1, not $status"
log=$(sed -n 's/.*apt-get update failed; apt.s output is in \(.*\)$/\1/p' "$WORK/err")
[[ -n "$log" && -f "$log" ]] && grep -q 'apt says: update' "$log" || fail_showing "$WORK/err" "the failure names the log that holds apt's output"
rm -f "$log"
grep -q '^sudo' "$WORK/calls" && fail_showing "$WORK/err" "root runs apt-get without sudo"
grep -q 'apt-get install' "$WORK/calls" && fail_showing "$WORK/err" "nothing is installed after a failed update"

export FAKE_UID=1000 SUDO_N=0 UPDATE_STATUS=0
install_deps --check --assets
[[ $status -eq 1 && ! -s $WORK/err && -z $(calls) ]] || fail_showing "$WORK/err" "--check: something missing is status 1, silently, nothing tried"
install_deps --check
[[ $status -eq 0 && ! -s $WORK/err ]] || fail_showing "$WORK/err" "--check: all there is status 0"

install_deps --no-such-group
[[ $status -eq 2 ]] && grep -q 'unknown option --no-such-group' "$WORK/err" || fail_showing "$WORK/err" "an unknown option is refused"

[[ $failures -eq 0 ]] || exit 1
echo "install-deps.sh: all checks passed"
