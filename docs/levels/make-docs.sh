#!/usr/bin/env bash
# Redraws the pictures of docs/levels from the built-in seasons: a contact sheet of each season
# and a plot of the difficulty measure over the levels of each. Needs a built vorda-levels (first
# argument, default build/vorda-levels), python3 and rsvg-convert (`scripts/install-deps.sh --assets`).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
tool="${1:-$root/build/vorda-levels}"
docs="$root/docs/levels"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for season in 1 2 3; do
    "$tool" render "$root/assets/res/[level]rseason_$season.xml" --out "$docs/season$season.png" --columns 10 --scale 0.4 > /dev/null
    "$tool" solve "$root/assets/res/[level]rseason_$season.xml" > "$work/season$season.jsonl"
done

python3 - "$work" "$docs/difficulty.svg" <<'PY'
import json, math, sys
work, out = sys.argv[1], sys.argv[2]
seasons = []
for s in (1, 2, 3):
    with open(f"{work}/season{s}.jsonl") as f:
        seasons.append([json.loads(line) for line in f])
width, height, left, right, top, bottom = 960, 460, 60, 20, 40, 50
ymax = math.ceil(max(r["difficulty"] for rows in seasons for r in rows) / 2) * 2
def x(level): return left + (level - 1) / 149 * (width - left - right)
def y(value): return height - bottom - value / ymax * (height - top - bottom)
colours = ["#1f9bd1", "#e0457b", "#3a9a3a"]
parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" font-family="DejaVu Sans" font-size="13">',
         f'<rect width="{width}" height="{height}" fill="white"/>',
         f'<text x="{left}" y="24" font-size="16" font-weight="bold">Difficulty over the levels of each built-in season</text>']
for v in range(0, ymax + 1, 2):
    parts.append(f'<line x1="{left}" y1="{y(v):.1f}" x2="{width - right}" y2="{y(v):.1f}" stroke="#ddd"/>')
    parts.append(f'<text x="{left - 8}" y="{y(v) + 4:.1f}" text-anchor="end">{v}</text>')
for level in (1, 30, 60, 90, 120, 150):
    parts.append(f'<text x="{x(level):.1f}" y="{height - bottom + 18}" text-anchor="middle">{level}</text>')
parts.append(f'<text x="{(left + width - right) / 2}" y="{height - 10}" text-anchor="middle">level</text>')
parts.append(f'<text x="16" y="{(top + height - bottom) / 2}" text-anchor="middle" transform="rotate(-90 16 {(top + height - bottom) / 2})">-log2 (chance of a random stroke)</text>')
for i, rows in enumerate(seasons):
    points = " ".join(f'{x(r["level"]):.1f},{y(r["difficulty"]):.1f}' for r in rows)
    parts.append(f'<polyline points="{points}" fill="none" stroke="{colours[i]}" stroke-width="2"/>')
    parts.append(f'<rect x="{left + 20 + i * 130}" y="{top + 4}" width="14" height="14" fill="{colours[i]}"/>')
    parts.append(f'<text x="{left + 40 + i * 130}" y="{top + 16}">season {i + 1}</text>')
parts.append("</svg>")
with open(out, "w") as f:
    f.write("\n".join(parts) + "\n")
PY
rsvg-convert "$docs/difficulty.svg" -o "$docs/difficulty.png"
rm "$docs/difficulty.svg"
echo "docs/levels: season1.png season2.png season3.png difficulty.png"
