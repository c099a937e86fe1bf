#!/usr/bin/env python3
"""Finds the ruler's left-indent marker over a column in a screenshot.

Usage: ruler_marker.py SHOT X Y COLUMN
(X, Y) is where the page's top left corner stands in SHOT at actual size,
COLUMN the column's left edge in points from the page's left. The ruler lies
just above the page view: going up from Y in the marker's pixel column, the
first dark pixel is the foot of the marker's box; the triangle of the left
indent alone stands 6 pixels above it. Prints "x y" of that triangle and
exits 0 when the ruler is drawn there: the marker outlined, and ticks of
the scale along the column's width in the rows above. Else exits 1.
"""
import sys

from find_picture import read_rows


def main():
    width, height, rows = read_rows(sys.argv[1])
    page_x, page_y, column = int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])

    def dark(x, y):
        if not (0 <= x < width and 0 <= y < height):
            return False
        return sum(rows[y][x * 3:x * 3 + 3]) < 200

    x = page_x + int(round(column))
    foot = next((y for y in range(page_y - 1, max(page_y - 40, 0), -1) if dark(x, y)), None)
    if foot is None:
        print(f"no marker above ({x}, {page_y})", file=sys.stderr)
        return 1
    triangle = foot - 6
    # The triangle's sloped sides are dark a few pixels either side of x.
    if not any(dark(x - d, triangle) for d in range(2, 6)) or not any(dark(x + d, triangle) for d in range(2, 6)):
        print(f"no indent triangle at ({x}, {triangle})", file=sys.stderr)
        return 1
    ticks = sum(1 for tx in range(x + 8, x + 200)
                if any(dark(tx, ty) for ty in range(foot - 20, foot - 8)))
    if ticks < 15:
        print(f"no scale over the column ({ticks} marked columns)", file=sys.stderr)
        return 1
    print(x, triangle)
    return 0


if __name__ == "__main__":
    sys.exit(main())
