#!/usr/bin/env python3
"""Draws the layer table (scripts/layers.py) as an SVG picture: one box per folder, the ground at
the bottom, each layer one row above the highest layer it stands on, and an arrow from each layer
to every layer it stands on. Boxes of one platform share a colour.

  scripts/draw-layers.py [OUT]          writes OUT (default docs/layers.svg)
  scripts/draw-layers.py --check [OUT]  status 1 when OUT is not what the table draws"""

import os
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layers  # noqa: E402

BOX_WIDTH, BOX_HEIGHT, GAP_X, GAP_Y, MARGIN = 190, 46, 24, 46, 20
# Which platform a folder belongs to, by its name; everything else every platform shares.
PLATFORMS = [("desktop", ("engine/sdl", "engine/egl", "host/desktop"), "#dbe9f7", "#3b6ea5"),
             ("phone", ("host/phone",), "#e3f2dc", "#4a8a3a"),
             ("browser", ("engine/web", "host/web"), "#f8e6d2", "#b06a25"),
             ("tools", ("tools/levels",), "#eeeeee", "#666666"),
             ("shared", (), "#ffffff", "#333333")]


def platform_of(folder):
    for name, folders, fill, stroke in PLATFORMS:
        if folder in folders or not folders:
            return name, fill, stroke
    raise AssertionError("the last platform takes every folder")


# The column of each folder: the desktop's backend and host on the left, the level core and the
# game in a column of their own, the browser and the phone on the right. A folder missing here takes
# the first free column of its row.
COLUMNS = {"engine/egl": 0, "engine/sdl": 0, "host/desktop": 0,
           "engine/headless": 1, "host": 1,
           "util": 2, "engine": 2, "engine/gles": 2, "tools/levels": 2, "main": 2,
           "level": 3, "rules": 3, "daily": 3, "app": 3, "editor": 3, "play": 3, "ui": 3, "game": 3,
           "engine/web": 4, "host/phone": 4, "host/web": 4}


def rows():
    """The row of each folder: 0 for the ground, else one above the highest layer it stands on."""
    row = {}
    for folder, _, stands_on, _ in layers.LAYERS:
        row[folder] = 1 + max((row[lower] for lower in stands_on), default=-1)
    return row


def grid():
    """(row, column) of each folder, no two in one cell."""
    row = rows()
    taken, cell = set(), {}
    for folder in layers.folders():
        column = COLUMNS.get(folder, 0)
        while (row[folder], column) in taken:
            column += 1
        taken.add((row[folder], column))
        cell[folder] = (row[folder], column)
    return cell


def draw():
    cell = grid()
    row_count = max(r for r, _ in cell.values()) + 1
    column_count = max(c for _, c in cell.values()) + 1
    legend_height = 30
    width = 2 * MARGIN + column_count * BOX_WIDTH + (column_count - 1) * GAP_X
    height = 2 * MARGIN + legend_height + row_count * BOX_HEIGHT + (row_count - 1) * GAP_Y

    def box(folder):
        r, c = cell[folder]
        return (MARGIN + c * (BOX_WIDTH + GAP_X),
                MARGIN + legend_height + (row_count - 1 - r) * (BOX_HEIGHT + GAP_Y))

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:.0f}" height="{height:.0f}" '
           f'viewBox="0 0 {width:.0f} {height:.0f}" font-family="DejaVu Sans, sans-serif">',
           '<defs><marker id="head" viewBox="0 0 10 10" refX="10" refY="5" markerWidth="7" markerHeight="7" '
           'orient="auto-start-reverse"><path d="M0,0 L10,5 L0,10 z" fill="#777"/></marker></defs>',
           f'<rect width="{width:.0f}" height="{height:.0f}" fill="#fcfcfc"/>']
    x = MARGIN
    for name, _, fill, stroke in PLATFORMS:
        out.append(f'<rect x="{x}" y="{MARGIN}" width="14" height="14" fill="{fill}" stroke="{stroke}"/>')
        out.append(f'<text x="{x + 20}" y="{MARGIN + 12}" font-size="13">{escape(name)}</text>')
        x += 40 + 9 * len(name)
    out.append(f'<text x="{width - MARGIN}" y="{MARGIN + 12}" font-size="12" fill="#555" text-anchor="end">'
               'an arrow: stands on (may include)</text>')
    # An arrow to a neighbouring row or column goes straight; a longer one leaves its box downwards,
    # runs in the gap beside the lower box's column and enters that box from above, so that no arrow
    # crosses a box. Each such arrow gets its own lane and its own heights.
    lanes = {}
    for folder, _, stands_on, _ in layers.LAYERS:
        fx, fy = box(folder)
        for lower in stands_on:
            lx, ly = box(lower)
            (fr, fc), (lr, lc) = cell[folder], cell[lower]
            sx, ex = fx + BOX_WIDTH / 2, lx + BOX_WIDTH / 2
            if fr - lr == 1 or (fc == lc and all(cell[f] != (r, fc) for f in cell for r in range(lr + 1, fr))):
                points = [(sx, fy + BOX_HEIGHT), (ex, ly)]
            else:
                side = -1 if lc > 0 else 1
                lane_x = (lx if side < 0 else lx + BOX_WIDTH) + side * GAP_X / 2
                k = lanes.setdefault(lane_x, [])
                k.append(folder)
                offset = 4 * (len(k) - 1)
                lane_x += side * offset * 0.5
                y_out, y_in = fy + BOX_HEIGHT + 10 + offset, ly - 12 - offset
                sx += offset - 6
                points = [(sx, fy + BOX_HEIGHT), (sx, y_out), (lane_x, y_out), (lane_x, y_in), (ex, y_in), (ex, ly)]
            path = " ".join(f"{px:.1f},{py:.1f}" for px, py in points)
            out.append(f'<polyline points="{path}" fill="none" stroke="#777" stroke-width="1.2" '
                       'marker-end="url(#head)"/>')
    for folder, target, _, holds in layers.LAYERS:
        x, y = box(folder)
        _, fill, stroke = platform_of(folder)
        label = folder if folder.startswith("tools/") else f"src/{folder}"
        out.append(f'<g><title>{escape(target)}: {escape(holds)}</title>'
                   f'<rect x="{x:.1f}" y="{y:.1f}" width="{BOX_WIDTH}" height="{BOX_HEIGHT}" rx="6" '
                   f'fill="{fill}" stroke="{stroke}" stroke-width="1.5"/>'
                   f'<text x="{x + BOX_WIDTH / 2:.1f}" y="{y + 19:.1f}" font-size="14" font-weight="bold" '
                   f'text-anchor="middle">{escape(label)}</text>'
                   f'<text x="{x + BOX_WIDTH / 2:.1f}" y="{y + 36:.1f}" font-size="11" fill="#444" '
                   f'text-anchor="middle">{escape(target)}</text></g>')
    out.append('</svg>')
    return "\n".join(out) + "\n"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    path = args[0] if args else os.path.join(root, "docs", "layers.svg")
    picture = draw()
    if check:
        try:
            with open(path) as handle:
                current = handle.read() == picture
        except FileNotFoundError:
            current = False
        if not current:
            print(f"draw-layers: {path} is not the picture of scripts/layers.py; run scripts/draw-layers.py",
                  file=sys.stderr)
            return 1
        return 0
    with open(path, "w") as handle:
        handle.write(picture)
    print(f"draw-layers: wrote {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
