#!/usr/bin/env python3
"""Writes the note icons of data/icons: one small PDF file per icon, whose
first page is drawn into a note's appearance. Each icon comes in a normal
and a pressed ("Down") look. Icons are filled in yellow (DeviceRGB 1 1 0),
the colour the program recolours to a note's own colour, and outlined in
black; they are drawn with paths only, so they need no resources.

Usage: scripts/gen-note-icons.py OUTPUT_FOLDER
"""
import math
import os
import sys

SIZE = 20  # points; icons above 32 points would be scaled down on use


def num(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def polygon(points):
    ops = [f"{num(points[0][0])} {num(points[0][1])} m"]
    ops += [f"{num(x)} {num(y)} l" for x, y in points[1:]]
    return " ".join(ops) + " h"


def circle(cx, cy, r):
    k = 0.5523 * r  # control distance of a quarter circle
    return (f"{num(cx + r)} {num(cy)} m "
            f"{num(cx + r)} {num(cy + k)} {num(cx + k)} {num(cy + r)} {num(cx)} {num(cy + r)} c "
            f"{num(cx - k)} {num(cy + r)} {num(cx - r)} {num(cy + k)} {num(cx - r)} {num(cy)} c "
            f"{num(cx - r)} {num(cy - k)} {num(cx - k)} {num(cy - r)} {num(cx)} {num(cy - r)} c "
            f"{num(cx + k)} {num(cy - r)} {num(cx + r)} {num(cy - k)} {num(cx + r)} {num(cy)} c h")


def rect(x, y, w, h):
    return f"{num(x)} {num(y)} {num(w)} {num(h)} re"


def star(cx, cy, outer, inner, points=5):
    corners = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi / 2 + i * math.pi / points
        corners.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return polygon(corners)


# Each icon: the paths filled in yellow and outlined, then the strokes drawn
# in black only (lines of text, marks).
ICONS = {
    "Comment": ([polygon([(2, 7), (2, 18), (18, 18), (18, 7), (10, 7), (5, 2), (6, 7)])],
                ["5 14 m 15 14 l 5 11 m 13 11 l"]),
    "Help": ([circle(10, 10, 8.5)],
             ["7 12.5 m 7 15 13 15 13 12.5 c 13 10.5 10 10.5 10 8 c", circle(10, 5, 0.6)]),
    "Insert": ([polygon([(2, 2), (10, 18), (18, 2), (14, 2), (10, 10), (6, 2)])], []),
    "Key": ([circle(6, 10, 4.5), polygon([(10, 9), (18, 9), (18, 11), (10, 11)])],
            [circle(6, 10, 1.5), "14 9 m 14 6.5 l 16.5 9 m 16.5 6.5 l"]),
    "NewParagraph": ([polygon([(3, 8), (10, 18), (17, 8)]), rect(3, 2, 14, 4)], []),
    "Note": ([polygon([(3, 1.5), (3, 18.5), (13, 18.5), (17, 14.5), (17, 1.5)])],
             ["13 18.5 m 13 14.5 l 17 14.5 l 5.5 12 m 14.5 12 l 5.5 9 m 14.5 9 l 5.5 6 m 14.5 6 l"]),
    "Paragraph": ([circle(7.5, 13.5, 4.5), rect(9.5, 2, 2, 16), rect(13.5, 2, 2, 16),
                   polygon([(7.5, 18), (17, 18), (17, 16), (7.5, 16)])], []),
    "Star": ([star(10, 10, 9, 3.8)], []),
    "Check": ([polygon([(2, 10), (5, 13), (8.5, 9), (16, 18), (18.5, 15.5), (8.5, 3)])], []),
    "Cross": ([polygon([(2, 5), (7, 10), (2, 15), (5, 18), (10, 13), (15, 18), (18, 15), (13, 10),
                        (18, 5), (15, 2), (10, 7), (5, 2)])], []),
    "Pin": ([circle(12, 13, 5)], ["9 10 m 2.5 2.5 l", circle(13.5, 14.5, 1.2)]),
}


def content(filled, strokes, pressed):
    # The pressed look sits one unit lower right, with a heavier outline.
    shift = "1 0 0 1 0.75 -0.75 cm " if pressed else ""
    width = 1.5 if pressed else 1
    lines = [f"q {shift}{num(width)} w 1 j 1 1 0 rg 0 0 0 RG"]
    lines += [f"{path} B" for path in filled]
    lines += [f"{path} S" for path in strokes]
    lines.append("Q")
    return "\n".join(lines) + "\n"


def pdf(stream):
    data = stream.encode("ascii")
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {SIZE} {SIZE}] /Resources << >> /Contents 4 0 R >>".encode(),
        f"<< /Length {len(data)} >>\nstream\n".encode() + data + b"endstream",
    ]
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += f"{number} 0 obj\n".encode() + body + b"\nendobj\n"
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
    out += b"".join(f"{offset:010d} 00000 n \n".encode() for offset in offsets)
    out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    return bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, (filled, strokes) in ICONS.items():
        for suffix, pressed in (("", False), ("Down", True)):
            with open(os.path.join(folder, f"{name}{suffix}.pdf"), "wb") as file:
                file.write(pdf(content(filled, strokes, pressed)))


if __name__ == "__main__":
    main()
