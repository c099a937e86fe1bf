#!/usr/bin/env python3
"""Writes a PDF of PAGES pages, each of forty lines of plain English words
(every one in the dictionary) in 12-point Helvetica.

Usage: word_pages.py OUT PAGES
The objects are written without a cross-reference table; qpdf writes the
complete file.
"""
import os
import subprocess
import sys

LINE = "the sea is calm and the wind is soft over the long white sand"


def main():
    out, pages = sys.argv[1], int(sys.argv[2])
    lines = b" ".join(b"(" + LINE.encode() + b") Tj 0 -16 Td" for _ in range(40))
    content = b"BT /F1 12 Tf 72 740 Td " + lines + b" ET"
    first_page = 5
    kids = b" ".join(b"%d 0 R" % (first_page + i) for i in range(pages))
    body = [b"%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n",
            b"2 0 obj << /Type /Pages /Kids [" + kids + b"] /Count %d >> endobj\n" % pages,
            b"3 0 obj << /Length %d >>\nstream\n" % len(content) + content + b"\nendstream endobj\n",
            b"4 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> endobj\n"]
    for i in range(pages):
        body.append(b"%d 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                    b"/Resources << /Font << /F1 4 0 R >> >> /Contents 3 0 R >> endobj\n" % (first_page + i))
    body.append(b"trailer << /Size %d /Root 1 0 R >>\n%%%%EOF\n" % (first_page + pages))
    raw = out + ".raw"
    with open(raw, "wb") as f:
        f.write(b"".join(body))
    made = subprocess.run(["qpdf", raw, out], capture_output=True)
    os.remove(raw)
    return 0 if made.returncode in (0, 3) else made.returncode


if __name__ == "__main__":
    sys.exit(main())
