#!/usr/bin/env bash
# The headers in third_party/ are the Debian packages' files, unchanged: compared byte for byte
# with the installed ones. Skipped (status 77) when neither package is installed.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
pairs=(
    "rapidxml/rapidxml/rapidxml.hpp /usr/include/rapidxml/rapidxml.hpp"
    "rapidxml/copyright /usr/share/doc/librapidxml-dev/copyright"
    "stb/stb_image.h /usr/include/stb/stb_image.h"
    "stb/stb_image_write.h /usr/include/stb/stb_image_write.h"
    "stb/stb_truetype.h /usr/include/stb/stb_truetype.h"
    "stb/copyright /usr/share/doc/libstb-dev/copyright"
)
compared=0
differing=0
for pair in "${pairs[@]}"; do
    read -r ours theirs <<<"$pair"
    [[ -f $theirs ]] || { echo "not installed: $theirs"; continue; }
    compared=$((compared + 1))
    if ! cmp -s "$here/$ours" "$theirs"; then
        echo "FAIL: third_party/$ours differs from $theirs"
        differing=$((differing + 1))
    fi
done
echo "$compared files compared with the installed packages, $differing differ"
[[ $compared -gt 0 ]] || exit 77
[[ $differing -eq 0 ]]
