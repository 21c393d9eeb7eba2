#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing vorda need, skipping those
# already present. Works without make; runs apt-get as root directly, else through sudo.
#
#   scripts/install-deps.sh            what `make run` and `make test` need
#   scripts/install-deps.sh --assets   and the asset generator's tools (tools/assets/generate.sh)
#   scripts/install-deps.sh --fuzz     and clang with libFuzzer (make fuzz)
#   scripts/install-deps.sh --web      and Emscripten and Chromium (make web, the browser test)
#   scripts/install-deps.sh --deb      and Debian's packaging tools (make deb)
#   scripts/install-deps.sh --check    installs nothing and prints nothing: status 0 when the
#                                      packages asked for are all there (with the options above)
#   scripts/install-deps.sh --arm64    and the aarch64 cross-compiler, qemu-user and the arm64
#                                      libraries of the layers it tests (make test-arm64)
#
# Every `--NAME` option adds the group NAME_packages below; a new group is one more array.
# apt's output goes to a log file; the terminal shows one line per step, and the log's path when
# a step fails. When it cannot install (not root and no working sudo), it prints the apt-get line
# to run as root and exits with status 1.
set -euo pipefail

# Always installed.
core_packages=(
  build-essential cmake pkg-config                                 # compiler and build
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev  # window, pictures, text, sound
  libfontconfig-dev librapidxml-dev libstb-dev                     # fonts, XML, pictures
  libegl-dev libgles-dev                                           # GL ES 2 renderer, EGL
  libegl-mesa0 libgl1-mesa-dri                                     # EGL and GL ES on Mesa (headless)
  libgtest-dev libgmock-dev libbenchmark-dev                       # tests and benchmarks
  openjdk-17-jdk-headless                                          # JNI headers, the JVM test
  xvfb xauth                                                       # window tests without a display
  # Fonts for the game's texts: DejaVu for English, Nanum for Korean, Droid Sans Fallback for
  # Japanese (about 43 MB together; Noto Sans CJK alone is about 91 MB).
  fonts-dejavu-core fonts-nanum fonts-droid-fallback
)
# --assets: what tools/assets/generate.sh calls (python3, rsvg-convert, lame, ImageMagick's
# montage and convert, fc-list) and the fonts its pictures are drawn with.
assets_packages=(
  python3 librsvg2-bin lame imagemagick fontconfig
  fonts-noto-cjk fonts-dejavu-core
)

# --web: the web build's compiler (Emscripten runs its tools on node with Debian's acorn) and
# the browser its test plays in.
# chromium-sandbox lets Chromium sandbox itself where this user cannot make user namespaces (in a
# chroot or container).
web_packages=(emscripten node-acorn chromium chromium-sandbox python3)

# --deb: Debian's packaging tools for `make deb`, and the checks of the files it installs.
deb_packages=(debhelper dpkg-dev lintian desktop-file-utils appstream)

# --arm64: Debian's aarch64 cross-compiler, qemu-user to run its programs, and the one arm64
# library the cross-built layers link, GLESv2, installed beside the native one (multiarch: a
# package named NAME:arm64 makes arm64 a foreign architecture of dpkg first). GoogleTest is built
# from the sources of the core group's googletest; the headers are the native ones.
arm64_packages=(g++-aarch64-linux-gnu qemu-user libgles2:arm64)

# --fuzz: libFuzzer and its sanitizers come with clang's runtime libraries.
fuzz_packages=(clang libclang-rt-14-dev)

me="install-deps.sh"
usage() {
  local groups
  groups=$(compgen -A variable | sed -n 's/^\(.*\)_packages$/--\1/p' | grep -v '^--core$' | tr '\n' ' ')
  echo "usage: scripts/$me [--check] [${groups% }]" >&2
}

packages=("${core_packages[@]}")
check_only=0
for arg in "$@"; do
  case "$arg" in
    -h|--help) usage; exit 0 ;;
    --check) check_only=1 ;;
    --*)
      group="${arg#--}"
      if [[ ! "$group" =~ ^[a-z][a-z0-9_]*$ || "$group" == core ]] || ! declare -p "${group}_packages" >/dev/null 2>&1; then
        echo "$me: unknown option $arg" >&2; usage; exit 2
      fi
      declare -n extra="${group}_packages"
      packages+=("${extra[@]}")
      unset -n extra
      ;;
    *) echo "$me: unknown argument $arg" >&2; usage; exit 2 ;;
  esac
done

# A package is present when its instance of the wanted architecture (NAME:ARCH, else this
# machine's; or one for all) is installed: with arm64 added, dpkg-query lists both instances of a
# package installed for both.
native_arch=$(dpkg --print-architecture)
missing=()
for p in "${packages[@]}"; do
  [[ " ${missing[*]} " == *" $p "* ]] && continue
  arch="$native_arch"
  [[ "$p" == *:* ]] && arch="${p##*:}"
  status=$(dpkg-query -W -f='${Architecture} ${Status}\n' "$p" 2>/dev/null || true)
  grep -qxE "($arch|all) install ok installed" <<<"$status" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
[[ $check_only -eq 1 ]] && exit 1

# Packages of another architecture (NAME:ARCH) need that architecture known to dpkg.
new_archs=()
for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/^.*:\([a-z0-9]*\)$/\1/p' | sort -u); do
  [[ "$arch" == "$native_arch" ]] && continue
  dpkg --print-foreign-architectures | grep -qx "$arch" || new_archs+=("$arch")
done

install_line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
for arch in "${new_archs[@]}"; do install_line="dpkg --add-architecture $arch && $install_line"; done

# Root runs apt-get itself; anyone else needs sudo, without a password or with a terminal to ask
# for one. DEBIAN_FRONTEND is passed through sudo explicitly: sudo resets the environment.
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  reason=""
  if ! command -v sudo >/dev/null 2>&1; then
    reason="you are not root and sudo is not installed"
  elif sudo -n true 2>/dev/null; then
    as_root=(sudo)
  elif [[ -t 0 && -t 2 ]]; then
    echo "$me: sudo asks for your password to install ${#missing[@]} packages" >&2
    if sudo -v; then as_root=(sudo); else reason="sudo did not let $(id -un) in"; fi
  else
    reason="you are not root, and sudo needs a password but there is no terminal to ask for it"
  fi
  if [[ -n "$reason" ]]; then
    {
      echo "$me: cannot install ${#missing[@]} missing packages: $reason."
      echo "Run this as root, then try again:"
      echo "  $install_line"
    } >&2
    exit 1
  fi
fi
as_root+=(env DEBIAN_FRONTEND=noninteractive)

log=$(mktemp "${TMPDIR:-/tmp}/vorda-install-deps.XXXXXX.log")
fail() {
  echo "$me: $1 failed; apt's output is in $log" >&2
  grep -E '^(E|Err):' "$log" | tail -n 5 | sed 's/^/  /' >&2 || true
  exit 1
}

echo "$me: ${#missing[@]} packages to install: ${missing[*]}" >&2
for arch in "${new_archs[@]}"; do
  echo "$me: adding $arch as a foreign architecture of dpkg" >&2
  "${as_root[@]}" dpkg --add-architecture "$arch" >>"$log" 2>&1 || fail "dpkg --add-architecture $arch"
done
echo "$me: updating the package lists (apt-get update)" >&2
"${as_root[@]}" apt-get update >>"$log" 2>&1 || fail "apt-get update"
echo "$me: installing (apt-get install)" >&2
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}" >>"$log" 2>&1 || fail "apt-get install"
echo "$me: done" >&2
rm -f "$log"
