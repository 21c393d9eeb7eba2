#!/usr/bin/env python3
"""Draws the game's pictures from assets/src/pictures.toml and the glyphs in assets/src/icons/.

Every entry becomes one SVG document per state (normal, clicked, disabled) and per language
(plain, [ko], [ja]) for pictures that carry words; rsvg-convert renders each document to a PNG of
the entry's size under the output directory. Text is laid out by rsvg-convert with the fonts that
fontconfig finds (Noto Sans CJK), so the pictures need no font files of their own.
"""

import argparse
import concurrent.futures
import math
import os
import re
import subprocess
import sys
import tempfile
import tomllib
from xml.sax.saxutils import escape

BUTTON_KINDS = {"icon_button", "word_button", "big_word_button", "season_tile"}
LANGUAGES = ("en", "ko", "ja")


# ---------------------------------------------------------------------------- helpers


def hex_to_rgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def shade(colour, factor):
    """Scales a colour towards black (factor < 1) or white (factor > 1)."""
    r, g, b = hex_to_rgb(colour)
    if factor <= 1:
        r, g, b = (round(c * factor) for c in (r, g, b))
    else:
        t = factor - 1
        r, g, b = (round(c + (255 - c) * t) for c in (r, g, b))
    return "#%02x%02x%02x" % (r, g, b)


def text_width_em(text):
    """Rough advance of a text in ems for the bold Noto Sans CJK faces, enough to fit labels."""
    width = 0.0
    for ch in text:
        code = ord(ch)
        if code >= 0x2E80:
            width += 1.0
        elif ch == " ":
            width += 0.24
        elif ch in "!.,:;'|":
            width += 0.3
        elif ch.isupper() or ch.isdigit():
            width += 0.66 if ch not in "MW" else 0.86
        else:
            width += 0.56
    return width


def fitted_size(text, preferred, available, letter_spacing=0.0):
    """The largest font size up to `preferred` at which `text` fits in `available` units."""
    em = text_width_em(text)
    if em <= 0:
        return preferred
    size = (available - letter_spacing * max(len(text) - 1, 0)) / em
    return max(8.0, min(preferred, size))


class Svg:
    """Collects the definitions and the drawing of one SVG document."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []
        self._ids = 0

    def new_id(self, prefix):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        gid = self.new_id("g")
        unit_attr = ' gradientUnits="userSpaceOnUse"' if units == "user" else ""
        parts = ['<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>'
                 % (gid, x1, y1, x2, y2, unit_attr)]
        for offset, colour, *opacity in stops:
            op = ' stop-opacity="%s"' % opacity[0] if opacity else ""
            parts.append('<stop offset="%s" stop-color="%s"%s/>' % (offset, colour, op))
        parts.append("</linearGradient>")
        self.defs.append("".join(parts))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
        gid = self.new_id("r")
        unit_attr = ' gradientUnits="userSpaceOnUse"' if units == "user" else ""
        focus = ""
        if fx is not None:
            focus = ' fx="%s" fy="%s"' % (fx, fy)
        parts = ['<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>'
                 % (gid, cx, cy, r, focus, unit_attr)]
        for offset, colour, *opacity in stops:
            op = ' stop-opacity="%s"' % opacity[0] if opacity else ""
            parts.append('<stop offset="%s" stop-color="%s"%s/>' % (offset, colour, op))
        parts.append("</radialGradient>")
        self.defs.append("".join(parts))
        return "url(#%s)" % gid

    def shadow(self, dy=2.0, blur=2.0, opacity=0.45, colour="#000010"):
        """A drop shadow filter (blur, offset, flood, composite, merge: what rsvg supports)."""
        fid = self.new_id("f")
        self.defs.append(
            '<filter id="%s" x="-30%%" y="-30%%" width="160%%" height="170%%">'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="%s"/>'
            '<feOffset dy="%s" result="o"/>'
            '<feFlood flood-color="%s" flood-opacity="%s"/>'
            '<feComposite in2="o" operator="in"/>'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>'
            "</filter>" % (fid, blur, dy, colour, opacity))
        return "url(#%s)" % fid

    def blur(self, amount):
        fid = self.new_id("b")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, amount))
        return "url(#%s)" % fid

    def clip_rect(self, x, y, w, h, r):
        cid = self.new_id("c")
        self.defs.append('<clipPath id="%s"><rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>'
                         "</clipPath>" % (cid, x, y, w, h, r))
        return "url(#%s)" % cid

    def add(self, element):
        self.body.append(element)

    def text(self, x, y, content, size, font, fill="#fff", anchor="middle", weight=700,
             spacing=0.0, opacity=1.0, extra=""):
        spacing_attr = ' letter-spacing="%s"' % spacing if spacing else ""
        op = ' opacity="%s"' % opacity if opacity != 1.0 else ""
        self.add('<text x="%.2f" y="%.2f" font-family="%s" font-weight="%d" font-size="%.2f" '
                 'fill="%s" text-anchor="%s"%s%s%s>%s</text>'
                 % (x, y, font, weight, size, fill, anchor, spacing_attr, op, extra,
                    escape(content)))

    def document(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d"><defs>%s</defs>%s</svg>\n'
                % (self.width, self.height, self.width, self.height, "".join(self.defs),
                   "".join(self.body)))


class Icons:
    """The glyphs of assets/src/icons/: the inner markup of each 48 x 48 document."""

    def __init__(self, directory):
        self.directory = directory
        self.cache = {}

    def markup(self, name):
        if name not in self.cache:
            path = os.path.join(self.directory, name + ".svg")
            with open(path, encoding="utf-8") as f:
                source = f.read()
            match = re.search(r"<svg[^>]*>(.*)</svg>", source, re.S)
            if not match:
                raise ValueError("%s: no <svg> element" % path)
            self.cache[name] = match.group(1)
        return self.cache[name]

    def place(self, name, cx, cy, size, opacity=1.0, dark_shadow=True):
        """The glyph scaled to `size` units and centred on (cx, cy)."""
        scale = size / 48.0
        x, y = cx - size / 2, cy - size / 2
        glyph = self.markup(name)
        parts = []
        if dark_shadow:
            parts.append('<g transform="translate(%.2f %.2f) scale(%.4f)" opacity="%.2f">%s</g>'
                         % (x, y + 1.4, scale, 0.28 * opacity,
                            glyph.replace("#fff", "#000018")))
        parts.append('<g transform="translate(%.2f %.2f) scale(%.4f)" opacity="%.2f">%s</g>'
                     % (x, y, scale, opacity, glyph))
        return "".join(parts)


# ---------------------------------------------------------------------------- drawing kit


class Kit:
    """Shared pieces of the style: button bodies, words, stars."""

    def __init__(self, description, icons):
        self.palette = description["palette"]
        self.fonts = description["fonts"]
        self.icons = icons

    def colours(self, accent, state):
        top, bottom = self.palette["grey" if state == "disabled" else accent]
        if state == "clicked":
            top, bottom = shade(top, 0.78), shade(bottom, 0.72)
        return top, bottom

    def body(self, svg, x, y, w, h, r, accent, state, gloss=True):
        """A rounded button body with a soft shadow, a glossy top and a light rim. Returns the
        vertical offset of the pressed state so that the caller can move its content with it."""
        dy = 2.0 if state == "clicked" else 0.0
        top, bottom = self.colours(accent, state)
        if state == "clicked":
            shadow = svg.shadow(dy=0.6, blur=1.0, opacity=0.35)
        elif state == "disabled":
            shadow = svg.shadow(dy=1.5, blur=1.5, opacity=0.25)
        else:
            shadow = svg.shadow(dy=2.2, blur=1.8, opacity=0.5)
        fill = svg.linear([(0, top), (1, bottom)])
        svg.add('<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" fill="%s" '
                'filter="%s"/>' % (x, y + dy, w, h, r, fill, shadow))
        if gloss and state != "disabled":
            strength = 0.16 if state == "clicked" else 0.3
            glare = svg.linear([(0, "#ffffff", strength), (0.5, "#ffffff", 0.05),
                                (0.5, "#ffffff", 0), (1, "#ffffff", 0)])
            svg.add('<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" fill="%s"/>'
                    % (x, y + dy, w, h, r, glare))
        rim = svg.linear([(0, "#ffffff", 0.55 if state != "disabled" else 0.25),
                          (0.45, "#ffffff", 0.08), (1, "#000020", 0.35)])
        svg.add('<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" fill="none" '
                'stroke="%s" stroke-width="1.4"/>'
                % (x + 0.7, y + dy + 0.7, w - 1.4, h - 1.4, max(r - 0.7, 0), rim))
        if state == "clicked":
            # Pressed in: a dark inner edge along the top.
            inner = svg.linear([(0, "#000018", 0.35), (0.25, "#000018", 0)])
            svg.add('<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" fill="%s"/>'
                    % (x, y + dy, w, h, r, inner))
        return dy

    def words(self, svg, x, y, content, size, lang, state, spacing=0.0, anchor="middle",
              fill="#fff"):
        """White lettering with a soft dark shadow; greyed when disabled."""
        font = self.fonts[lang]
        opacity = 0.5 if state == "disabled" else 1.0
        svg.text(x, y + 1.6, content, size, font, fill="#000018", anchor=anchor,
                 spacing=spacing, opacity=0.3 * opacity)
        svg.text(x, y, content, size, font, fill=fill, anchor=anchor, spacing=spacing,
                 opacity=opacity)

    @staticmethod
    def star_points(cx, cy, outer, inner, points=5, rotation=-90.0):
        coords = []
        for i in range(points * 2):
            radius = outer if i % 2 == 0 else inner
            angle = math.radians(rotation + i * 180.0 / points)
            coords.append("%.2f,%.2f" % (cx + radius * math.cos(angle),
                                         cy + radius * math.sin(angle)))
        return " ".join(coords)


def baseline_for_centre(cy, size):
    """Baseline that centres capitals and CJK glyphs of a font size on cy (Noto Sans CJK)."""
    return cy + size * 0.36


# ---------------------------------------------------------------------------- templates


def draw_icon_button(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    bx, by, bw, bh = 3, 2, w - 6, h - 6
    dy = kit.body(svg, bx, by, bw, bh, min(15, bh / 3.2), entry["accent"], state)
    size = min(bw, bh) * 0.62
    opacity = 0.45 if state == "disabled" else 1.0
    svg.add(kit.icons.place(entry["icon"], w / 2, by + bh / 2 + dy, size, opacity))
    return svg


def draw_word_button(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    bx, by, bw, bh = 3, 2, w - 6, h - 6
    radius = min(18, bh / 3.2)
    dy = kit.body(svg, bx, by, bw, bh, radius, entry["accent"], state)
    cy = by + bh / 2 + dy
    opacity = 0.45 if state == "disabled" else 1.0
    if w >= 200:
        # A wide button: the glyph sits in a darker round well at the left.
        well_r = bh / 2 - 6
        well_cx = bx + 8 + well_r
        svg.add('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="#000020" opacity="%.2f"/>'
                % (well_cx, cy, well_r, 0.22 if state != "disabled" else 0.15))
        svg.add(kit.icons.place(entry["icon"], well_cx, cy, well_r * 1.3, opacity))
        left = well_cx + well_r + 6
        preferred = 27 if lang == "en" else 25
        spacing = 2.0 if lang == "en" else 0.5
    else:
        icon_size = bh * 0.5
        icon_cx = bx + 10 + icon_size / 2
        svg.add(kit.icons.place(entry["icon"], icon_cx, cy, icon_size, opacity))
        left = icon_cx + icon_size / 2 + 2
        preferred = 23 if lang == "en" else 21
        spacing = 0.5
    right = bx + bw - 10
    text = entry["words"][lang]
    size = fitted_size(text, preferred, right - left, spacing)
    kit.words(svg, (left + right) / 2, baseline_for_centre(cy, size), text, size, lang, state,
              spacing=spacing)
    return svg


def draw_big_word_button(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    bx, by, bw, bh = 3, 2, w - 6, h - 6
    dy = kit.body(svg, bx, by, bw, bh, 24, entry["accent"], state)
    title, subtitle = entry["words"][lang]
    size = fitted_size(title, 44 if lang == "en" else 38, bw - 30, 2.0)
    kit.words(svg, w / 2, by + 58 + dy, title, size, lang, state, spacing=2.0)
    sub = fitted_size(subtitle, 18, bw - 40)
    # A thin divider between the two lines.
    svg.add('<rect x="%.2f" y="%.2f" width="%.2f" height="1.5" rx="0.75" fill="#ffffff" '
            'opacity="%.2f"/>' % (w / 2 - 60, by + 71 + dy, 120,
                                  0.45 if state != "disabled" else 0.2))
    kit.words(svg, w / 2, by + 97 + dy, subtitle, sub, lang, state)
    return svg


def draw_season_tile(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    bx, by, bw, bh = 3, 2, w - 6, h - 6
    accent = entry["accent"] if state != "disabled" else "grey"
    dy = kit.body(svg, bx, by, bw, bh, 28, accent, state)
    cx, cy = w / 2, by + bh / 2 + dy
    # A loop of dots around the centre, joined in one stroke: the game in miniature. The number
    # of the season is written over its middle by the game.
    ring = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        radius = 46 if i % 2 == 0 else 40
        ring.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    faint = 0.5 if state != "disabled" else 0.22
    svg.add('<polygon points="%s" fill="none" stroke="#ffffff" stroke-width="1.6" '
            'stroke-linejoin="round" opacity="%.2f"/>'
            % (" ".join("%.2f,%.2f" % p for p in ring), faint * 0.8))
    colours = ["#4fe6e0", "#ff86b0", "#ffd84a", "#5ceb92", "#ff7a7a"]
    for i, (x, y) in enumerate(ring):
        colour = colours[i % len(colours)] if state != "disabled" else "#9aa0ad"
        svg.add('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s" stroke="#ffffff" '
                'stroke-width="1" opacity="%.2f"/>'
                % (x, y, 4.2 if i % 2 == 0 else 3.2, colour, 0.95 if state != "disabled"
                   else 0.6))
    return svg


def draw_level_cell(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    bx, by, bw, bh = 3, 2, w - 6, h - 6
    pressed = entry.get("pressed", False)
    cell_state = "clicked" if pressed else "normal"
    accent = entry["accent"]
    if entry.get("glow") and not pressed:
        glow = svg.blur(3)
        svg.add('<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="20" fill="none" '
                'stroke="#ffd0e2" stroke-width="3" opacity="0.9" filter="%s"/>'
                % (bx + 1, by + 1, bw - 2, bh - 2, glow))
    dy = kit.body(svg, bx, by, bw, bh, 20, accent, cell_state, gloss=accent != "night")
    if entry.get("glow"):
        svg.add('<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="17" fill="none" '
                'stroke="#ffffff" stroke-width="2" opacity="0.6"/>'
                % (bx + 3.5, by + 3.5 + dy, bw - 7, bh - 7))
    badge = entry.get("badge")
    # The number is written in the middle by the game; the badge keeps to the corner.
    corner_x, corner_y = bx + bw - 15, by + 15 + dy
    if badge == "star":
        svg.add('<polygon points="%s" fill="#ffd84a" stroke="#8a5a00" stroke-width="1" '
                'stroke-linejoin="round"/>' % Kit.star_points(corner_x, corner_y + 0.5, 9, 4))
    elif badge == "play":
        svg.add(kit.icons.place("play", corner_x, corner_y, 16, 0.95))
    elif badge == "lock":
        svg.add(kit.icons.place("lock", bx + bw - 16, by + bh - 16 + dy, 17, 0.5,
                                dark_shadow=False))
    return svg


def draw_menu_background(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    base = svg.linear([(0, "#13215a"), (0.45, "#0b1438"), (1, "#050a1c")])
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (w, h, base))
    glow = svg.radial([(0, "#3a62d8", 0.55), (1, "#3a62d8", 0)], cx=240, cy=185, r=300,
                      units="user")
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (w, h, glow))
    # A faint dot grid across the whole screen.
    dots = []
    for row in range(25):
        for col in range(15):
            x, y = 16 + col * 32, 16 + row * 32
            dots.append('<circle cx="%d" cy="%d" r="1.3"/>' % (x, y))
    svg.add('<g fill="#c8d6ff" opacity="0.13">%s</g>' % "".join(dots))
    # Two faint figures drawn in one stroke, in the colours of the board, in opposite corners.
    figures = [
        ([(28, 760), (108, 700), (60, 640), (150, 610)], "#4fe6e0"),
        ([(150, 610), (196, 690)], "#ff86b0"),
        ([(452, 40), (380, 96), (430, 160), (340, 190), (300, 120)], "#ffd84a"),
        ([(300, 120), (380, 96)], "#5ceb92"),
    ]
    for points, colour in figures:
        path = " ".join("%d,%d" % p for p in points)
        svg.add('<polyline points="%s" fill="none" stroke="%s" stroke-width="2.2" '
                'stroke-linejoin="round" opacity="0.22"/>' % (path, colour))
        for x, y in points:
            svg.add('<circle cx="%d" cy="%d" r="4.5" fill="%s" opacity="0.3"/>' % (x, y, colour))
    vignette = svg.radial([(0.6, "#000000", 0), (1, "#000000", 0.45)], cx=0.5, cy=0.5, r=0.75)
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (w, h, vignette))
    return svg


def draw_board_background(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    base = svg.linear([(0, "#0d1740"), (1, "#060b20")])
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (w, h, base))
    glow = svg.radial([(0, "#24398a", 0.5), (1, "#24398a", 0)], cx=240, cy=400, r=360,
                      units="user")
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (w, h, glow))
    # One faint dot on every cell of the 13 x 17 grid (x 30 + 35 col, y 685 - 35 row with y up).
    dots = []
    for row in range(17):
        for col in range(13):
            dots.append('<circle cx="%d" cy="%d" r="1.8"/>' % (30 + 35 * col, 115 + 35 * row))
    svg.add('<g fill="#9fb4ff" opacity="0.22">%s</g>' % "".join(dots))
    # The bar behind the bottom menu, the title and the star counts (design y 0 to 112).
    bar_top = h - 112
    fade = svg.linear([(0, "#000000", 0), (1, "#000000", 0.35)])
    svg.add('<rect x="0" y="%d" width="%d" height="14" fill="%s"/>' % (bar_top - 14, w, fade))
    bar = svg.linear([(0, "#152152"), (1, "#0b1236")])
    svg.add('<rect x="0" y="%d" width="%d" height="112" fill="%s"/>' % (bar_top, w, bar))
    edge = svg.linear([(0, "#4fe6e0", 0), (0.5, "#4fe6e0", 0.55), (1, "#4fe6e0", 0)], x2=1, y2=0)
    svg.add('<rect x="0" y="%d" width="%d" height="1.5" fill="%s"/>' % (bar_top, w, edge))
    return svg


def draw_shade(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    # Soft top and bottom edges, so the border of the darkened area does not cut hard.
    fill = svg.linear([(0, "#03050d", 0), (0.035, "#03050d", 1), (0.965, "#03050d", 1),
                       (1, "#03050d", 0)])
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (w, h, fill))
    return svg


def draw_title(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    word, subtitle = entry["words"][lang]
    latin = kit.fonts["en"]
    glow = svg.blur(7)
    svg.text(w / 2, 104, word, 104, latin, fill="#36d6ff", spacing=10, extra=' filter="%s" '
             'opacity="0.7"' % glow)
    fill = svg.linear([(0, "#ffffff"), (0.55, "#d9fbff"), (1, "#6fe9f0")], y1=0.15, y2=0.95)
    svg.text(w / 2, 106.5, word, 104, latin, fill="#061033", spacing=10, opacity=0.5)
    svg.text(w / 2, 104, word, 104, latin, fill=fill, spacing=10)
    # Five dots of the five colours of the board joined by one line: the stroke of a level.
    colours = ["#4fe6e0", "#ff86b0", "#ffd84a", "#5ceb92", "#ff7a7a"]
    xs = [w / 2 + (i - 2) * 44 for i in range(5)]
    ys = [126, 120, 128, 120, 126]
    svg.add('<polyline points="%s" fill="none" stroke="#ffffff" stroke-width="2" opacity="0.55" '
            'stroke-linejoin="round"/>' % " ".join("%.1f,%.1f" % p for p in zip(xs, ys)))
    for x, y, colour in zip(xs, ys, colours):
        svg.add('<circle cx="%.1f" cy="%.1f" r="5.5" fill="%s" stroke="#ffffff" '
                'stroke-width="1.2"/>' % (x, y, colour))
    size = fitted_size(subtitle, 21, w - 40, 4 if lang == "en" else 6)
    kit.words(svg, w / 2, 166, subtitle, size, lang, "normal",
              spacing=4 if lang == "en" else 6, fill="#e6ecff")
    return svg


def draw_clear_banner(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    x, y, bw, bh = 12, 14, w - 24, h - 30
    glow = svg.blur(5)
    svg.add('<rect x="%d" y="%d" width="%d" height="%d" rx="%g" fill="#ffc53a" opacity="0.75" '
            'filter="%s"/>' % (x, y, bw, bh, bh / 2, glow))
    fill = svg.linear([(0, "#ffe680"), (0.5, "#ffb52e"), (1, "#f0700c")])
    svg.add('<rect x="%d" y="%d" width="%d" height="%d" rx="%g" fill="%s" stroke="#fff7d6" '
            'stroke-width="3"/>' % (x, y, bw, bh, bh / 2, fill))
    glare = svg.linear([(0, "#ffffff", 0.45), (0.5, "#ffffff", 0.05), (0.5, "#ffffff", 0)])
    svg.add('<rect x="%d" y="%d" width="%d" height="%d" rx="%g" fill="%s"/>'
            % (x + 4, y + 4, bw - 8, bh - 8, (bh - 8) / 2, glare))
    cy = y + bh / 2
    for sx in (x + 34, x + bw - 34):
        svg.add('<polygon points="%s" fill="#ffffff" stroke="#b35a00" stroke-width="1.2" '
                'stroke-linejoin="round"/>' % Kit.star_points(sx, cy + 1, 15, 6.5))
    text = entry["words"][lang]
    size = fitted_size(text, 50 if lang == "en" else 44, bw - 120, 3)
    svg.text(w / 2, baseline_for_centre(cy, size) + 2.5, text, size, kit.fonts[lang],
             fill="#8a3c00", spacing=3, opacity=0.55)
    svg.text(w / 2, baseline_for_centre(cy, size), text, size, kit.fonts[lang], spacing=3)
    return svg


def draw_clear_all_badge(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    cx, cy = w / 2, h / 2
    burst = svg.radial([(0, "#fff3b0", 0.95), (0.7, "#ffc53a", 0.7), (1, "#ff8a3a", 0)])
    svg.add('<polygon points="%s" fill="%s"/>' % (Kit.star_points(cx, cy, 99, 62, 16), burst))
    bx, by, bw, bh = 12, 64, w - 24, 70
    shadow = svg.shadow(dy=3, blur=3, opacity=0.45)
    fill = svg.linear([(0, "#ff8ab5"), (1, "#c42a6a")])
    svg.add('<rect x="%d" y="%d" width="%d" height="%d" rx="22" fill="%s" stroke="#ffffff" '
            'stroke-width="3" filter="%s"/>' % (bx, by, bw, bh, fill, shadow))
    glare = svg.linear([(0, "#ffffff", 0.4), (0.5, "#ffffff", 0.05), (0.5, "#ffffff", 0)])
    svg.add('<rect x="%d" y="%d" width="%d" height="%d" rx="19" fill="%s"/>'
            % (bx + 3, by + 3, bw - 6, bh - 6, glare))
    for sx, sy, size in ((cx - 46, 40, 14), (cx, 30, 20), (cx + 46, 40, 14)):
        svg.add('<polygon points="%s" fill="#ffd84a" stroke="#ffffff" stroke-width="2" '
                'stroke-linejoin="round"/>' % Kit.star_points(sx, sy, size, size * 0.45))
    title, subtitle = entry["words"][lang]
    size = fitted_size(title, 44 if lang == "en" else 40, bw - 40, 2)
    kit.words(svg, cx, baseline_for_centre(by + bh / 2, size), title, size, lang, "normal",
              spacing=2)
    pill = svg.linear([(0, "#1b2a6b"), (1, "#0d1640")])
    sub = fitted_size(subtitle, 18, 200)
    pill_w = min(bw - 60, text_width_em(subtitle) * sub + 40)
    svg.add('<rect x="%.1f" y="148" width="%.1f" height="30" rx="15" fill="%s" stroke="#ffd84a" '
            'stroke-width="1.5"/>' % (cx - pill_w / 2, pill_w, pill))
    svg.text(cx, baseline_for_centre(163, sub), subtitle, sub, kit.fonts[lang], fill="#ffe27a")
    return svg


def draw_panel(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    # Flat fill and even borders, so the box stretches as nine slices without visible seams.
    # Corners are 22 units round; every slice of up to 32 units holds a whole corner.
    svg.add('<rect x="2" y="2" width="%d" height="%d" rx="22" fill="#121b3f" opacity="0.96"/>'
            % (w - 4, h - 4))
    svg.add('<rect x="6" y="6" width="%d" height="%d" rx="18" fill="none" stroke="#4fe6e0" '
            'stroke-width="6" opacity="0.1"/>' % (w - 12, h - 12))
    svg.add('<rect x="2.5" y="2.5" width="%d" height="%d" rx="21.5" fill="none" '
            'stroke="#4fe6e0" stroke-width="2.5" opacity="0.9"/>' % (w - 5, h - 5))
    return svg


def draw_star(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    # Near white, so that the tint of the game decides its colour (gold when won, grey when not).
    fill = svg.linear([(0, "#ffffff"), (1, "#ffe9a6")])
    svg.add('<polygon points="%s" fill="%s" stroke="#c99a2e" stroke-width="1.3" '
            'stroke-linejoin="round"/>' % (Kit.star_points(w / 2, h / 2 + 1, 13.5, 6), fill))
    return svg


def draw_dot(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    # White with grey shading only: the game tints it by the dot's type.
    ball = svg.radial([(0, "#ffffff"), (0.55, "#f2f2f2"), (1, "#bdbdbd")], cx=0.5, cy=0.5,
                      r=0.5, fx=0.38, fy=0.32)
    svg.add('<circle cx="%g" cy="%g" r="13" fill="%s" stroke="#808080" stroke-width="1" '
            'stroke-opacity="0.7"/>' % (w / 2, h / 2, ball))
    return svg


def draw_dot_mark(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    cx, cy = w / 2, h / 2
    # Dark ink with a light rim: it reads on the bright yellow, green and red of the dots, and its
    # outline alone tells the three kinds apart in any colour vision.
    ink = 'fill="none" stroke="#0b1430" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"'
    rim = 'fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="4.2" stroke-linecap="round" stroke-linejoin="round"'
    mark = entry["mark"]
    if mark == "warp":
        # A portal: a ring round a dot.
        shape = '<circle cx="%g" cy="%g" r="6.2" %%s/>' % (cx, cy)
        parts = [shape % rim, shape % ink,
                 '<circle cx="%g" cy="%g" r="2.1" fill="#0b1430"/>' % (cx, cy)]
    elif mark == "turn":
        # A turn: three quarters of a circle with its arrow head.
        path = ('<path d="M%g %gA6 6 0 1 1 %g %g" %%s/><path d="M%g %gl3.2 -0.2 -0.6 3.4" %%s/>'
                % (cx + 6, cy, cx, cy - 6, cx - 2.6, cy - 7.6))
        parts = [path % (rim, rim), path % (ink, ink)]
    elif mark == "swap":
        # A swap: two arrows one above the other, pointing opposite ways.
        path = ('<path d="M%g %gh11l-3 -3M%g %gh-11l3 3" %%s/>'
                % (cx - 5.5, cy - 3, cx + 5.5, cy + 3))
        parts = [path % rim, path % ink]
    else:
        raise ValueError("unknown dot mark %r" % mark)
    for part in parts:
        svg.add(part)
    return svg


def draw_arrow(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    # Points along +x; white so that it takes the line's tint, with a dark edge for contrast.
    if entry.get("double"):
        # The arrow of a line whose direction the green dot turns: two heads, one behind the other,
        # so that it reads apart from a one-way line's arrow without its colour.
        for dx in (-4, 4):
            svg.add('<path d="M%g 5L%g 12 %g 19 %g 12z" fill="#ffffff" stroke="#000010" '
                    'stroke-opacity="0.55" stroke-width="1.3" stroke-linejoin="round"/>'
                    % (6 + dx, 17 + dx, 6 + dx, 9 + dx))
        return svg
    svg.add('<path d="M5 4.5L21 12 5 19.5 9 12z" fill="#ffffff" stroke="#000010" '
            'stroke-opacity="0.55" stroke-width="1.4" stroke-linejoin="round"/>')
    return svg


def draw_path_mark(kit, entry, state, lang):
    w, h = entry["size"]
    svg = Svg(w, h)
    cx, cy = w / 2, h / 2
    svg.add('<circle cx="%g" cy="%g" r="10.5" fill="#0b1430" fill-opacity="0.9" '
            'stroke="#ffffff" stroke-width="1.2" stroke-opacity="0.75"/>' % (cx, cy))
    if entry["mark"] == "open":
        svg.add('<circle cx="%g" cy="%g" r="5.6" fill="none" stroke="#3be37a" '
                'stroke-width="3.2"/>' % (cx, cy))
    else:
        svg.add('<path d="M%g %gl9 9M%g %gl-9 9" stroke="#ff4d5e" stroke-width="3.2" '
                'stroke-linecap="round"/>' % (cx - 4.5, cy - 4.5, cx + 4.5, cy - 4.5))
    return svg


TEMPLATES = {
    "icon_button": draw_icon_button,
    "word_button": draw_word_button,
    "big_word_button": draw_big_word_button,
    "season_tile": draw_season_tile,
    "level_cell": draw_level_cell,
    "menu_background": draw_menu_background,
    "board_background": draw_board_background,
    "shade": draw_shade,
    "title": draw_title,
    "clear_banner": draw_clear_banner,
    "clear_all_badge": draw_clear_all_badge,
    "panel": draw_panel,
    "star": draw_star,
    "dot": draw_dot,
    "dot_mark": draw_dot_mark,
    "arrow": draw_arrow,
    "path_mark": draw_path_mark,
}


# ---------------------------------------------------------------------------- the run


def jobs_for(entry):
    """(file name, state, language) of every picture an entry makes."""
    if entry["kind"] in BUTTON_KINDS:
        states = entry.get("states", ["normal", "clicked", "disabled"])
    else:
        states = ["normal"]
    languages = LANGUAGES if "words" in entry else ("en",)
    for lang in languages:
        for state in states:
            name = entry["name"] + ("" if state == "normal" else "_" + state) + ".png"
            if lang != "en":
                name = "[%s]%s" % (lang, name)
            yield name, state, lang


def render(svg_path, png_path, size):
    subprocess.run(["rsvg-convert", "--width", str(size[0]), "--height", str(size[1]),
                    "--output", png_path, svg_path], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True, help="the assets/src directory")
    parser.add_argument("--output", required=True, help="the assets/res directory")
    parser.add_argument("--svg-dir", help="keep the SVG documents here (default: a temporary "
                        "directory)")
    parser.add_argument("--jobs", type=int, default=6)
    args = parser.parse_args()

    with open(os.path.join(args.source, "pictures.toml"), "rb") as f:
        description = tomllib.load(f)
    kit = Kit(description, Icons(os.path.join(args.source, "icons")))

    with tempfile.TemporaryDirectory() as scratch:
        svg_dir = args.svg_dir or scratch
        os.makedirs(svg_dir, exist_ok=True)
        os.makedirs(args.output, exist_ok=True)
        work = []
        for entry in description["picture"]:
            template = TEMPLATES.get(entry["kind"])
            if template is None:
                sys.exit("%s: unknown kind %r" % (entry["name"], entry["kind"]))
            for file_name, state, lang in jobs_for(entry):
                svg = template(kit, entry, state, lang)
                svg_path = os.path.join(svg_dir, file_name[:-4] + ".svg")
                with open(svg_path, "w", encoding="utf-8") as f:
                    f.write(svg.document())
                work.append((svg_path, os.path.join(args.output, file_name), entry["size"]))
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for future in [pool.submit(render, *job) for job in work]:
                future.result()
    # Pictures no longer described would linger and hide a missing entry: remove them.
    made = {os.path.basename(target) for _, target, _ in work}
    for stale in sorted(f for f in os.listdir(args.output) if f.endswith(".png") and f not in made):
        os.remove(os.path.join(args.output, stale))
        print("pictures: removed %s, which pictures.toml no longer describes" % stale)
    print("pictures: %d files" % len(work))


if __name__ == "__main__":
    main()
