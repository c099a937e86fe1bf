#!/usr/bin/env python3
"""Writes a one-page PDF showing a line of text in 24-point Helvetica.

Usage: text_page.py OUT TEXT
The objects are written without a cross-reference table; qpdf (the
oracle the window tests already use) reads them by their headers and writes
the complete file.
"""
import os
import subprocess
import sys


def main():
    out = sys.argv[1]
    text = sys.argv[2].replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
    content = b"BT /F1 24 Tf 72 700 Td (" + text.encode("latin-1") + b") Tj ET"
    body = (b"%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
            b"2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
            b"3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
            b"/Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >> endobj\n"
            b"4 0 obj << /Length " + str(len(content)).encode() + b" >>\nstream\n" + content + b"\nendstream endobj\n"
            b"5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> endobj\n"
            b"trailer << /Size 6 /Root 1 0 R >>\n%%EOF\n")
    return write_through_qpdf(out, body)


def write_through_qpdf(out, body):
    """Has qpdf write the objects of BODY as the complete file OUT: 0 or its status."""
    raw = out + ".raw"
    with open(raw, "wb") as f:
        f.write(body)
    made = subprocess.run(["qpdf", raw, out], capture_output=True)
    os.remove(raw)
    return 0 if made.returncode in (0, 3) else made.returncode


if __name__ == "__main__":
    sys.exit(main())
