#!/usr/bin/env python3
"""Tells whether what a dialog's right-hand frame holds stays inside it.

Usage: frame_inside.py SHOT
SHOT is a screenshot of the dialog alone, read through ImageMagick as raw RGB
rows; its top left pixel is the dialog's background. The frame's right side is
the column where most rows end (their last pixel other than the background),
over at least MIN_FRAME rows; the frame spans the run of rows around its
longest stretch that reach that column. Over those rows nothing may stand on
the frame's line, to its right, or touching it from inside. Exits 0 and prints "frame X FIRST LAST" when all stays inside,
else 1 and says which row sticks out.
"""
import collections
import subprocess
import sys

MIN_FRAME = 60
# The rounded corners of the frame: rows at its top and bottom left unchecked.
CORNER = 4


def read_rows(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True).stdout
    width, height = (int(n) for n in size.split())
    pixels = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return width, height, [[pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] for x in range(width)]
                           for y in range(height)]


def last_drawn(row, background):
    for x in range(len(row) - 1, -1, -1):
        if row[x] != background:
            return x
    return -1


def frame_rows(rows, ends, frame, line):
    """The first and last row of the frame: the longest stretch of rows ending
    on its line, widened over the rows next to it that reach the line."""
    best, start = (0, -1), None
    for y, end in enumerate(ends + [-1]):
        on_line = end == frame and rows[y][frame] == line
        if on_line and start is None:
            start = y
        elif not on_line and start is not None:
            best = max(best, (y - start, start))
            start = None
    first = best[1]
    last = first + best[0] - 1
    while first > 0 and ends[first - 1] >= frame:
        first -= 1
    while last + 1 < len(ends) and ends[last + 1] >= frame:
        last += 1
    return first, last


def main():
    width, height, rows = read_rows(sys.argv[1])
    background = rows[0][0]
    ends = [last_drawn(row, background) for row in rows]
    frame, count = collections.Counter(x for x in ends if x >= 0).most_common(1)[0]
    if count < MIN_FRAME:
        print(f"no frame: the most rows ({count}) end at column {frame}", file=sys.stderr)
        return 1
    line = rows[[y for y in range(height) if ends[y] == frame][count // 2]][frame]
    first, last = frame_rows(rows, ends, frame, line)
    for y in range(first + CORNER, last - CORNER + 1):
        row = rows[y]
        if ends[y] > frame:
            print(f"row {y} reaches column {ends[y]}, beyond the frame's {frame}", file=sys.stderr)
            return 1
        if row[frame] != line:
            print(f"row {y} covers the frame's line at column {frame}", file=sys.stderr)
            return 1
        if row[frame - 1] != background and row[frame - 1] != line:
            print(f"row {y} touches the frame's line from inside", file=sys.stderr)
            return 1
    print("frame", frame, first, last)
    return 0


if __name__ == "__main__":
    sys.exit(main())
