#!/usr/bin/env bash
# The monkey with a fixed seed: random touches over every scene, in the sanitizer build (in the
# other build it runs a short while only). `make monkey EVENTS=N SEED=S` runs longer ones.
set -uo pipefail
events=2000
ldd "$VORDA_BIN" | grep libasan > /dev/null || events=600
exec bash "$VORDA_SOURCE_DIR/tests/monkey/monkey.sh" "$VORDA_BIN" "$VORDA_LEVELS_BIN" "$events" 20261224
