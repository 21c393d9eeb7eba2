#!/usr/bin/env python3
"""colour_vision.py MODE SHOT.png [--docs DIR NAME]: checks a headless screenshot of the board
showing every kind of dot and line (the level colour_vision.sh writes) as players with other colour
vision see it.

The picture is seen five ways: normal vision, deuteranopia, protanopia and tritanopia (the
simulation matrices of Machado, Oliveira and Fernandes 2009 at severity 1, applied in linear RGB)
and greyscale. In each, every two kinds of dot, and every two kinds of line that MODE (play or
editor) shows, must differ clearly in the pattern of their pixels: each patch is reduced to its
lightness with its mean taken away, so two kinds told apart only by hue or brightness count as
alike, and enough pixels must differ to make a mark. And the used-up line, the arrows and the dots' labels must stand out from the board by a
contrast ratio (WCAG's) of at least 3:1. It prints the smallest difference and the lowest ratio,
and exits 1 when either is short. With --docs it also writes the five views as DIR/NAME-VIEW.png.
"""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "screenshots"))
from compare import read_png  # noqa: E402

# Machado et al. 2009, severity 1.0, linear RGB.
SIMULATIONS = {
    "normal": None,
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413), (-0.011820, 0.042940, 0.968881)),
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216), (-0.003882, -0.048116, 1.051998)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602), (0.004733, 0.691367, 0.303900)),
    "greyscale": "grey",
}
# Two patches differ clearly when at least this many of their pixels differ by this much lightness
# (CIE L*, 0..100) once each patch's mean is taken away: about the area of a small mark's stroke.
MARK_LIGHTNESS_STEP = 12.0
MIN_DIFFERING_PIXELS = 25
MIN_CONTRAST = 3.0

# The board of the test level (colour_vision.sh): one line a row from column 3 to column 7, rows 1
# to 9 in this order, and the four kinds of dot alone on row 12, columns 2, 5, 8 and 11.
LINE_KINDS = ["plain", "one-way", "double", "one-way double", "warp", "one-way warp", "direction", "O line", "X line"]
HIDDEN_IN_PLAY = {"warp", "one-way warp"}  # the player never sees warp lines
DOT_KINDS = ["normal", "warp", "arrow switch", "O/X switch"]
USED_LINE_ROW = 1  # the plain line, drawn by the play script before the screenshot


def cell_pixel(row, column):
    return 30 + 35 * column, 800 - (685 - 35 * row)


def to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(max(c, 0.0), 1.0)
    return 255.0 * (12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055)


LINEAR = [to_linear(v) for v in range(256)]


class View:
    """The picture as one kind of vision sees it: linear RGB per pixel."""

    def __init__(self, width, height, rgb, simulation):
        self.width, self.height = width, height
        self.pixels = []
        for i in range(0, len(rgb), 3):
            r, g, b = LINEAR[rgb[i]], LINEAR[rgb[i + 1]], LINEAR[rgb[i + 2]]
            if simulation == "grey":
                y = 0.2126 * r + 0.7152 * g + 0.0722 * b
                r = g = b = y
            elif simulation is not None:
                m = simulation
                r, g, b = (m[0][0] * r + m[0][1] * g + m[0][2] * b, m[1][0] * r + m[1][1] * g + m[1][2] * b,
                           m[2][0] * r + m[2][1] * g + m[2][2] * b)
            self.pixels.append((min(max(r, 0.0), 1.0), min(max(g, 0.0), 1.0), min(max(b, 0.0), 1.0)))

    def at(self, x, y):
        return self.pixels[y * self.width + x]

    def luminance(self, x, y):
        r, g, b = self.at(x, y)
        return 0.2126 * r + 0.7152 * g + 0.0722 * b

    def lightness_patch(self, left, top, width, height):
        """CIE L* of each pixel of the box, its mean taken away."""
        values = []
        for y in range(top, top + height):
            for x in range(left, left + width):
                yy = self.luminance(x, y)
                values.append(116.0 * (yy ** (1 / 3) if yy > 0.008856 else 7.787 * yy + 16 / 116) - 16.0)
        mean = sum(values) / len(values)
        return [v - mean for v in values]

    def png(self):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for x in range(self.width):
                raw += bytes(int(round(to_srgb(c))) for c in self.at(x, y))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def difference(a, b):
    """How many pixels of two patches differ by a mark's lightness step."""
    return sum(1 for p, q in zip(a, b) if abs(p - q) >= MARK_LIGHTNESS_STEP)


def contrast(l1, l2):
    hi, lo = max(l1, l2), min(l1, l2)
    return (hi + 0.05) / (lo + 0.05)


def patches(view, mode):
    """Every kind's patch: a line's stretch between its dots' pictures, a dot's square."""
    lines = {}
    for row, kind in enumerate(LINE_KINDS, start=1):
        if mode == "play" and kind in HIDDEN_IN_PLAY:
            continue
        if mode == "play" and row == USED_LINE_ROW:
            continue  # drawn in play before the screenshot: it shows the used-up colour instead
        (x0, y), (x1, _) = cell_pixel(row, 3), cell_pixel(row, 7)
        lines[kind] = view.lightness_patch(x0 + 16, y - 9, x1 - x0 - 32, 19)
    dots = {kind: view.lightness_patch(cell_pixel(12, 2 + 3 * i)[0] - 12, cell_pixel(12, 2 + 3 * i)[1] - 12, 25, 25)
            for i, kind in enumerate(DOT_KINDS)}
    return lines, dots


def contrasts(view, mode):
    """(what, ratio) of the used-up line, the arrows and the dots' labels against what is behind."""
    found = []
    for row, kind in enumerate(LINE_KINDS, start=1):
        (x0, y), (x1, _) = cell_pixel(row, 3), cell_pixel(row, 7)
        background = view.luminance(x0 + 35, y - 14)
        if mode == "play" and row == USED_LINE_ROW:
            found.append(("used-up line", contrast(view.luminance((x0 + x1) // 2, y), background)))
        if kind in ("one-way", "one-way double", "direction") or (mode == "editor" and kind == "one-way warp"):
            # The arrow's body or its outline, whichever stands out more: either draws its shape.
            arrow = x0 + (x1 - x0) // 3
            found.append((kind + " arrow", max(contrast(view.luminance(arrow + dx, y + dy), background)
                                               for dx in range(-6, 9) for dy in range(-5, 6))))
    if mode == "editor":
        # A dot's number against the dot: its darkest pixel against the dot's lightest.
        for i, kind in enumerate(DOT_KINDS):
            x, y = cell_pixel(12, 2 + 3 * i)
            around = [view.luminance(x + dx, y + dy) for dx in range(-8, 9) for dy in range(-7, 8)]
            found.append((kind + " dot's number", contrast(min(around), max(around))))
    return found


def main():
    mode, shot = sys.argv[1], sys.argv[2]
    docs = sys.argv[sys.argv.index("--docs") + 1:sys.argv.index("--docs") + 3] if "--docs" in sys.argv else None
    width, height, rgb = read_png(shot)
    failures = 0
    smallest, lowest = (math.inf, ""), (math.inf, "")
    for name, simulation in SIMULATIONS.items():
        view = View(width, height, rgb, simulation)
        if docs:
            with open(os.path.join(docs[0], "%s-%s.png" % (docs[1], name)), "wb") as f:
                f.write(view.png())
        lines, dots = patches(view, mode)
        for group in (lines, dots):
            kinds = list(group)
            for i, a in enumerate(kinds):
                for b in kinds[i + 1:]:
                    d = difference(group[a], group[b])
                    if d < smallest[0]:
                        smallest = (d, "%s: %s ~ %s" % (name, a, b))
                    if d < MIN_DIFFERING_PIXELS:
                        failures += 1
                        print("FAIL %s: %s and %s look alike (%d pixels differ)" % (name, a, b, d))
        for what, ratio in contrasts(view, mode):
            if ratio < lowest[0]:
                lowest = (ratio, "%s: %s" % (name, what))
            if ratio < MIN_CONTRAST:
                failures += 1
                print("FAIL %s: %s has a contrast of %.2f:1" % (name, what, ratio))
    print("%s: fewest differing pixels between two kinds %d (%s); lowest contrast %.2f:1 (%s)"
          % (mode, smallest[0], smallest[1], lowest[0], lowest[1]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
