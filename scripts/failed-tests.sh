#!/bin/sh
# For make test's closing lines: ", tests that failed: NAME NAME ..." when BUILD_DIR's last ctest
# run had failures (ctest lists them in LastTestsFailed.log as NUMBER:NAME), else nothing.
#
#   scripts/failed-tests.sh BUILD_DIR
list=${1:?usage: scripts/failed-tests.sh BUILD_DIR}/Testing/Temporary/LastTestsFailed.log
[ -s "$list" ] || exit 0
printf ', tests that failed: %s' "$(cut -d: -f2- "$list" | tr '\n' ' ' | sed 's/ $//')"
