#!/usr/bin/env python3
"""Tells whether a dialog keeps a margin on its right: nothing cut off there.

Usage: right_margin.py SHOT MARGIN
SHOT is a screenshot of the dialog alone, read through ImageMagick; its top
left pixel is the dialog's background. Exits 0 when the MARGIN rightmost
columns hold nothing but that background, else 1 and names the first row
drawn into them.
"""
import subprocess
import sys


def main():
    path, margin = sys.argv[1], int(sys.argv[2])
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True).stdout
    width, height = (int(n) for n in size.split())
    pixels = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    background = pixels[0:3]
    for y in range(height):
        band = pixels[(y * width + width - margin) * 3:(y + 1) * width * 3]
        if band != background * margin:
            print(f"row {y} is drawn within {margin} pixels of the right edge", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
