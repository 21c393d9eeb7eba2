#!/usr/bin/env bash
# Regenerates every asset of the game from its sources and the contact sheet:
#   assets/src/pictures.toml + assets/src/icons/*.svg -> assets/res/*.png   (rsvg-convert)
#   assets/src/sounds.toml                            -> assets/res/*.wav, *.mp3 (lame)
#   assets/src/pictures.toml (its palette)            -> assets/icons/ (the application icon)
#   assets/manifest.txt + assets/res/*.png            -> docs/assets.png     (ImageMagick)
# The string tables (assets/res/*strings.xml) are edited by hand and only checked here: a warning
# names a text that would overflow its dialog, toast or guide.
# Needs python3 (3.11 or later, for tomllib), rsvg-convert, lame, ImageMagick and the Noto Sans CJK and DejaVu fonts
# (scripts/install-deps.sh --assets installs them).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
here="$root/tools/assets"
start=$(date +%s%N)

for tool in python3 rsvg-convert lame montage convert fc-match; do
  command -v "$tool" >/dev/null || { echo "generate.sh: $tool is missing (run scripts/install-deps.sh --assets)" >&2; exit 1; }
done
for family in "Noto Sans CJK JP" "Noto Sans CJK KR" "DejaVu Sans"; do
  fc-list "$family" | grep -q . || { echo "generate.sh: font $family is missing" >&2; exit 1; }
done

python3 "$here/draw_pictures.py" --source "$root/assets/src" --output "$root/assets/res" --jobs "${JOBS:-6}"
python3 "$here/synth.py" --source "$root/assets/src" --output "$root/assets/res"
python3 "$here/draw_app_icon.py" --source "$root/assets/src" --output "$root/assets/icons"
python3 "$here/check_text_fit.py" --res "$root/assets/res"
mkdir -p "$root/docs"
python3 "$here/contact_sheet.py" --manifest "$root/assets/manifest.txt" --res "$root/assets/res" \
  --output "$root/docs/assets.png"

elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
printf 'assets regenerated in %d.%01d s\n' $((elapsed_ms / 1000)) $((elapsed_ms % 1000 / 100))
