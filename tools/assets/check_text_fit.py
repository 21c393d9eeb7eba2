#!/usr/bin/env python3
"""Warns about string-table texts that would overflow the area the game writes them in.

The areas are those of the game's layouts: dialog text 294 x 147 at size 27, toasts 294 x 142 at
size 20, the editor's help 412 x 551 at size 15, the play scene's guides 441 x 128 at size 17,
the season title one line at size 40. English and Korean are wrapped at spaces by ImageMagick
with the fonts the game's font name resolves to; Japanese, which has no spaces, is estimated one
em per glyph, wrapped anywhere. Every line is as high as the game makes it: the line spacing of
its main font (DejaVu Sans), whichever font draws the characters. The check is an estimate: it
prints warnings and never fails.
"""

import argparse
import os
import re
import subprocess

TOASTS = {"msg_level_delete_ok", "msg_level_delete_err", "msg_level_solution_updated", "msg_import_ok",
          "msg_import_no_level", "msg_import_damaged", "msg_import_err", "msg_no_solution_found"}
# The table, and the language whose font fontconfig gives the game for its characters (English:
# the main font itself; Japanese: estimated, see above).
TABLES = (("strings.xml", "en"), ("[ko]strings.xml", "ko"), ("[ja]strings.xml", None))
# The game's lines, of the font size: DejaVu Sans's ascent plus descent (1901 + 483 of 2048 units).
LINE_HEIGHT = 1.164


def area(key):
    """(width, height, font size) of the place the game writes the text of `key`."""
    if key == "msg_help_level_editor":
        return 412, 551, 15
    if key.startswith("HELP_"):
        return 441, 128, 17
    if key == "season":
        return 480, 70, 40
    if key in TOASTS:
        return 294, 142, 20
    return 294, 147, 27


def font_file(language):
    """The file of the face the game draws `language` with: fontconfig's first sans-serif face that
    covers it, as the game asks (the main font, DejaVu Sans, for English)."""
    pattern = "DejaVu Sans" if language == "en" else "sans-serif:lang=" + language
    result = subprocess.run(["fc-match", "--format=%{file}", pattern], capture_output=True, text=True)
    return result.stdout.strip() or None


def magick_height(font, size, what, width=None):
    result = subprocess.run(["convert"] + (["-size", "%dx" % width] if width else []) +
                            ["-font", font, "-pointsize", str(size), what, "-format", "%h", "info:"],
                            capture_output=True, text=True)
    return int(result.stdout or 0)


def wrapped_height(text, width, size, font):
    """The height of `text` wrapped to `width`, or None when ImageMagick cannot lay it out."""
    # ImageMagick spaces the lines by the font it draws with (a CJK font's are wider apart than
    # the game's): the lines are counted, then given the game's height. Each paragraph is laid
    # out on its own: a long caption of many lines can fail in ImageMagick where its parts do not.
    one_line = magick_height(font, size, "label:Ag")
    if not one_line:
        return None
    lines = 0
    for paragraph in text.split("\n"):
        if not paragraph:
            lines += 1
            continue
        height = magick_height(font, size, "caption:" + paragraph, width)
        if not height:
            return None
        lines += round(height / one_line)
    return round(lines * size * LINE_HEIGHT)


def estimated_cjk_height(text, width, size):
    lines = 0
    for paragraph in text.split("\n"):
        used, count = 0.0, 1
        for ch in paragraph:
            advance = size if ord(ch) >= 0x2E80 else size * 0.6
            if used + advance > width:
                count += 1
                used = 0.0
            used += advance
        lines += count
    return round(lines * size * LINE_HEIGHT)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--res", required=True)
    args = parser.parse_args()
    warnings = 0
    for table, language in TABLES:
        font = font_file(language) if language else None
        with open(os.path.join(args.res, table), encoding="utf-8") as f:
            source = f.read()
        for key, value in re.findall(r'<string name="([^"]+)">(.*?)</string>', source, re.S):
            # The prices are three digits; line breaks are written \n.
            text = value.strip('"').replace("\\n", "\n").replace("%d", "300")
            width, height, size = area(key)
            if font:
                needed = wrapped_height(text, width, size, font)
            else:
                needed = estimated_cjk_height(text, width, size)
            if needed is None:
                warnings += 1
                print("text fit: %s %s could not be measured (ImageMagick with %s)" % (table, key, font))
            elif needed > height:
                warnings += 1
                print("text fit: %s %s needs about %d of %d units" % (table, key, needed, height))
    print("text fit: %s" % ("every text fits" if warnings == 0 else "%d warnings" % warnings))


if __name__ == "__main__":
    main()
