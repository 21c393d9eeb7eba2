#!/usr/bin/env python3
"""Draws the game's application icon: the launcher entry of the desktop package and the web app.

The icon is a small level of the game on its night-blue board: four dots in the board's colours
(cyan normal dots, a gold warp dot) joined by a pink double line and grey plain lines, with the
player's stroke glowing over two of them. It is one SVG document (assets/icons/vorda.svg, which
the desktop also takes as the scalable icon), rendered by rsvg-convert to a PNG per size under
assets/icons/NxN/vorda.png. The colours are those of assets/src/pictures.toml's palette.
"""

import argparse
import os
import subprocess
import sys
import tomllib

SIZES = (16, 24, 32, 48, 64, 128, 192, 256, 512)
CANVAS = 256

# Dots of the little figure on the 256-unit canvas, and the lines between them.
DOTS = [(70, 186), (186, 186), (186, 70), (70, 70)]
DOT_KINDS = ["cyan", "cyan", "gold", "cyan"]


def icon_svg(palette):
    cyan, cyan_dark = palette["cyan"]
    pink = palette["pink"][0]
    gold, gold_dark = palette["gold"]
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
        % (CANVAS, CANVAS, CANVAS, CANVAS),
        "<defs>",
        '<linearGradient id="board" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#1c2a5c"/><stop offset="1" stop-color="#0b1233"/>'
        "</linearGradient>",
        '<radialGradient id="ball" cx="0.5" cy="0.5" r="0.5" fx="0.38" fy="0.32">'
        '<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#ffffff" '
        'stop-opacity="0"/></radialGradient>',
        "</defs>",
        # The board: a rounded square, with a thin cyan rim as on the game's panels.
        '<rect x="8" y="8" width="240" height="240" rx="52" fill="url(#board)"/>',
        '<rect x="11" y="11" width="234" height="234" rx="49" fill="none" stroke="%s" '
        'stroke-width="4" stroke-opacity="0.55"/>' % cyan,
    ]

    def line(a, b, colour, width, opacity=1.0):
        (x1, y1), (x2, y2) = DOTS[a], DOTS[b]
        return ('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="%s" stroke-width="%g" '
                'stroke-linecap="round" stroke-opacity="%g"/>' % (x1, y1, x2, y2, colour, width, opacity))

    # Plain lines in the board's grey, the double line in pink drawn as two strokes.
    parts.append(line(3, 0, "#c0c0c0", 12))
    parts.append(line(2, 3, "#c0c0c0", 12))
    (x1, y1), (x2, y2) = DOTS[1], DOTS[2]
    for dx in (-9, 9):
        parts.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="%s" stroke-width="9" '
                     'stroke-linecap="round"/>' % (x1 + dx, y1, x2 + dx, y2, pink))
    # The stroke the player has drawn: 0 -> 1, glowing.
    parts.append(line(0, 1, cyan, 30, 0.25))
    parts.append(line(0, 1, cyan, 14))

    fills = {"cyan": (cyan, cyan_dark), "gold": (gold, gold_dark)}
    for (x, y), kind in zip(DOTS, DOT_KINDS):
        light, dark = fills[kind]
        parts.append('<circle cx="%d" cy="%d" r="27" fill="%s" stroke="%s" stroke-width="5"/>'
                     % (x, y, light, dark))
        parts.append('<circle cx="%d" cy="%d" r="20" fill="url(#ball)" fill-opacity="0.55"/>' % (x - 5, y - 6))
    # The warp dot's mark, so that it reads as a special dot without its colour.
    gx, gy = DOTS[2]
    parts.append('<circle cx="%d" cy="%d" r="9" fill="none" stroke="%s" stroke-width="5"/>'
                 % (gx, gy, gold_dark))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True, help="the assets/src directory (its palette)")
    parser.add_argument("--output", required=True, help="the assets/icons directory")
    args = parser.parse_args()

    with open(os.path.join(args.source, "pictures.toml"), "rb") as f:
        palette = tomllib.load(f)["palette"]
    os.makedirs(args.output, exist_ok=True)
    svg_path = os.path.join(args.output, "vorda.svg")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(icon_svg(palette))
    for size in SIZES:
        folder = os.path.join(args.output, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        result = subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                                 "--output", os.path.join(folder, "vorda.png"), svg_path])
        if result.returncode != 0:
            sys.exit("app icon: rsvg-convert failed at %d pixels" % size)
    print("app icon: vorda.svg and %d sizes" % len(SIZES))


if __name__ == "__main__":
    main()
