#!/usr/bin/env bash
# Builds the web version into DIR (default build-web) with Debian's Emscripten: index.html,
# vorda.js, vorda.wasm and vorda.data, ready for any static web server. Nothing is downloaded:
# no Emscripten ports are used, and the system libraries come prebuilt in Debian's package
# (its cache under /usr/share/emscripten is frozen, so the build only reads it).
# Without Emscripten (scripts/install-deps.sh --web brings it) it says so and builds nothing.
set -euo pipefail
dir=${1:-build-web}
jobs=${2:-$(nproc)}
cd "$(dirname "$0")/.."
if ! command -v emcmake >/dev/null || ! command -v em++ >/dev/null; then
  echo "build-web: Emscripten is not installed (scripts/install-deps.sh --web); no web build" >&2
  exit 0
fi
# Debian's Emscripten runs its tools on node, which finds Debian's node packages only here when
# node itself does not come from Debian.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# emcmake announces the cmake line it runs ("configure: cmake ..."); only cmake's own warnings and
# errors are shown.
emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release 2>&1 >/dev/null | { grep -v '^configure: ' || true; } >&2
cmake --build "$dir" -j "$jobs"
