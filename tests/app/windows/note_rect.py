#!/usr/bin/env python3
"""Checks a note's /Rect in a PDF file as qpdf reads it.

Usage: note_rect.py FILE NM LEFT TOP WIDTH HEIGHT [TEXT]
Finds the Text annotation whose /NM is NM (qpdf --json) and exits 0 when its
rectangle's left and top lie within 1.5 points of LEFT and TOP and its size
within a point of WIDTH x HEIGHT (icons are whole pixels), and its /Contents
holds TEXT when given; else prints what it found and exits 1.
"""
import sys

from qpdf_notes import find_note


def main():
    path, nm = sys.argv[1], sys.argv[2]
    left, top, width, height = (float(v) for v in sys.argv[3:7])
    text = sys.argv[7] if len(sys.argv) > 7 else ""
    value = find_note(path, nm)
    if value is not None:
        x0, y0, x1, y1 = (float(v) for v in value["/Rect"])
        x0, x1 = min(x0, x1), max(x0, x1)
        y0, y1 = min(y0, y1), max(y0, y1)
        placed = abs(x0 - left) <= 1.5 and abs(y1 - top) <= 1.5
        sized = abs(x1 - x0 - width) <= 1 and abs(y1 - y0 - height) <= 1
        if placed and sized and text in value.get("/Contents", ""):
            return 0
        print(f"the note's /Rect is {value['/Rect']}, its /Contents {value.get('/Contents')}", file=sys.stderr)
        return 1
    print(f"no note {nm} in {path}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
