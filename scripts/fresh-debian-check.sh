#!/usr/bin/env bash
# Tries the README's two commands as a newcomer meets them, on a Debian 12 root made from nothing:
# debootstrap (minbase plus git, ca-certificates and sudo), then `apt-get install make`, then in
# the new root
#   - a user without sudo rights: `make test` must stop with the apt-get line to run as root;
#   - a user with sudo, then root: git clone, `make test` (both builds), `make run` without a
#     display (must say so and fail), `make run` under xvfb-run (the window starts, takes a
#     screenshot by script and quits);
#   - headless screenshots of a hint dialog and the editor's help in Korean and Japanese, copied
#     to SHOTS_DIR when it is set.
# Every step is printed with the time it started and how long it took. Needs root (debootstrap,
# chroot, mounts) and takes a while; it is not part of `make test`.
#
#   sudo scripts/fresh-debian-check.sh [ROOT_DIR]      default /var/tmp/vorda-fresh-debian
#
# BRANCH (default: the checked-out branch) is what gets cloned; it is cloned from this repository,
# so commit first. MIRROR defaults to the first Debian mirror in the host's apt sources, and apt in
# the new root uses the host's Debian sources. KEEP=1 leaves the root in place afterwards. JOBS,
# when set, is passed to every make (a shared machine); else make uses every core, as a newcomer's.
set -euo pipefail
# host_mirror, say and step.
source "$(dirname "$0")/fresh-root.bash"

me=fresh-debian-check.sh
[[ $(id -u) -eq 0 ]] || { echo "$me: needs root (debootstrap, chroot and mounts); try: sudo $0 $*" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "$me: debootstrap is missing; install it with: apt-get install debootstrap" >&2; exit 1; }

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
branch=${BRANCH:-$(git -C "$repo" rev-parse --abbrev-ref HEAD)}
target=${1:-/var/tmp/vorda-fresh-debian}
suite=bookworm
shots=${SHOTS_DIR:-}

mirror=${MIRROR:-$(host_mirror)}
make_jobs=${JOBS:+ JOBS=$JOBS}

# expect_fail NAME PATTERN COMMAND...: the command must fail and its output match PATTERN (grep -E).
expect_fail() {
    local name=$1 pattern=$2 start=$SECONDS status=0 out
    shift 2
    say "START $name"
    out=$("$@" 2>&1) || status=$?
    sed 's/^/    | /' <<<"$out"
    if [[ $status -ne 0 ]] && grep -qE -- "$pattern" <<<"$out"; then
        say "ok    $name (status $status as expected, $((SECONDS - start)) s)"
    else
        say "FAIL  $name (status $status; wanted a failure that says \"$pattern\")"
        failures=$((failures + 1))
    fi
}

mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
    if [[ "${KEEP:-0}" != 1 && -d "$target" ]]; then rm -rf --one-file-system "$target"; fi
}
trap cleanup EXIT

in_root() { chroot "$target" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb bash -c "$1"; }
as_user() { chroot "$target" runuser -l "$1" -c "$2"; }

say "machine: $(nproc) cores, $(free -g | awk '/^Mem:/ {print $2}') GB; load average $(cut -d' ' -f1-3 /proc/loadavg)"
say "branch $branch of $repo (commit $(git -C "$repo" rev-parse --short "$branch")), root $target, mirror $mirror"
if [[ -e "$target" ]]; then
    echo "$me: $target exists; remove it or name another folder" >&2
    exit 1
fi

step "debootstrap $suite minbase + git, ca-certificates, sudo" \
    debootstrap --variant=minbase --include=git,ca-certificates,sudo "$suite" "$target" "$mirror"
[[ -x "$target/usr/bin/git" ]] || { say "the root could not be made"; exit 1; }

# apt in the new root uses the host's Debian sources; the root gets the host's name service.
rm -f "$target/etc/apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] && grep -q 'debian' "$f" && cp "$f" "$target$f"
done
cp /etc/resolv.conf "$target/etc/resolv.conf"
mkdir -p "$target/proc" "$target/sys" "$target/dev"
mount -t proc proc "$target/proc" && mounted+=("$target/proc")
mount -t sysfs sys "$target/sys" && mounted+=("$target/sys")
# /dev with its pts and shm; kept from passing unmounts back to the host's /dev.
mount --rbind /dev "$target/dev" && mount --make-rslave "$target/dev" && mounted+=("$target/dev")

step "apt-get install make" in_root "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq make >/dev/null"

# The repository to clone: the branch as committed, in a plain bare copy every user can read.
git clone -q --bare --single-branch --branch "$branch" "$repo" "$target/srv/vorda.git"
chmod -R a+rX "$target/srv/vorda.git"
in_root "git config --system --add safe.directory /srv/vorda.git"

in_root "useradd -m -s /bin/bash guest && useradd -m -s /bin/bash builder"
echo 'builder ALL=(ALL) NOPASSWD: ALL' >"$target/etc/sudoers.d/builder"
chmod 0440 "$target/etc/sudoers.d/builder"

# A window run by script: it must open, draw and quit by itself.
cat >"$target/srv/window.txt" <<'EOF'
wait 1
screenshot /tmp/window.png
quit
EOF
chmod a+r "$target/srv/window.txt"

# One apt-get line for every package make test uses: the core ones and the web ones.
expect_fail "guest (no sudo): make test stops and names the command" "apt-get install -y --no-install-recommends build-essential .*emscripten" \
    as_user guest "git clone -q /srv/vorda.git vorda && cd vorda && make test$make_jobs"

# One du for each: du counts a folder once, so a folder named after its parent would show nothing.
size_of() {
    local d
    for d in "$@"; do du -sh --one-file-system "$d" | awk '{printf "%s %s  ", $1, $2}'; done
    echo
}
window_run() {
    $1 "cd ~/vorda && rm -f /tmp/window.png && xvfb-run -a -s '-screen 0 480x800x24' make run$make_jobs ARGS='--script /srv/window.txt' && test -s /tmp/window.png && echo 'the window drew /tmp/window.png'"
}

# The user with sudo installs the packages through it, then builds and tests everything.
step "builder: git clone" as_user builder "git clone -q /srv/vorda.git vorda && git -C vorda log --oneline -1"
say "the root before the packages: $(size_of "$target")"
step "builder: scripts/install-deps.sh (through sudo)" as_user builder "cd ~/vorda && scripts/install-deps.sh"
say "the root with the packages: $(size_of "$target" "$target/var/cache/apt/archives")"
# What make test adds to them: Emscripten and Chromium (make test installs them itself; here they
# are measured on their own).
step "builder: scripts/install-deps.sh --web (through sudo)" as_user builder "cd ~/vorda && scripts/install-deps.sh --web"
say "the root with the web packages: $(size_of "$target" "$target/var/cache/apt/archives")"
step "builder: make test$make_jobs" as_user builder "cd ~/vorda && make test$make_jobs"
say "builder's checkout with both builds: $(size_of "$target/home/builder/vorda" "$target/home/builder/vorda/build" "$target/home/builder/vorda/build-asan")"
expect_fail "builder: make run without a display" "no display" as_user builder "cd ~/vorda && make run$make_jobs"
step "builder: make run under xvfb-run" window_run "as_user builder"

# Root, with the packages already there: the game alone first (make run), then every test.
step "root: git clone" in_root "cd ~ && git clone -q /srv/vorda.git vorda && git -C vorda log --oneline -1"
expect_fail "root: make run without a display (builds only the game)" "no display" in_root "cd ~/vorda && make run$make_jobs"
step "root: make test$make_jobs" in_root "cd ~/vorda && make test$make_jobs"
step "root: make run under xvfb-run" window_run in_root

# Screenshots from the fresh root: a hint dialog and the editor's help in Korean and Japanese.
cat >"$target/srv/hint.txt" <<'EOF'
wait 0.3
tap 440 35
wait 0.3
screenshot /tmp/shots/hint-dialog-LANG.png
EOF
cat >"$target/srv/help.txt" <<'EOF'
wait 0.6
screenshot /tmp/shots/editor-help-LANG.png
EOF
step "screenshots of a hint dialog and the editor's help in Korean and Japanese" in_root '
    set -e; mkdir -p /tmp/shots; cd ~/vorda
    for lang in ko ja; do
        sed "s/LANG/$lang/" /srv/hint.txt | build/vorda --headless --lang $lang --data-dir /tmp/shots/data-$lang --scene play:normal:1:1 --script - >/dev/null
        sed "s/LANG/$lang/" /srv/help.txt | build/vorda --headless --lang $lang --data-dir /tmp/shots/data-$lang --scene editor:1:1 --script - >/dev/null
    done
    ls -l /tmp/shots/*.png'
if [[ -n "$shots" ]]; then
    mkdir -p "$shots"
    cp "$target"/tmp/shots/*.png "$shots"/
    say "screenshots copied to $shots"
fi

say "root's checkout with both builds: $(size_of "$target/root/vorda")"
say "the whole root: $(size_of "$target")"
say "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
if [[ $failures -eq 0 ]]; then
    say "all steps passed"
else
    say "$failures steps failed"
    exit 1
fi
