#!/usr/bin/env python3
"""Where two pictures of one size differ.

Usage: changed_box.py FIRST SECOND [LEFT TOP RIGHT BOTTOM]
Both are read through ImageMagick as raw RGB rows. Prints the smallest box
"left top right bottom" (right and bottom exclusive) holding every pixel
that differs, within the given box when there is one; prints nothing and
exits 1 when no pixel differs there.
"""
import sys

from find_picture import read_rows


def main():
    width, height, first = read_rows(sys.argv[1])
    width2, height2, second = read_rows(sys.argv[2])
    if (width, height) != (width2, height2):
        print(f"sizes differ: {width}x{height} and {width2}x{height2}", file=sys.stderr)
        return 2
    left, top, right, bottom = (int(n) for n in sys.argv[3:7]) if len(sys.argv) >= 7 else (0, 0, width, height)
    left, top, right, bottom = max(left, 0), max(top, 0), min(right, width), min(bottom, height)
    box = None
    for y in range(top, bottom):
        a, b = first[y], second[y]
        if a[3 * left:3 * right] == b[3 * left:3 * right]:
            continue
        for x in range(left, right):
            if a[3 * x:3 * x + 3] != b[3 * x:3 * x + 3]:
                box = [x, y, x + 1, y + 1] if box is None else [min(box[0], x), box[1], max(box[2], x + 1), y + 1]
    if box is None:
        return 1
    print(*box)
    return 0


if __name__ == "__main__":
    sys.exit(main())
