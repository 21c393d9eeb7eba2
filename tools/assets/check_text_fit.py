#!/usr/bin/env python3
"""Warns about string-table texts that would overflow the area the game writes them in.

The areas are those of the game's layouts: dialog text 294 x 147 at size 27, toasts 294 x 142 at
size 20, the editor's help 412 x 551 at size 15, the play scene's guides 441 x 128 at size 17,
the season title one line at size 40. English and Korean are wrapped at spaces by ImageMagick
with the fonts the game's font name resolves to; Japanese, which has no spaces, is estimated one
em per glyph, wrapped anywhere. The check is an estimate: it prints warnings and never fails.
"""

import argparse
import os
import re
import subprocess

TOASTS = {"msg_level_delete_ok", "msg_level_delete_err", "msg_level_solution_updated"}
TABLES = (("strings.xml", "DejaVu-Sans"), ("[ko]strings.xml", "Noto-Sans-CJK-KR"),
          ("[ja]strings.xml", None))
LINE_HEIGHT = 1.45  # of the font size, for the CJK estimate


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


def wrapped_height(text, width, size, font):
    result = subprocess.run(["convert", "-size", "%dx" % width, "-font", font, "-pointsize",
                             str(size), "caption:" + text, "-format", "%h", "info:"],
                            capture_output=True, text=True)
    return int(result.stdout or 0)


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
    for table, font in TABLES:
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
            if needed > height:
                warnings += 1
                print("text fit: %s %s needs about %d of %d units" % (table, key, needed, height))
    print("text fit: %s" % ("every text fits" if warnings == 0 else "%d warnings" % warnings))


if __name__ == "__main__":
    main()
