"""Writes numbered PDF objects as a whole file: a classic cross-reference
table, no compression, object 1 the catalog. Shared by the generators of
benchmark documents."""


def pdf_file(objects):
    """The bytes of a PDF file of `objects` (number -> body bytes), numbered
    from 1 without gaps."""
    size = max(objects) + 1
    out = bytearray(b"%PDF-1.4\n")
    offsets = {}
    for n in sorted(objects):
        offsets[n] = len(out)
        out += b"%d 0 obj\n%s\nendobj\n" % (n, objects[n])
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % size
    out += b"".join(b"%010d 00000 n \n" % offsets[n] for n in range(1, size))
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, xref)
    return bytes(out)
