#!/usr/bin/env python3
"""Writes a one-page document whose strings lie in object streams, numbered
round-robin across the streams, so that reading them in number order takes
the streams in turn: STREAMS streams (32 unless given) of PER objects each
(10,486 unless given), each a string of SIZE bytes (6,400 unless given,
its number repeated). The defaults decode to 2 GB from about 2 MB of file.
The streams and the cross-reference stream are deflated a block at a time,
so the decoded data is never held whole.

usage: bench/gen-objstm-pdf.py OUT.pdf [STREAMS [PER [SIZE]]]"""
import struct
import sys
import zlib

PLAIN = {
    1: b"<< /Type /Catalog /Pages 2 0 R >>",
    2: b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>",
}
FIRST_STRING = 4


def string_text(number, size):
    """The text of string object `number`: its number repeated to `size`
    bytes, in parentheses, then a line end."""
    digits = b"%08d" % number
    body = (digits * (size // len(digits) + 1))[:size]
    return b"(" + body + b")\n"


def object_stream(numbers, size):
    """The dictionary and deflated data of an object stream of the strings
    `numbers` (equal lengths, so their places follow from their order)."""
    length = size + 3
    head = b" ".join(b"%d %d" % (n, k * length) for k, n in enumerate(numbers)) + b"\n"
    packer = zlib.compressobj(6)
    chunks = [packer.compress(head)]
    chunks += [packer.compress(string_text(n, size)) for n in numbers]
    chunks.append(packer.flush())
    data = b"".join(chunks)
    header = b"<< /Type /ObjStm /N %d /First %d /Filter /FlateDecode /Length %d >>" % (
        len(numbers), len(head), len(data))
    return header, data


def write(out, streams, per, size):
    count = streams * per
    first_stream = FIRST_STRING + count
    xref_number = first_stream + streams
    entries = {}  # number -> packed cross-reference entry
    out.write(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
    for number, body in PLAIN.items():
        entries[number] = struct.pack(">BIH", 1, out.tell(), 0)
        out.write(b"%d 0 obj\n%s\nendobj\n" % (number, body))
    for s in range(streams):
        numbers = [FIRST_STRING + k for k in range(s, count, streams)]
        for index, n in enumerate(numbers):
            entries[n] = struct.pack(">BIH", 2, first_stream + s, index)
        header, data = object_stream(numbers, size)
        entries[first_stream + s] = struct.pack(">BIH", 1, out.tell(), 0)
        out.write(b"%d 0 obj\n%s\nstream\n" % (first_stream + s, header) + data + b"\nendstream\nendobj\n")
    entries[xref_number] = struct.pack(">BIH", 1, out.tell(), 0)
    table = zlib.compress(struct.pack(">BIH", 0, 0, 65535) + b"".join(entries[n] for n in range(1, xref_number + 1)))
    where = out.tell()
    out.write(b"%d 0 obj\n<< /Type /XRef /Size %d /W [1 4 2] /Root 1 0 R /Filter /FlateDecode /Length %d >>\n"
              b"stream\n" % (xref_number, xref_number + 1, len(table)) + table + b"\nendstream\nendobj\n")
    out.write(b"startxref\n%d\n%%%%EOF\n" % where)


def main():
    if not 2 <= len(sys.argv) <= 5:
        sys.exit(__doc__)
    streams, per, size = (int(a) for a in (sys.argv[2:] + ["32", "10486", "6400"][len(sys.argv) - 2:]))
    with open(sys.argv[1], "wb") as out:
        write(out, streams, per, size)


if __name__ == "__main__":
    main()
