#!/usr/bin/env bash
# Starts the game in a window, or explains what to do on a machine without a display.
set -euo pipefail
bin="$1"; shift || true
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "Run it under a display server, for example: xvfb-run -s '-screen 0 480x800x24' $bin" >&2
  echo "or without a window: $bin --headless --script FILE (see README)." >&2
  exit 1
fi
exec "$bin" "$@"
