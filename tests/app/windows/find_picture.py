#!/usr/bin/env python3
"""Tells whether a picture appears, pixel for pixel, inside a screenshot.

Usage: find_picture.py SCREENSHOT PICTURE
Both are read through ImageMagick (identify and convert) as raw RGB rows. Exits 0 and
prints the place ("x y") when every pixel of PICTURE stands at one place of
SCREENSHOT, else 1.
"""
import subprocess
import sys


def read_rows(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True).stdout
    width, height = (int(n) for n in size.split())
    pixels = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]


def main():
    shot_w, shot_h, shot = read_rows(sys.argv[1])
    pic_w, pic_h, pic = read_rows(sys.argv[2])
    first = pic[0]
    for y in range(shot_h - pic_h + 1):
        start = shot[y].find(first)
        while start >= 0:
            if start % 3 == 0:
                x = start // 3
                if all(shot[y + r][start:start + pic_w * 3] == pic[r] for r in range(pic_h)):
                    print(x, y)
                    return 0
            start = shot[y].find(first, start + 1)
    print(f"not found ({pic_w}x{pic_h} in {shot_w}x{shot_h})", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
