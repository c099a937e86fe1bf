#!/usr/bin/env python3
"""Writes the fallback font file ("UniFont" format) from GNU Unifont's bitmaps.

Usage: gen-unifont.py UNIFONT_HEX OUTPUT

UNIFONT_HEX is GNU Unifont's .hex file (Debian's unifont package, optionally
gzipped): one line per code, "CODE:BITMAP", the bitmap 16 rows of 8 or 16
pixels in hexadecimal. Each glyph becomes a procedure of PDF path operators:
every run of set pixels in a row is a rectangle, and a run repeated in the
rows below grows into one taller rectangle; the procedure fills them.

Glyph space: a pixel is 64 units, the 16-pixel em 1024 units (the FontMatrix
scales by 1/1024), the baseline two pixels above the bitmap's bottom row.
"""
import gzip
import sys

PIXEL = 64
ROWS = 16
BASELINE_ROW = 13  # the last row above the baseline, counted from the top


def rectangles(bitmap):
    """(x, y, w, h) in pixels, y of the bottom edge counted from the baseline."""
    width = len(bitmap) * 4 // ROWS
    open_runs = {}  # (x, w) -> [top row, rows]
    done = []
    for row in range(ROWS):
        bits = int(bitmap[row * width // 4:(row + 1) * width // 4], 16)
        runs = set()
        x = 0
        while x < width:
            if bits >> (width - 1 - x) & 1:
                start = x
                while x < width and bits >> (width - 1 - x) & 1:
                    x += 1
                runs.add((start, x - start))
            else:
                x += 1
        for run in list(open_runs):
            if run not in runs:
                done.append((run, open_runs.pop(run)))
        for run in runs:
            if run in open_runs:
                open_runs[run][1] += 1
            else:
                open_runs[run] = [row, 1]
    done.extend(open_runs.items())
    out = []
    for (x, w), (top, rows) in done:
        bottom_row = top + rows - 1
        out.append((x, BASELINE_ROW - bottom_row, w, rows))
    return sorted(out, key=lambda r: (-r[1], r[0]))


def procedure(bitmap):
    rects = rectangles(bitmap)
    if not rects:
        return b""
    lines = ["%d %d %d %d re" % (x * PIXEL, y * PIXEL, w * PIXEL, h * PIXEL) for x, y, w, h in rects]
    return ("\n".join(lines) + "\nf\n").encode("ascii")


def read_hex(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="ascii") as source:
        for line in source:
            code, _, bitmap = line.strip().partition(":")
            if not bitmap or len(bitmap) not in (32, 64):
                continue
            value = int(code, 16)
            if value <= 0xFFFF:
                yield value, bitmap


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, output = sys.argv[1], sys.argv[2]
    body = bytearray(b"UniFont Format File: GNU Unifont glyphs as path procedures\n")
    offsets = []
    for code, bitmap in read_hex(source):
        proc = procedure(bitmap)
        offsets.append((code, len(body)))
        body += b"U+%04X %X\n" % (code, len(proc))
        body += proc
    xref = len(body)
    body += b"Offsets:%X\n" % len(offsets)
    for code, offset in offsets:
        body += b"%X %X\n" % (code, offset)
    body += b"<< /FontName /Unifont /FontMatrix [0.0009765625 0 0 0.0009765625 0 0] >>\n"
    body += b"\n%7X" % xref
    temporary = output + ".tmp"
    with open(temporary, "wb") as out:
        out.write(body)
    import os
    os.replace(temporary, output)


if __name__ == "__main__":
    main()
