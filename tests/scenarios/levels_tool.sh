#!/usr/bin/env bash
# vorda-levels show / decode / encode on season files written by hand, plain and enciphered with the
# default key. The cipher is undone here with coreutils and shell arithmetic, and the packets are
# compared with the reference compressor's vectors, so nothing of the game's own codec is trusted.
set -uo pipefail

source "$(dirname "$0")/play_lib.bash"
TOOL=${VORDA_LEVELS_BIN:?VORDA_LEVELS_BIN is not set}
VECTORS=${VORDA_TEST_DATA_DIR:?VORDA_TEST_DATA_DIR is not set}/quicklz-vectors
unset VORDA_LEVEL_KEY  # the default key
KEY=(0x96 0xb6 0xaa 0xc6 0x2e 0xbc 0x0c 0x30 0x42 0x8c 0x81 0xb9 0x4b 0x34 0x34 0x7e)

cd "$WORK" || exit 1

check() {  # check STATUS NAME: the previous command's status was 0
    if [[ $1 -eq 0 ]]; then pass; else fail "$2"; fi
}

# Bytes on standard input XORed with the key, cycling.
xor_key() {
    local i=0 out="" b
    while read -r b; do
        [[ -z $b ]] && continue
        printf -v out '%s\\x%02x' "$out" $((b ^ KEY[i % 16]))
        i=$((i + 1))
    done < <(od -An -v -tu1 -w1)
    printf "$out"
}
encipher_file() { base64 -w0 "$1" | xor_key | base64 -w0; }  # packet file -> cipher text
decipher_text() { printf '%s' "$1" | base64 -d | xor_key | base64 -d; }  # cipher text -> packet bytes
# The text content of <level-N> in a one-level-a-line enciphered season.
cipher_of_level() { sed -n "s|^  <level-$2[^>]*>\(.*\)</level-$2>\$|\1|p" "$1"; }

# ---- A plain season written by hand: every reader rule at once ----
cat > plain.xml <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<season version="3" level_cnt="4" encription=" false " name=" Hand &amp; made " author=" Lee &lt;3 " comments="say &quot;hi&quot;">
  <level-1 author="not read">
    <dots>
      <note idx="9" type="1" pos="9"/>
      <dot idx=" 2x" type="+1" pos="14"/>
      <spot idx="5" type="3" pos="200"/>
      <dot idx="7" type="0" pos="16"/>
    </dots>
    <lines>
      <line type="0" dot1="2" dot2="7" status="0"/>
      <line type="1" dot1="7" dot2="2" status="1"/>
      <line type="3" dot1="5" dot2="7" status="2"/>
    </lines>
    <solution idxlist="2,-1,x,7"/>
  </level-1>
  <level-2>
    <dots><dot idx="0" type="0" pos="1"/></dots>
  </level-2>
  <level-3>
    <lines/>
  </level-3>
</season>
EOF
cat > plain.expected <<'EOF'
{"season":{"version":3,"level_cnt":4,"encription":false,"name":"Hand & made","author":"Lee <3","comments":"say \"hi\""}}
{"level":1,"author":" Lee <3 ","dots":[[2,1,14],[7,0,16],[5,3,200]],"lines":[[0,2,7,0],[3,5,7,2]],"solution":[2,0,7]}
{"level":2,"author":" Lee <3 ","dots":[[0,0,1]],"lines":[],"solution":[]}
{"level":3,"author":" Lee <3 ","dots":[],"lines":[],"solution":[],"loaded":false}
EOF
# (level_cnt claims 4, but the season holds three levels: those are shown.)
"$TOOL" show plain.xml > plain.out
check $? "show plain.xml exits 0"
expect_same "show of the hand-written plain season" plain.expected plain.out

"$TOOL" show plain.xml --level 2 > level2.out
check $? "show --level 2"
sed -n '1p;3p' plain.expected > level2.expected
expect_same "show --level 2 prints the header and level 2" level2.expected level2.out

# ---- Version 1: no levels, whatever the file holds ----
sed 's/version="3"/version="1"/' plain.xml > version1.xml
"$TOOL" show version1.xml > version1.out
check $? "show version1.xml"
echo '{"season":{"version":1,"level_cnt":4,"encription":false,"name":"Hand & made","author":"Lee <3","comments":"say \"hi\""}}' > version1.expected
expect_same "a version 1 season shows no level" version1.expected version1.out

# ---- Enciphered seasons written by hand from the reference packets ----
Q1=$(encipher_file "$VECTORS/level_q1.qlz")
SMALL=$(encipher_file "$VECTORS/level_small.qlz")
for encription in '' ' encription="  true "'; do
    {
        echo '<?xml version="1.0" encoding="utf-8"?>'
        echo "<season version=\"2\" level_cnt=\"2\"$encription name=\"e\" author=\"\" comments=\"\">"
        echo
        echo "  <level-1>$Q1</level-1>"
        echo "  <level-2>$SMALL</level-2>"
        echo
        echo '</season>'
    } > enciphered.xml
    cat > enciphered.expected <<'EOF'
{"season":{"version":2,"level_cnt":2,"encription":true,"name":"e","author":"","comments":""}}
{"level":1,"author":"","dots":[[0,0,58],[1,0,158],[2,0,166]],"lines":[[0,0,1,0],[0,0,2,0],[0,1,2,0]],"solution":[0,1,2,0]}
{"level":2,"author":"","dots":[[0,0,14],[1,3,21],[2,3,23],[3,0,92],[4,0,217],[5,2,220]],"lines":[[0,2,4,1],[2,0,4,1],[2,3,4,2],[3,5,4,0],[3,2,0,0],[0,5,1,0],[0,1,4,0],[1,3,5,0]],"solution":[1,4,4,2,4,5,4,1,3]}
EOF
    "$TOOL" show enciphered.xml > enciphered.out
    check $? "show enciphered.xml ($encription)"
    expect_same "show of the hand-enciphered season (encription '$encription')" enciphered.expected enciphered.out
done

# Capitals mean plain: the cipher text is then no level content at all.
sed 's/encription="  true "/encription="TRUE"/' enciphered.xml > capitals.xml
"$TOOL" show capitals.xml --level 1 > capitals.out
check $? "show capitals.xml"
grep -q '"level":1,"author":"","dots":\[\],"lines":\[\],"solution":\[\],"loaded":false' capitals.out
check $? "encription=\"TRUE\" reads the level as plain, which has no dots"

# ---- encode: the bodies decipher to the reference packets ----
cat > bodies.xml <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<season version="2" level_cnt="2" encription="false" name="" author="" comments="">
  <level-1>
    <dots><dot idx="0" type="0" pos="58"/><dot idx="1" type="0" pos="158"/><dot idx="2" type="0" pos="166"/></dots>
    <lines><line type="0" dot1="0" dot2="1" status="0"/><line type="0" dot1="0" dot2="2" status="0"/><line type="0" dot1="1" dot2="2" status="0"/></lines>
    <solution idxlist="0,1,2,0"/>
  </level-1>
  <level-2>
    <dots>
      <dot idx="0" type="0" pos="14"/><dot idx="1" type="3" pos="21"/><dot idx="2" type="3" pos="23"/>
      <dot idx="3" type="0" pos="92"/><dot idx="4" type="0" pos="217"/><dot idx="5" type="2" pos="220"/>
    </dots>
    <lines>
      <line type="0" dot1="2" dot2="4" status="1"/><line type="2" dot1="0" dot2="4" status="1"/>
      <line type="2" dot1="3" dot2="4" status="2"/><line type="3" dot1="5" dot2="4" status="0"/>
      <line type="3" dot1="2" dot2="0" status="0"/><line type="0" dot1="5" dot2="1" status="0"/>
      <line type="0" dot1="1" dot2="4" status="0"/><line type="1" dot1="3" dot2="5" status="0"/>
    </lines>
    <solution idxlist="1,4,4,2,4,5,4,1,3"/>
  </level-2>
</season>
EOF
"$TOOL" encode bodies.xml encoded.xml > encode.out
check $? "encode bodies.xml"
[[ ! -s encode.out ]]
check $? "encode prints nothing on standard output"
grep -q 'encription="true"' encoded.xml
check $? "the encoded season says encription=\"true\""
decipher_text "$(cipher_of_level encoded.xml 1)" > level1.qlz
expect_same "level 1 deciphers to the reference packet" "$VECTORS/level_q1.qlz" level1.qlz
decipher_text "$(cipher_of_level encoded.xml 2)" > level2.qlz
expect_same "level 2 deciphers to the reference packet" "$VECTORS/level_small.qlz" level2.qlz
{
    echo '<?xml version="1.0" encoding="utf-8"?>'
    echo '<season version="2" level_cnt="2" encription="true" name="" author="" comments="">'
    echo
    echo "  <level-1>$Q1</level-1>"
    echo "  <level-2>$SMALL</level-2>"
    echo
    echo '</season>'
} > encoded.expected
expect_same "the encoded season, byte for byte" encoded.expected encoded.xml

# ---- decode: the plain form, and both round trips ----
"$TOOL" decode encoded.xml decoded.xml > decode.out
check $? "decode encoded.xml"
[[ ! -s decode.out ]]
check $? "decode prints nothing on standard output"
cat > decoded.expected <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<season version="2" level_cnt="2" encription="false" name="" author="" comments="">

  <level-1>
    <dots>
      <dot idx="0" type="0" pos="58"/>
      <dot idx="1" type="0" pos="158"/>
      <dot idx="2" type="0" pos="166"/>
    </dots>

    <lines>
      <line type="0" dot1="0" dot2="1" status="0"/>
      <line type="0" dot1="0" dot2="2" status="0"/>
      <line type="0" dot1="1" dot2="2" status="0"/>
    </lines>

    <solution idxlist="0,1,2,0"/>
  </level-1>

  <level-2>
    <dots>
      <dot idx="0" type="0" pos="14"/>
      <dot idx="1" type="3" pos="21"/>
      <dot idx="2" type="3" pos="23"/>
      <dot idx="3" type="0" pos="92"/>
      <dot idx="4" type="0" pos="217"/>
      <dot idx="5" type="2" pos="220"/>
    </dots>

    <lines>
      <line type="0" dot1="2" dot2="4" status="1"/>
      <line type="2" dot1="0" dot2="4" status="1"/>
      <line type="2" dot1="3" dot2="4" status="2"/>
      <line type="3" dot1="5" dot2="4" status="0"/>
      <line type="3" dot1="2" dot2="0" status="0"/>
      <line type="0" dot1="5" dot2="1" status="0"/>
      <line type="0" dot1="1" dot2="4" status="0"/>
      <line type="1" dot1="3" dot2="5" status="0"/>
    </lines>

    <solution idxlist="1,4,4,2,4,5,4,1,3"/>
  </level-2>


</season>
EOF
expect_same "decode gives the plain form" decoded.expected decoded.xml
"$TOOL" encode decoded.xml reencoded.xml
check $? "encode decoded.xml"
expect_same "encode after decode gives the enciphered season back" encoded.xml reencoded.xml
"$TOOL" decode reencoded.xml redecoded.xml
check $? "decode reencoded.xml"
expect_same "decode after encode gives the plain season back" decoded.xml redecoded.xml
"$TOOL" show encoded.xml | tail -n +2 > from_encoded.out
"$TOOL" show decoded.xml | tail -n +2 > from_decoded.out
expect_same "both forms show the same levels" from_encoded.out from_decoded.out
cp decoded.xml inplace.xml
"$TOOL" encode inplace.xml inplace.xml
check $? "encode in place"
expect_same "encode in place" encoded.xml inplace.xml

# ---- Errors: a message on standard error, a non-zero status, nothing on standard output ----
printf '<season version="2" level_cnt="1"><level-1>' > malformed.xml
mkdir -p blocked
: > blocked/file
run_failing() {  # run_failing NAME ARGS...: must fail cleanly
    local name=$1
    shift
    "$TOOL" "$@" > fail.out 2> fail.err
    local status=$?
    [[ $status -ne 0 && ! -s fail.out && -s fail.err ]]
    check $? "$name (status $status)"
}
run_failing "show of a missing file" show missing.xml
run_failing "show of a malformed file" show malformed.xml
# A season nested 100,000 elements deep is refused as malformed, before the parser could recurse.
{
    printf '<season version="2" level_cnt="1"><level-1><dots>'
    head -c 100000 /dev/zero | tr '\0' 'a' | sed 's/a/<a>/g'
    head -c 100000 /dev/zero | tr '\0' 'a' | sed 's|a|</a>|g'
    printf '</dots></level-1></season>\n'
} > deep.xml
"$TOOL" show deep.xml > fail.out 2> fail.err
deep_status=$?
[[ $deep_status -ne 0 && ! -s fail.out ]] && grep -q 'nested deeper than' fail.err
check $? "show of a deeply nested season says so (status $deep_status: $(head -c 200 fail.err))"
# A season that claims two million levels and holds three shows three.
{
    printf '<season version="2" level_cnt="2000000" encription="false">\n'
    for n in 1 2 3; do printf '<level-%d><dots><dot idx="0" type="0" pos="%d"/></dots></level-%d>\n' $n $n $n; done
    printf '</season>\n'
} > claims.xml
[[ $("$TOOL" show claims.xml | wc -l) -eq 4 ]]
check $? "show of a season claiming 2000000 levels lists the three it holds"
run_failing "show of a level beyond the count" show plain.xml --level 5
run_failing "show of level 0" show plain.xml --level 0
run_failing "show of a version 1 level" show version1.xml --level 1
run_failing "show with a bad level number" show plain.xml --level two
run_failing "show without a file" show
run_failing "decode of a missing file" decode missing.xml out.xml
run_failing "encode of a malformed file" encode malformed.xml out.xml
run_failing "encode into a directory that cannot exist" encode plain.xml blocked/file/out.xml
run_failing "decode without OUT" decode plain.xml
run_failing "an unknown command" unpack plain.xml
run_failing "no command"
[[ ! -e out.xml ]]
check $? "failed rewrites leave no output file"
[[ $(ls -A blocked) == file ]]
check $? "no temporary file is left behind"

echo "levels_tool: $passes passed, $failures failed"
[[ $failures -eq 0 ]]
