#!/usr/bin/env python3
"""Writes a one-page document carrying COUNT annotations (32,768 unless
given) in a grid over a line of text: three in four are links to a web
address, one in four is a check box of the form, drawn by one appearance
stream they share. Classic cross-reference table, no compression. The
text is set in FONT, SUBTYPE/BASEFONT (Type1/Helvetica unless given),
never embedded: TrueType/Arial,Bold asks for an installed font.

usage: bench/gen-many-annots-pdf.py OUT.pdf [COUNT [FONT]]"""
import pathlib
import sys

from pdf_objects import pdf_file

PAGE = (612, 792)


def document(count, font):
    columns = 256
    rows = max(1, (count + columns - 1) // columns)
    cell_w, cell_h = PAGE[0] / columns, PAGE[1] / rows
    text = b"BT /F1 24 Tf 72 396 Td (A page of many annotations) Tj ET"
    objects = {
        1: b"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields 6 0 R >> >>",
        3: b"<< /Length %d >>\nstream\n%s\nendstream" % (len(text), text),
        4: b"<< /Type /Font /Subtype /%s /BaseFont /%s >>" % tuple(font.encode().split(b"/", 1)),
        5: b"<< /Type /XObject /Subtype /Form /BBox [0 0 2 2] /Length 23 >>\nstream\n0 0 1 rg 0 0 2 2 re f\n\nendstream",
    }
    first = 8
    annots, fields = [], []
    for k in range(count):
        x, y = (k % columns) * cell_w, (k // columns) * cell_h
        rect = b"[%.2f %.2f %.2f %.2f]" % (x, y, x + cell_w * 0.8, y + cell_h * 0.8)
        number = first + k
        if k % 4 == 3:
            objects[number] = (b"<< /Type /Annot /Subtype /Widget /FT /Btn /T (box%d) /V /On /AS /On /Rect %s "
                               b"/P 7 0 R /AP << /N << /On 5 0 R >> >> >>" % (k, rect))
            fields.append(number)
        else:
            objects[number] = (b"<< /Type /Annot /Subtype /Link /Rect %s /Border [0 0 0] "
                               b"/A << /S /URI /URI (https://example.org/%d) >> >>" % (rect, k))
        annots.append(number)
    objects[6] = b"[%s]" % b" ".join(b"%d 0 R" % n for n in fields)
    objects[7] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Resources << /Font << /F1 4 0 R >> >> "
                  b"/Contents 3 0 R /Annots [%s] >>" % (PAGE[0], PAGE[1], b" ".join(b"%d 0 R" % n for n in annots)))
    objects[2] = b"<< /Type /Pages /Kids [7 0 R] /Count 1 >>"
    return pdf_file(objects)


def main():
    if len(sys.argv) not in (2, 3, 4) or (len(sys.argv) == 4 and "/" not in sys.argv[3]):
        sys.exit(__doc__)
    count = int(sys.argv[2]) if len(sys.argv) >= 3 else 32768
    font = sys.argv[3] if len(sys.argv) == 4 else "Type1/Helvetica"
    pathlib.Path(sys.argv[1]).write_bytes(document(count, font))


if __name__ == "__main__":
    main()
