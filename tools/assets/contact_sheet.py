#!/usr/bin/env python3
"""Lays every picture of assets/manifest.txt out on one contact sheet with ImageMagick.

Each manifest entry gets one strip holding all of its files (the picture, its pressed and disabled
states and its [ko] and [ja] variants), each captioned with its file name; the strips are then
tiled into one sheet. Large pictures are shown shrunk; small ones at their real size.
"""

import argparse
import os
import subprocess
import tempfile

FONT = "DejaVu-Sans"
BACKGROUND = "#394056"


def manifest_groups(manifest_path):
    """(title, [file names]) for every picture entry of the manifest, in its order."""
    groups = []
    with open(manifest_path, encoding="utf-8") as f:
        for line in f:
            fields = line.split("#", 1)[0].split()
            if len(fields) < 2 or fields[0] not in ("picture", "button", "file"):
                continue
            role, name = fields[0], fields[1]
            localised = "words" in fields[3:]
            if role == "file":
                stems = [name]
            elif role == "button":
                stems = [name + ".png", name + "_clicked.png", name + "_disabled.png"]
            else:
                stems = [name + ".png"]
            files = list(stems)
            if localised:
                for lang in ("ko", "ja"):
                    files += ["[%s]%s" % (lang, stem) for stem in stems]
            groups.append((name, files))
    return groups


def run(args):
    subprocess.run(args, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--res", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    groups = manifest_groups(args.manifest)
    with tempfile.TemporaryDirectory() as scratch:
        strips = []
        for index, (title, files) in enumerate(groups):
            paths = [os.path.join(args.res, f) for f in files]
            missing = [p for p in paths if not os.path.exists(p)]
            if missing:
                raise SystemExit("contact sheet: missing %s" % ", ".join(missing))
            big = any(f.endswith("_bg.png") or f.endswith("bg01.png") for f in files)
            tile = "144x240>" if big else "196x130>"
            columns = min(len(files), 3)
            strip = os.path.join(scratch, "%03d.png" % index)
            command = ["montage", "-font", FONT, "-pointsize", "11", "-fill", "#e8ecf8",
                       "-background", BACKGROUND]
            for number, (path, name) in enumerate(zip(paths, files)):
                # ImageMagick reads brackets in a file name as a frame selection, so the
                # language variants are passed under plain names.
                plain = os.path.join(scratch, "%03d_%d.png" % (index, number))
                os.symlink(os.path.abspath(path), plain)
                command += ["-label", name, plain]
            command += ["-tile", "%dx" % columns, "-geometry", tile + "+6+4", strip]
            run(command)
            strips.append(strip)
        run(["montage", "-background", "#262b3b"] + strips +
            ["-tile", "5x", "-geometry", "+10+10", "-gravity", "north",
             os.path.join(scratch, "sheet.png")])
        # A heading, then strip the PNG time stamps so that a rerun gives the same bytes.
        run(["convert", os.path.join(scratch, "sheet.png"), "-gravity", "north",
             "-background", "#262b3b", "-splice", "0x46", "-font", FONT, "-pointsize", "22",
             "-fill", "#ffffff", "-annotate", "+0+12",
             "vorda - every picture with its pressed, disabled and language variants",
             "-depth", "8", "-define", "png:exclude-chunks=date,time", "+set", "date:create",
             "+set", "date:modify", args.output])
    print("contact sheet: %d entries -> %s" % (len(groups), args.output))


if __name__ == "__main__":
    main()
