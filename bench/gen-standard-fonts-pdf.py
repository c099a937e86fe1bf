#!/usr/bin/env python3
"""Writes a long text document whose fonts have no programs: the licence
texts of /usr/share/common-licenses (Debian's base-files) set in the twelve
Latin standard fonts, paragraph by paragraph, with a line of Symbol and one
of ZapfDingbats on every page; no font is embedded, so every reader draws
them with fonts of its own. Classic cross-reference table, no compression.

usage: bench/gen-standard-fonts-pdf.py OUT.pdf"""
import pathlib
import sys
import textwrap

from pdf_objects import pdf_file

LICENCES = pathlib.Path("/usr/share/common-licenses")
LATIN = ["Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic", "Helvetica", "Helvetica-Bold",
         "Helvetica-Oblique", "Helvetica-BoldOblique", "Courier", "Courier-Bold", "Courier-Oblique",
         "Courier-BoldOblique"]
PAGE = (612, 792)
MARGIN = 54
SIZE = 10
LEADING = 12
LINES = (PAGE[1] - 2 * MARGIN) // LEADING - 2  # two lines kept for the symbol fonts
COLUMNS = {"Courier": 82}  # characters a line; the others fit more
SYMBOLS = bytes(range(0x21, 0x7f))


def paragraphs():
    for path in sorted(LICENCES.iterdir()):
        if path.is_symlink() or not path.is_file():
            continue
        for block in path.read_text(encoding="latin-1").split("\n\n"):
            text = " ".join(block.split())
            if text:
                yield text


def pdf_text(line):
    data = line.encode("cp1252", errors="replace")
    return data.replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)")


def typeset():
    """The pages, each a list of (font number, text bytes) lines."""
    pages, page = [], []
    for number, text in enumerate(paragraphs()):
        font = number % len(LATIN)
        width = COLUMNS.get(LATIN[font].split("-")[0], 100)
        for line in textwrap.wrap(text, width) + [""]:
            if len(page) == LINES:
                pages.append(page)
                page = []
            page.append((font, pdf_text(line)))
    return pages + [page] if page else pages


def content(lines):
    out = [b"BT %d TL %d %d Td" % (LEADING, MARGIN, PAGE[1] - MARGIN)]
    current = None
    for font, text in lines:
        if font != current:
            out.append(b"/F%d %d Tf" % (font, SIZE))
            current = font
        out.append(b"(" + text + b") '")
    for font in (len(LATIN), len(LATIN) + 1):
        out.append(b"/F%d %d Tf (%s) '" % (font, SIZE, pdf_text(SYMBOLS.decode("latin-1"))))
    return b"\n".join(out + [b"ET"])


def document(pages):
    fonts = {}
    objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>"}
    names = LATIN + ["Symbol", "ZapfDingbats"]
    for k, name in enumerate(names):
        encoding = b" /Encoding /WinAnsiEncoding" if k < len(LATIN) else b""
        objects[3 + k] = b"<< /Type /Font /Subtype /Type1 /BaseFont /%s%s >>" % (name.encode(), encoding)
        fonts[k] = 3 + k
    resources = b"<< /Font << " + b" ".join(b"/F%d %d 0 R" % (k, n) for k, n in fonts.items()) + b" >> >>"
    kids = []
    number = 3 + len(names)
    for lines in pages:
        data = content(lines)
        objects[number] = b"<< /Length %d >>\nstream\n%s\nendstream" % (len(data), data)
        objects[number + 1] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Resources %s /Contents %d 0 R >>"
                               % (PAGE[0], PAGE[1], resources, number))
        kids.append(number + 1)
        number += 2
    objects[2] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(b"%d 0 R" % k for k in kids), len(kids))
    return pdf_file(objects)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    pathlib.Path(sys.argv[1]).write_bytes(document(typeset()))


if __name__ == "__main__":
    main()
