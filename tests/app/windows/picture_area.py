#!/usr/bin/env python3
"""Measures a screenshot of the program's window.

Usage: picture_area.py box SHOT R G B
         prints "x y width height" of the smallest rectangle holding every
         pixel of colour R G B (the page view's workspace around a page
         fitted in the window: the view's client area); exits 1 without one.
       picture_area.py count SHOT X Y WIDTH HEIGHT R G B
         prints how many pixels of that rectangle have colour R G B.
Pictures are read through ImageMagick (identify and convert) as RGB rows.
"""
import subprocess
import sys


def read_rows(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True).stdout
    width, height = (int(n) for n in size.split())
    pixels = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return width, height, pixels


def main():
    command, path = sys.argv[1], sys.argv[2]
    width, height, pixels = read_rows(path)
    colour = bytes(int(v) for v in sys.argv[-3:])
    if command == "box":
        xs, ys = [], []
        for y in range(height):
            row = pixels[y * width * 3:(y + 1) * width * 3]
            first = next((x for x in range(width) if row[x * 3:x * 3 + 3] == colour), None)
            if first is None:
                continue
            last = max(x for x in range(width) if row[x * 3:x * 3 + 3] == colour)
            xs += [first, last]
            ys.append(y)
        if not ys:
            return 1
        print(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
        return 0
    left, top, w, h = (int(v) for v in sys.argv[3:7])
    count = 0
    for y in range(top, min(top + h, height)):
        for x in range(left, min(left + w, width)):
            count += pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] == colour
    print(count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
