#!/usr/bin/env python3
"""Writes a one-page PDF of two columns of text and one article thread of
two beads that reads the right column before the left one.

Usage: thread_page.py OUT
As text_page.py, the objects are written without a cross-reference table
and qpdf writes the complete file.
"""
import sys

from text_page import write_through_qpdf


def main():
    out = sys.argv[1]
    content = (b"BT /F1 14 Tf 72 700 Td (Leftcolumn alphaword starts here) Tj ET\n"
               b"BT /F1 14 Tf 330 700 Td (Rightcolumn bravoword comes first) Tj ET\n"
               b"BT /F1 14 Tf 72 400 Td (Below the columns) Tj ET")
    body = (b"%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R /Threads [6 0 R] >> endobj\n"
            b"2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
            b"3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
            b"/Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R /B [7 0 R 8 0 R] >> endobj\n"
            b"4 0 obj << /Length " + str(len(content)).encode() + b" >>\nstream\n" + content + b"\nendstream endobj\n"
            b"5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> endobj\n"
            b"6 0 obj << /F 7 0 R /I << /Title (The story) >> >> endobj\n"
            b"7 0 obj << /T 6 0 R /N 8 0 R /V 8 0 R /P 3 0 R /R [320 660 600 730] >> endobj\n"
            b"8 0 obj << /T 6 0 R /N 7 0 R /V 7 0 R /P 3 0 R /R [60 660 310 730] >> endobj\n"
            b"trailer << /Size 9 /Root 1 0 R >>\n%%EOF\n")
    return write_through_qpdf(out, body)


if __name__ == "__main__":
    sys.exit(main())
