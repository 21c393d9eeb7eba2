#!/usr/bin/env bash
# Installs the Debian package (make deb) on a Debian 12 root made from nothing, as a player would,
# and checks what the player gets:
#   - `apt-get install ./vorda_*.deb` brings every dependency from Debian;
#   - a player plays season 1 level 1 headless from another directory, and the screenshot of the
#     clear matches the one the build tree's game takes of the same script;
#   - the game keeps the player's data in the XDG data directory when no --data-dir is given;
#   - `vorda-levels check` passes over the installed seasons;
#   - `man vorda` and `man vorda-levels` show their pages;
#   - desktop-file-validate and appstreamcli validate pass on the installed files;
#   - `apt-get remove vorda` leaves no file of the package behind and the player's files alone.
# Every step is printed with the time it started and how long it took. Needs root (debootstrap,
# chroot, mounts) and a few minutes; it is not part of `make test`.
#
#   sudo scripts/fresh-debian-package-check.sh [ROOT_DIR]   default /var/tmp/vorda-fresh-package
#
# DEB (default: the vorda_*.deb at the top of the checkout) is the package; BUILD (default build)
# the build tree whose game takes the reference screenshot. MIRROR defaults to the first Debian
# mirror in the host's apt sources. KEEP=1 leaves the root in place afterwards.
set -euo pipefail
# host_mirror, say and step.
source "$(dirname "$0")/fresh-root.bash"

me=fresh-debian-package-check.sh
[[ $(id -u) -eq 0 ]] || { echo "$me: needs root (debootstrap, chroot and mounts); try: sudo $0 $*" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "$me: debootstrap is missing; install it with: apt-get install debootstrap" >&2; exit 1; }

repo=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-/var/tmp/vorda-fresh-package}
build=${BUILD:-$repo/build}
deb=${DEB:-$(ls "$repo"/vorda_*.deb 2>/dev/null | head -n 1 || true)}
[[ -f "$deb" ]] || { echo "$me: no package; run make deb first (or set DEB)" >&2; exit 1; }
[[ -x "$build/vorda" && -x "$build/vorda-levels" ]] || { echo "$me: no build tree in $build; run make build first (or set BUILD)" >&2; exit 1; }
[[ -e "$target" ]] && { echo "$me: $target exists; remove it or name another folder" >&2; exit 1; }

mirror=${MIRROR:-$(host_mirror)}


mounted=()
scratch=$(mktemp -d)
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
    if [[ "${KEEP:-0}" != 1 && -d "$target" ]]; then rm -rf --one-file-system "$target"; fi
    rm -rf "$scratch"
}
trap cleanup EXIT
in_root() { chroot "$target" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb bash -c "$1"; }
as_player() { chroot "$target" runuser -l player -c "$1"; }

say "package $(basename "$deb") ($(du -k "$deb" | cut -f1) KB), root $target, mirror $mirror"

# The script both games play: season 1 level 1 along its stored solution, then the clear.
season1="$repo/assets/res/[level]rseason_1.xml"
"$build/vorda-levels" show "$season1" --level 1 | python3 -c '
import json, sys
level = next(json.loads(l) for l in sys.stdin if l.startswith("{\"level\""))
cell = {idx: pos for idx, _, pos in level["dots"]}
points = [(30 + 35 * (cell[i] % 13), 685 - 35 * (cell[i] // 13)) for i in level["solution"]]
print("wait 0.5")
print("down %d %d" % points[0])
for (x0, y0), (x1, y1) in zip(points, points[1:]):
    for k in range(1, 5):
        print("move %g %g" % (x0 + (x1 - x0) * k / 4, y0 + (y1 - y0) * k / 4))
print("up %d %d" % points[-1])
print("wait 2")
print("settings")
print("screenshot SHOT")' >"$scratch/play.txt"
sed "s|SHOT|$scratch/tree.png|" "$scratch/play.txt" |
    "$build/vorda" --headless --lang en --data-dir "$scratch/data" --scene play:normal:1:1 --script - >"$scratch/tree.out"

step "debootstrap bookworm minbase" debootstrap --variant=minbase bookworm "$target" "$mirror"
[[ -x "$target/usr/bin/apt-get" ]] || { say "the root could not be made"; exit 1; }
rm -f "$target/etc/apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] && grep -q 'debian' "$f" && cp "$f" "$target$f"
done
cp /etc/resolv.conf "$target/etc/resolv.conf"
mount -t proc proc "$target/proc" && mounted+=("$target/proc")
mount --rbind /dev "$target/dev" && mount --make-rslave "$target/dev" && mounted+=("$target/dev")
cp "$deb" "$target/srv/"
sed "s|SHOT|/tmp/installed.png|" "$scratch/play.txt" >"$target/srv/play.txt"
chmod a+r "$target/srv/"*
in_root "useradd -m -s /bin/bash player"

step "apt-get install ./$(basename "$deb")" in_root \
    "apt-get update -qq && cd /srv && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./$(basename "$deb") >/dev/null && dpkg -s vorda | grep -E '^(Status|Version):'"
in_root "dpkg -L vorda" >"$scratch/files"

step "player: vorda --headless plays level 1 from another directory" as_player \
    "mkdir -p /tmp/elsewhere && cd /tmp/elsewhere && vorda --headless --lang en --data-dir ~/play --scene play:normal:1:1 --script /srv/play.txt | grep -F '\"gLevelCleared\":1'"
step "the installed game's screenshot matches the build tree's" python3 - "$scratch/tree.png" "$target/tmp/installed.png" <<'EOF'
import struct, sys, zlib
def pixels(path):
    data = open(path, "rb").read()
    pos, chunks, size = 8, [], None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + n
    return size, zlib.decompress(b"".join(chunks))
(a_size, a), (b_size, b) = pixels(sys.argv[1]), pixels(sys.argv[2])
same = a_size == b_size and a == b
print("%s x %s, %s" % (a_size[0], a_size[1], "identical" if same else "DIFFERENT"))
sys.exit(0 if same else 1)
EOF
step "player: without --data-dir the game keeps its data in ~/.local/share/vorda" as_player \
    "cd /tmp && printf 'tap 80 72\nquit\n' | vorda --headless --script - >/dev/null && ls -l ~/.local/share/vorda/settings.kv"
step "vorda-levels check over the installed seasons" as_player \
    "set -e; for f in /usr/share/games/vorda/res/\\[level\\]rseason_*.xml; do vorda-levels check \"\$f\"; echo \"\$f: ok\"; done"
step "apt-get install man-db desktop-file-utils appstream" in_root \
    "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends man-db desktop-file-utils appstream >/dev/null"
step "man vorda, man vorda-levels" as_player "man -P cat vorda | head -n 4 && man -P cat vorda-levels | head -n 4"
step "desktop-file-validate and appstreamcli validate" in_root \
    "desktop-file-validate /usr/share/applications/com.pelmora.vorda.desktop && appstreamcli validate --no-net /usr/share/metainfo/com.pelmora.vorda.metainfo.xml"

step "apt-get remove vorda" in_root "DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq vorda >/dev/null"
left_behind() {
    local path n=0
    while IFS= read -r path; do
        # Folders such as /usr/share/icons/hicolor belong to other packages too.
        [[ -e "$target$path" && ! -d "$target$path" ]] && { echo "left: $path"; n=$((n + 1)); }
    done <"$scratch/files"
    echo "$(wc -l <"$scratch/files") paths of the package, $n files left"
    [[ $n -eq 0 ]]
}
step "no file of the package is left" left_behind
step "the player's files are kept" as_player "ls ~/.local/share/vorda/settings.kv ~/play/settings.kv"

if [[ $failures -eq 0 ]]; then
    say "all steps passed"
else
    say "$failures steps failed"
    exit 1
fi
