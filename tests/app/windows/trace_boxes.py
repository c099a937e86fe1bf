#!/usr/bin/env python3
"""Compares what two PDF files draw on a page, as mutool trace reads them.

Usage: trace_boxes.py BEFORE.pdf AFTER.pdf PAGE MOVED DX DY [NEAR]
Every path filled or stroked, image, shading and glyph of the page becomes
one element with its box on the page (points, y down from the top, as
mutool's device space). MOVED names the elements (paths, images and
shadings counted from 0 in drawing order, comma-separated) that must stand
DX and DY points from where they stood, within NEAR points (0.01 unless
given: a drag moves by whole pixels, which at actual size are a page's
size over its whole pixels); every other element must stand where it
stood, within 0.01 point. Exits 0 when so, else 1 with what differs.
"""
import re
import subprocess
import sys

PAINTS = ("fill_path", "stroke_path", "fill_image", "fill_shade")
NUMBER = r"-?[0-9.]+(?:e-?[0-9]+)?"


def matrix(text):
    values = [float(v) for v in re.findall(NUMBER, text)]
    return values if len(values) == 6 else [1, 0, 0, 1, 0, 0]


def apply(m, x, y):
    return m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]


def box(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys)) if points else (0, 0, 0, 0)


def elements(pdf, page):
    """(paints, glyphs): each paint a (tag, box), each glyph a (text, x, y)."""
    trace = subprocess.run(["mutool", "trace", pdf, str(page)], check=True, capture_output=True,
                           text=True).stdout
    paints, glyphs = [], []
    current = None  # (tag, transform, points) of the path being read
    for line in trace.splitlines():
        tag = re.match(r"\s*<(/?)(\w+)", line)
        if not tag:
            continue
        closing, name = tag.groups()
        attrs = dict(re.findall(r'(\w+)="([^"]*)"', line))
        if name in PAINTS and not closing:
            m = matrix(attrs.get("transform", ""))
            if name in ("fill_image", "fill_shade"):
                corners = [apply(m, x, y) for x, y in ((0, 0), (1, 0), (0, 1), (1, 1))]
                paints.append((name, box(corners)))
            elif line.rstrip().endswith("/>"):
                paints.append((name, (0, 0, 0, 0)))
            else:
                current = (name, m, [])
        elif closing and current and name == current[0]:
            paints.append((current[0], box(current[2])))
            current = None
        elif current and name in ("moveto", "lineto", "curveto"):
            coords = [float(attrs[k]) for k in ("x1", "y1", "x2", "y2", "x3", "y3", "x", "y") if k in attrs]
            for i in range(0, len(coords) - 1, 2):
                current[2].append(apply(current[1], coords[i], coords[i + 1]))
        elif name == "g" and not closing:
            glyphs.append((attrs.get("unicode", ""), float(attrs.get("x", 0)), float(attrs.get("y", 0))))
    return paints, glyphs


def main():
    before_pdf, after_pdf, page, moved, dx, dy = sys.argv[1:7]
    near = float(sys.argv[7]) if len(sys.argv) > 7 else 0.01
    moved = {int(i) for i in moved.split(",") if i}
    dx, dy = float(dx), float(dy)
    before, before_glyphs = elements(before_pdf, page)
    after, after_glyphs = elements(after_pdf, page)
    faults = []
    if len(before) != len(after):
        faults.append(f"{len(before)} painted elements before, {len(after)} after")
    for i, ((tag, b), (tag2, a)) in enumerate(zip(before, after)):
        shift = (dx, dy) if i in moved else (0, 0)
        want = (b[0] + shift[0], b[1] + shift[1], b[2] + shift[0], b[3] + shift[1])
        allowed = near if i in moved else 0.01
        if tag != tag2 or any(abs(w - g) > allowed for w, g in zip(want, a)):
            faults.append(f"element {i}: {tag} at {b} became {tag2} at {a}, wanted {want}")
    if len(before_glyphs) != len(after_glyphs):
        faults.append(f"{len(before_glyphs)} glyphs before, {len(after_glyphs)} after")
    for g, h in zip(before_glyphs, after_glyphs):
        if g[0] != h[0] or abs(g[1] - h[1]) > 0.01 or abs(g[2] - h[2]) > 0.01:
            faults.append(f"glyph {g} became {h}")
            break
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
