# The scenarios' shared helpers (sourced, not run). Every scenario: a scratch directory $WORK
# removed at exit, failed checks counted by `fail` (or ending the run at once by `die`), passed
# ones by `pass`, and checks on files and texts. The play-scene scenarios also use a temporary
# asset root that holds the shipped pictures and string tables next to season files written here,
# headless runs of the game with their output kept per run, and checks on the JSON lines they print.
#
# Cells are numbered as in the game: cell = row * 13 + column, row 0 at the top; `at CELL` prints
# its design point "X Y".

# The game is only there in a build with the desktop; the scenarios of the level tool alone run
# without it, and `run` says so when it is missing.
BIN=${VORDA_BIN:-}
SOURCE_DIR=${VORDA_SOURCE_DIR:?VORDA_SOURCE_DIR is not set}
# With KEEP_WORK set the scratch directory stays, to look at what a failed run left.
WORK=$(mktemp -d)
trap '[[ -n "${KEEP_WORK:-}" ]] || rm -rf "$WORK"' EXIT
ASSETS=$WORK/assets
DATA=$WORK/data
mkdir -p "$ASSETS/res" "$DATA"
for f in "$SOURCE_DIR"/assets/res/*; do ln -s "$f" "$ASSETS/res/"; done

failures=0
checks=0
passes=0

# need_game: the scenario runs the game, and ends here when there is none to run.
need_game() { [[ -n $BIN ]] || die "VORDA_BIN is not set"; }

# fail MESSAGE: a failed check; the run goes on, and its end reports the count.
fail() {
    failures=$((failures + 1))
    echo "FAIL: $*" >&2
}
# die MESSAGE: a failed check after which the rest cannot run: the scenario ends here.
die() {
    echo "FAIL: $*" >&2
    exit 1
}
pass() { passes=$((passes + 1)); }
# show FILE: the file's lines, marked, on standard error (what a failed check saw).
show() { sed 's/^/  | /' "$1" >&2; }
# fail_showing FILE MESSAGE: a failed check, and the file that tells why.
fail_showing() {
    fail "$2"
    show "$1"
}

# has MESSAGE FILE REGEX / hasnt MESSAGE FILE REGEX: whether a line of FILE matches.
has() { if grep -Eq -- "$3" "$2"; then pass; else fail "$1"; echo "  no line matches: $3" >&2; fi; }
hasnt() { if grep -Eq -- "$3" "$2"; then fail "$1"; else pass; fi; }

# expect_same MESSAGE EXPECTED_FILE ACTUAL_FILE: the two files hold the same bytes.
expect_same() {
    if cmp -s "$2" "$3"; then
        pass
    else
        fail "$1"
        diff "$2" "$3" >&2 | head -20
    fi
}

# is_png FILE: the file starts with the PNG signature. png_size FILE: its "WIDTHxHEIGHT".
is_png() { [[ -s $1 && "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]]; }
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

at() {
    local cell=$1
    echo "$((30 + 35 * (cell % 13))) $((685 - 35 * (cell / 13)))"
}

# level DOTS LINES SOLUTION: one plain level text. DOTS "idx:type:pos ...", LINES
# "type:dot1:dot2:status ...", SOLUTION "0,1,2".
level() {
    local n=$1 dots=$2 lines=$3 solution=$4 d l
    echo "  <level-$n>"
    echo "    <dots>"
    for d in $dots; do
        IFS=: read -r idx type pos <<<"$d"
        echo "      <dot idx=\"$idx\" type=\"$type\" pos=\"$pos\"/>"
    done
    echo "    </dots>"
    echo ""
    echo "    <lines>"
    for l in $lines; do
        IFS=: read -r type d1 d2 status <<<"$l"
        echo "      <line type=\"$type\" dot1=\"$d1\" dot2=\"$d2\" status=\"$status\"/>"
    done
    echo "    </lines>"
    echo ""
    echo "    <solution idxlist=\"$solution\"/>"
    echo "  </level-$n>"
    echo ""
}

# season FILE COUNT: the season around the level texts read from standard input.
season() {
    local file=$1 count=$2
    # The asset root links to the shipped files: drop a link first so it is never written through.
    rm -f "$file"
    {
        echo '<?xml version="1.0" encoding="utf-8"?>'
        echo "<season version=\"2\" level_cnt=\"$count\" encription=\"false\" name=\"\" author=\"\" comments=\"\">"
        echo ""
        cat
        echo ""
        echo "</season>"
    } >"$file"
}
builtin_season() { season "$ASSETS/res/[level]rseason_$1.xml" "$2"; }
custom_season() { season "$DATA/cseason_$1.xml" "$2"; }

# run NAME [options...]: the game headless with the script on standard input; the output goes to
# $WORK/NAME.out. The run must end with status 0, print nothing on standard error and refuse no
# script line.
run() {
    local name=$1
    shift
    need_game
    "$BIN" --headless --assets "$ASSETS" --data-dir "$DATA" --script - "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
    local status=$?
    if [[ $status -ne 0 || -s $WORK/$name.err ]] || grep -q '"error"' "$WORK/$name.out"; then
        fail "$name (status $status)"
        head -20 "$WORK/$name.err" >&2
        grep '"error"' "$WORK/$name.out" >&2
    fi
}

# dump_of NAME K: the node lines of the K-th dump of a run (from 1).
dump_of() {
    awk -v k="$2" '/"node":\{"depth":0,/ { n++ } /"node":/ && n == k { print }' "$WORK/$1.out"
}
# settings_of NAME K: the K-th settings line of a run.
settings_of() {
    grep '"settings"' "$WORK/$1.out" | sed -n "${2}p"
}
host_calls_of() { grep -o '"host":"[^"]*"' "$WORK/$1.out" | sed 's/"host":"//; s/"$//'; }

# expect TEXT PATTERN MESSAGE / expect_not TEXT PATTERN MESSAGE: a fixed-string search.
expect() {
    checks=$((checks + 1))
    grep -qF -- "$2" <<<"$1" || fail "$3 (no $2)"
}
expect_not() {
    checks=$((checks + 1))
    if grep -qF -- "$2" <<<"$1"; then fail "$3 (found $2)"; fi
}
# expect_count TEXT PATTERN N MESSAGE
expect_count() {
    checks=$((checks + 1))
    local n
    n=$(grep -cF -- "$2" <<<"$1")
    [[ $n -eq $3 ]] || fail "$4 ($n times $2, not $3)"
}
# node_with TEXT PATTERN...: the node lines that hold every pattern.
node_with() {
    local lines=$1
    shift
    for p in "$@"; do lines=$(grep -F -- "$p" <<<"$lines"); done
    echo "$lines"
}

# screenshots DOCS_DIR NAME...: each $WORK/NAME.png must be a 480 x 800 PNG; with DOCS_DIR set,
# it is copied there as well.
screenshots() {
    local docs=$1 picture file size
    shift
    for picture in "$@"; do
        file=$WORK/$picture.png
        checks=$((checks + 1))
        if ! is_png "$file"; then
            fail "$picture is not a PNG"
            continue
        fi
        size=$(png_size "$file")
        checks=$((checks + 1))
        [[ $size == 480x800 ]] || fail "$picture is $size, not 480x800"
        if [[ -n $docs ]]; then cp "$file" "$docs/"; fi
    done
}

finish() {
    echo "$SCENARIO: $checks checks, $failures of them failed"
    [[ $failures -eq 0 ]]
}

# fnv1a TEXT: the settings file's checksum of TEXT (FNV-1a, 32 bits, 8 hex digits).
fnv1a() {
    local text=$1 hash=2166136261 i byte
    for ((i = 0; i < ${#text}; i++)); do
        printf -v byte '%d' "'${text:i:1}"
        hash=$(((hash ^ byte) * 16777619 & 0xFFFFFFFF))
    done
    printf '%08x' "$hash"
}
# progress_settings SEASON_CLEARED LEVEL_CLEARED: a settings file in $DATA holding that progress.
progress_settings() {
    local body
    body=$(printf 'vorda-kv 1\nint gLevelCleared %d\nint gSeasonCleared %d\n_' "$2" "$1")
    body=${body%_}
    printf '%send 2 %s\n' "$body" "$(fnv1a "$body")" >"$DATA/settings.kv"
}
# solution_stroke SEASON_FILE LEVEL: script lines that draw the level's stored solution with one
# finger (the level tool's `show` gives the dots and the solution; $LEVELS_BIN is the tool).
solution_stroke() {
    "$LEVELS_BIN" show "$1" --level "$2" | python3 -c '
import json, sys
for line in sys.stdin:
    record = json.loads(line)
    if "solution" not in record:
        continue
    pos = {dot[0]: dot[2] for dot in record["dots"]}
    points = ["%d %d" % (30 + 35 * (pos[i] % 13), 685 - 35 * (pos[i] // 13)) for i in record["solution"]]
    print("down " + points[0])
    for p in points[1:]:
        print("move " + p)
    print("up " + points[-1])
'
}
