#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build: first every regression input once (the deeply nested
# season and level body, built here, and the level-count claims among the seeds), then each target
# for SECONDS, all at once, each from its seed corpus under tests/fuzz/corpus (new inputs go to the
# build's own corpus). Exits non-zero when a target finds anything.
#   run-fuzzers.sh BUILD_DIR SECONDS TARGET...
set -uo pipefail
build=$1
seconds=$2
shift 2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
seeds=$source_dir/tests/fuzz/corpus
work=$build/fuzz-runs
mkdir -p "$work/regressions/season" "$work/regressions/level_body"

nest() {  # nest DEPTH: DEPTH opening and DEPTH closing tags
    head -c "$1" /dev/zero | tr '\0' 'a' | sed 's/a/<a>/g'
    head -c "$1" /dev/zero | tr '\0' 'a' | sed 's|a|</a>|g'
}
{ printf '<season version="2" level_cnt="1"><level-1><dots>'; nest 100000; printf '</dots></level-1></season>\n'; } \
    > "$work/regressions/season/nested-100000.xml"
{ printf '<dots>'; nest 300000; printf '</dots><lines/><solution idxlist=""/>  '; } \
    > "$work/regressions/level_body/nested-300000.xml"

seed_dir() {
    case $1 in
        uncompress) echo "$source_dir/tests/data/quicklz-vectors" ;;
        *) echo "$seeds/$1" ;;
    esac
}

status=0
for target in "$@"; do
    bin=$build/tests/fuzz/${target}_fuzz
    [[ -x $bin ]] || { echo "fuzz: $bin is not built" >&2; exit 2; }
    # The regression inputs one by one, then every seed once.
    regressions=()
    [[ -d $work/regressions/$target ]] && regressions+=("$work/regressions/$target"/*)
    if ! { [[ ${#regressions[@]} -eq 0 ]] || "$bin" "${regressions[@]}"; } > "$work/$target.regressions.log" 2>&1 ||
        ! "$bin" -runs=0 "$(seed_dir "$target")" >> "$work/$target.regressions.log" 2>&1; then
        echo "fuzz: $target fails on a regression or seed input, see $work/$target.regressions.log" >&2
        status=1
    fi
done
[[ $status -eq 0 ]] || exit $status

pids=()
for target in "$@"; do
    mkdir -p "$work/corpus/$target" "$work/artifacts/$target"
    "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/$target/" \
        "$work/corpus/$target" "$(seed_dir "$target")" > "$work/$target.log" 2>&1 &
    pids+=($!)
done
for i in "${!pids[@]}"; do
    target=${@:$((i + 1)):1}
    if wait "${pids[$i]}"; then result=ok; else result=FOUND; status=1; fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
    echo "fuzz: $target: $result, ${runs:-?} inputs in ${seconds} s, corpus $(ls "$work/corpus/$target" | wc -l) files (log $work/$target.log)"
done
exit $status
