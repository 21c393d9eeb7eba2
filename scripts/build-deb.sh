#!/usr/bin/env bash
# Builds the Debian package of the desktop game with Debian's own tools (debhelper through
# dpkg-buildpackage), from a copy of the working tree in DIR (default build-deb), so that the
# package build leaves nothing in the checkout; then checks it with lintian and copies the
# package to the top of the checkout: `sudo apt install ./vorda_VERSION_ARCH.deb`.
set -euo pipefail
dir=${1:-build-deb}
cd "$(dirname "$0")/.."
top=$PWD
for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" >/dev/null || { echo "build-deb: $tool is missing (scripts/install-deps.sh --deb)" >&2; exit 1; }
done
version=$(dpkg-parsechangelog -S Version)
source="$dir/vorda-$version"
rm -rf "$dir"
mkdir -p "$source"
# The tree as it is (uncommitted changes included), without the version control and build folders.
tar --exclude-vcs --exclude='./build*' --exclude='./vorda_*.deb' -cf - . | tar -xf - -C "$source"
log="$top/$dir/dpkg-buildpackage.log"
echo "build-deb: building vorda $version (log: $log)" >&2
if ! (cd "$source" && dpkg-buildpackage -b -us -uc) >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "build-deb: dpkg-buildpackage failed; the whole log is $log" >&2
  exit 1
fi
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb="vorda_${version}_${arch}.deb"
# lintian's errors fail the build; its warnings are printed.
echo "build-deb: lintian" >&2
lintian --fail-on error "$dir/vorda_${version}_${arch}.changes" >&2
cp "$dir/$deb" "$top/$deb"
echo "build-deb: $deb ($(du -k "$top/$deb" | cut -f1) KB); install it with: sudo apt install ./$deb" >&2
