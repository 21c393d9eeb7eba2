#!/usr/bin/env bash
# vorda-levels import: the text sharing produces (here the enciphered level elements of the
# shipped season 1, one a line, which is what a share holds) appended to a season file; texts
# without levels, damaged texts and unreadable levels are refused and change nothing.
set -uo pipefail

source "$(dirname "$0")/play_lib.bash"
TOOL=${VORDA_LEVELS_BIN:?VORDA_LEVELS_BIN is not set}
SRC=$SOURCE_DIR
unset VORDA_LEVEL_KEY
cd "$WORK" || exit 1

# The level as `show` prints it, without its number and author (a level takes its season's).
shape() { "$TOOL" show "$1" --level "$2" | sed -n 's/^{"level":[0-9]*,"author":"[^"]*",//p'; }

cat > mine.xml <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<season version="2" level_cnt="1" encription="false" name="Mine" author="Kim" comments="">

  <level-1>
    <dots>
      <dot idx="0" type="0" pos="14"/>
      <dot idx="1" type="0" pos="16"/>
    </dots>

    <lines>
      <line type="0" dot1="0" dot2="1" status="0"/>
    </lines>

    <solution idxlist="0,1"/>
  </level-1>


</season>
EOF
grep -E '^  <level-(1|2)>' "$SRC/assets/res/[level]rseason_1.xml" > share.txt
[[ $(wc -l < share.txt) -eq 2 ]] || fail "the share text holds two levels"

"$TOOL" import share.txt mine.xml > out.txt 2> err.txt || fail "import of a share: $(cat err.txt)"
grep -qx '{"imported":2,"first":2}' out.txt || fail "import reports two levels from level 2 on: $(cat out.txt)"
"$TOOL" show mine.xml | head -1 | grep -q '"level_cnt":3' || fail "the season holds three levels"
"$TOOL" show mine.xml | head -1 | grep -q '"name":"Mine"' || fail "the season keeps its name"
grep -q '<dots>' mine.xml || fail "a plain season stays plain"
for n in 1 2; do
    level=$(shape "$SRC/assets/res/[level]rseason_1.xml" $n)
    [[ -n $level && "$(shape mine.xml $((n + 1)))" == "$level" ]] ||
        fail "imported level $((n + 1)) is shipped level $n"
done

# A new season file is created, enciphered.
"$TOOL" import share.txt new.xml > /dev/null 2>&1 || fail "import into a new season"
[[ $("$TOOL" show new.xml | wc -l) -eq 3 ]] || fail "the new season holds the two levels"
grep -q 'encription="true"' new.xml || fail "a new season is enciphered"

cp mine.xml before.xml
printf 'hello, no levels here\n' > words.txt
head -c 200 share.txt > cut.txt
sed '2s/^\(  <level-2>.\{10\}\).\{8\}/\1/' share.txt > altered.txt
printf '' > empty.txt
for bad in words cut altered empty missing; do
    if "$TOOL" import "$bad.txt" mine.xml > out.txt 2> err.txt; then
        fail "import of $bad text is refused"
    fi
    [[ -s err.txt && ! -s out.txt ]] || fail "import of $bad text says why on standard error only"
    cmp -s before.xml mine.xml || fail "import of $bad text leaves the season as it was"
done
grep -q 'level 2 of the text cannot be read' <("$TOOL" import altered.txt mine.xml 2>&1) ||
    fail "an altered level is named"
grep -q 'holds no level' <("$TOOL" import words.txt mine.xml 2>&1) || fail "a text without levels says so"
"$TOOL" import share.txt > /dev/null 2>&1 && fail "import without a season file is a usage error"

# The level limit: an import of 1,500 levels into a new season takes 999 and says so; the full
# season takes no more; a file of 1,000 levels is listed whole by show and check, and is never
# rewritten by an import or an encode.
python3 - <<'PY'
level = ('  <level-{n}><dots><dot idx="0" type="0" pos="{p}"/><dot idx="1" type="0" pos="130"/></dots>'
         '<lines><line type="0" dot1="0" dot2="1" status="0"/></lines><solution idxlist="0,1"/></level-{n}>\n')
# 1,500 different figures (an import leaves out a level the season already holds): three dots,
# the middle one moving, the two lines taking each kind and direction in turn.
kinds = [(0, 0), (0, 1), (1, 0), (1, 1), (3, 1), (3, 2)]
def distinct(n, k):
    (t1, s1), (t2, s2) = kinds[(k // 200) % 6], kinds[(k // 1200) % 6]
    return ('  <level-{n}><dots><dot idx="0" type="0" pos="0"/><dot idx="1" type="0" pos="{p}"/>'
            '<dot idx="2" type="0" pos="220"/></dots><lines><line type="{t1}" dot1="0" dot2="1" status="{s1}"/>'
            '<line type="{t2}" dot1="1" dot2="2" status="{s2}"/></lines><solution idxlist="0,1,2"/></level-{n}>\n'
            ).format(n=n, p=1 + k % 200, t1=t1, s1=s1, t2=t2, s2=s2)
open('many.txt', 'w').write(''.join(distinct(n, n - 1) for n in range(1, 1501)))
open('big.xml', 'w').write('<?xml version="1.0" encoding="utf-8"?>\n<season version="2" level_cnt="1000" encription="false">\n'
                           + ''.join(level.format(n=n, p=14 + n % 100) for n in range(1, 1001)) + '</season>\n')
PY
"$TOOL" import many.txt limit.xml > out.txt 2> err.txt || fail "an import beyond the limit takes what fits"
grep -qx '{"imported":999,"first":1}' out.txt || fail "1,500 imported: 999 taken: $(cat out.txt)"
grep -q 'season is full at 999 levels, so 501 of the 1500 were not imported' err.txt ||
    fail "the import says how many were left out: $(cat err.txt)"
[[ $("$TOOL" show limit.xml | wc -l) -eq 1000 ]] || fail "the season shows 999 levels after its header"
"$TOOL" import share.txt limit.xml > /dev/null 2> err.txt && fail "a full season takes no more"
grep -q 'already holds 999 levels' err.txt || fail "a full season says so: $(cat err.txt)"
cp big.xml big.before
[[ $("$TOOL" show big.xml | wc -l) -eq 1001 ]] || fail "show lists all 1,000 levels of the file"
"$TOOL" check big.xml | grep -qx '{"checked":1000,"failed":0}' || fail "check checks all 1,000 levels"
"$TOOL" import share.txt big.xml > /dev/null 2> err.txt && fail "an import into a file beyond the limit is refused"
grep -q 'more than 999 levels' err.txt || fail "the refused import says why: $(cat err.txt)"
"$TOOL" encode big.xml big.xml 2> err.txt && fail "an encode in place of a file beyond the limit is refused"
cmp -s big.before big.xml || fail "the file beyond the limit is kept as it was"

echo "levels_import: $failures failed"
[[ $failures -eq 0 ]]
