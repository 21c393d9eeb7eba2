#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing vorda need, skipping those
# already present. Uses sudo when not run as root. Pass --assets to add the asset generator's tools,
# --web to add the web build's compiler (Emscripten) and the browser its test plays in (Chromium).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev librapidxml-dev libstb-dev libegl-dev libgles-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-droid-fallback
  openjdk-17-jdk-headless
  xvfb xauth
)
for option in "$@"; do
  case $option in
    --assets) packages+=(librsvg2-bin lame sox python3 fonts-noto-cjk imagemagick) ;;
    --web) packages+=(emscripten node-acorn chromium python3) ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "installing: ${missing[*]}" >&2
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
