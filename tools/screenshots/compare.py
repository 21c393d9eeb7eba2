#!/usr/bin/env python3
"""compare.py BEFORE_DIR AFTER_DIR: for every PNG of BEFORE_DIR, the largest and the mean
difference of a colour channel (0..255) against the picture of the same name in AFTER_DIR, and the
share of pixels where some channel differs by more than 8. Reads 8-bit RGB/RGBA PNGs itself."""
import os
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(path + ": only 8-bit RGB/RGBA without interlacing")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    rgb = bytearray()
    for line in rows:
        if bpp == 3:
            rgb += line
        else:
            for i in range(0, stride, 4):
                rgb += line[i:i + 3]
    return width, height, rgb


def main():
    before_dir, after_dir = sys.argv[1], sys.argv[2]
    print("%-30s %5s %8s %9s" % ("picture", "max", "mean", ">8"))
    worst, total_mean, count = 0, 0.0, 0
    for name in sorted(os.listdir(before_dir)):
        if not name.endswith(".png"):
            continue
        after = os.path.join(after_dir, name)
        if not os.path.exists(after):
            print("%-30s missing" % name)
            continue
        w1, h1, a = read_png(os.path.join(before_dir, name))
        w2, h2, b = read_png(after)
        if (w1, h1) != (w2, h2):
            print("%-30s size %dx%d against %dx%d" % (name, w1, h1, w2, h2))
            continue
        diffs = [abs(x - y) for x, y in zip(a, b)]
        far = sum(1 for i in range(0, len(diffs), 3) if max(diffs[i:i + 3]) > 8)
        mean = sum(diffs) / len(diffs)
        print("%-30s %5d %8.3f %8.3f%%" % (name, max(diffs), mean, 100.0 * far / (w1 * h1)))
        worst, total_mean, count = max(worst, max(diffs)), total_mean + mean, count + 1
    if count:
        print("%-30s %5d %8.3f" % ("all %d pictures" % count, worst, total_mean / count))


if __name__ == "__main__":
    main()
