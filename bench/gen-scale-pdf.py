#!/usr/bin/env python3
"""Writes one page whose work outgrows its file, of KIND at SIZE (a default
for each kind): a few kilobytes standing for gigabytes of naive work.

  long-string   one shown string of SIZE characters (2,000,000), repeated
                words, compressed
  nested-clips  SIZE nested `q 0 0 10 10 re W n` (100,000), a line of
                text, then SIZE `Q`
  many-paths    SIZE path operators (1,000,000: moves, lines, curves and
                closes, filled now and then), then a line of text
  image-flate   an RGB image of SIZE x SIZE samples (10,000) whose Flate
                data inflate to all of them: a small file, a huge image
  image-jpeg    a baseline JPEG whose frame header claims SIZE x SIZE
                samples (60,000) with a few bytes of scan
  image-ccitt   a CCITT G4 image of SIZE x SIZE samples (60,000) whose data
                end at once
  image-jbig2   a JBIG2 page and generic region of SIZE x SIZE (60,000)
                whose arithmetic data are a few bytes
  image-jpx     a JPEG 2000 codestream of one tile of SIZE x SIZE samples
                (60,000) whose tile data are a few bytes
  mesh-free, mesh-lattice, mesh-coons, mesh-tensor
                a mesh shading of that type (4 to 7) filling the page with
                SIZE bytes (16,384) of triangles or patches whose points lie
                anywhere on the page, coloured through a function, then a
                line of text

usage: bench/gen-scale-pdf.py KIND OUT.pdf [SIZE]"""
import pathlib
import random
import struct
import sys
import zlib

from pdf_objects import pdf_file

FONT = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
TEXT = b"BT /F1 24 Tf 72 700 Td (Text after the work) Tj ET\n"


def page_file(content, more=None, resources=b""):
    """A one-page file of `content` (compressed) with Helvetica as /F1, the
    objects `more` (number -> body) and the page's `resources` besides the
    font."""
    data = zlib.compress(content, 9)
    objects = {
        1: b"<< /Type /Catalog /Pages 2 0 R >>",
        2: b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
           b"/Resources << /Font << /F1 5 0 R >> %s >> >>" % resources,
        4: b"<< /Length %d /Filter /FlateDecode >>\nstream\n%s\nendstream" % (len(data), data),
        5: FONT,
    }
    objects.update(more or {})
    return pdf_file(objects)


def long_string(size):
    words = (b"alpha beta gamma delta epsilon zeta eta theta " * (size // 48 + 1))[:size]
    return page_file(b"BT /F1 1 Tf 10 400 Td (" + words + b") Tj ET\n")


def nested_clips(size):
    return page_file(b"q 0 0 10 10 re W n\n" * size + TEXT + b"Q\n" * size)


def many_paths(size):
    cycle = [b"10 10 m", b"20 30 l", b"30 10 40 30 50 10 c", b"h", b"60 60 l", b"70 70 80 60 v", b"f"]
    ops = b"\n".join(cycle[k % len(cycle)] for k in range(size))
    return page_file(ops + b"\n" + TEXT)


def image(size, extra, data):
    """An image XObject named /Im6 drawn over the page, then the text."""
    dictionary = b"<< /Type /XObject /Subtype /Image /Width %d /Height %d %s /Length %d >>" % (
        size, size, extra, len(data))
    body = dictionary + b"\nstream\n" + data + b"\nendstream"
    return page_file(b"q 612 0 0 792 0 0 cm /Im6 Do Q\n" + TEXT, {6: body}, b"/XObject << /Im6 6 0 R >>")


def image_flate(size):
    packer = zlib.compressobj(9)
    row = bytes(size * 3)
    data = b"".join(packer.compress(row) for _ in range(size)) + packer.flush()
    return image(size, b"/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode", data)


def image_jpeg(size):
    # SOI, a quantisation table, a frame of one component SIZE x SIZE, a DC
    # and an AC table of one code each, a scan of a few bytes, no EOI.
    quant = b"\xff\xdb\x00\x43\x00" + bytes([1] * 64)
    frame = b"\xff\xc0\x00\x0b\x08" + size.to_bytes(2, "big") * 2 + b"\x01\x01\x11\x00"
    dc = b"\xff\xc4\x00\x14\x00" + bytes([1] + [0] * 15) + b"\x00"
    ac = b"\xff\xc4\x00\x14\x10" + bytes([1] + [0] * 15) + b"\x00"
    scan = b"\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00" + b"\x00" * 16
    data = b"\xff\xd8" + quant + frame + dc + ac + scan
    return image(size, b"/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode", data)


def image_ccitt(size):
    return image(size, b"/ImageMask true /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns %d /Rows %d >>"
                 % (size, size), b"\x00\x00\x00\x00")


def jbig2_segment(number, kind, data):
    """An embedded JBIG2 segment on page 1, referring to none."""
    return number.to_bytes(4, "big") + bytes([kind, 0, 1]) + len(data).to_bytes(4, "big") + data


def image_jbig2(size):
    side = size.to_bytes(4, "big")
    page_info = side + side + bytes(8) + b"\x00\x00\x00"
    region = side + side + bytes(8) + b"\x00" + b"\x00" + bytes([3, 0xFF, 0xFD, 0xFF, 2, 0xFE, 0xFE, 0xFE])
    data = jbig2_segment(0, 48, page_info) + jbig2_segment(1, 38, region + b"\x00\x01\x02\x03")
    return image(size, b"/ImageMask true /Filter /JBIG2Decode", data)


def image_jpx(size):
    side = size.to_bytes(4, "big")
    siz = (b"\x00\x00" + side + side + bytes(8) + side + side + bytes(8) + b"\x00\x01" + b"\x07\x01\x01")
    siz = b"\xff\x51" + (len(siz) + 2).to_bytes(2, "big") + siz
    cod = b"\xff\x52\x00\x0c\x00\x00\x00\x01\x00\x05\x04\x04\x00\x01"
    qcd = b"\xff\x5c" + (3 + 16).to_bytes(2, "big") + b"\x40" + bytes([8 << 3] * 16)
    sot = b"\xff\x90\x00\x0a\x00\x00\x00\x00\x00\x00\x00\x01"
    data = b"\xff\x4f" + siz + cod + qcd + sot + b"\xff\x93" + b"\x00\x01\x02\x03" + b"\xff\xd9"
    return image(size, b"/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /JPXDecode", data)


def mesh(shading_type, size):
    """A mesh of `shading_type` (4 to 7) of about `size` bytes: 16-bit
    coordinates over the page, one 16-bit place along a function from red to
    blue a colour, 8-bit flags; the same pseudo-random points each time."""
    rng = random.Random(shading_type)
    point = lambda: struct.pack(">HH", rng.randrange(65536), rng.randrange(65536))
    colour = lambda: struct.pack(">H", rng.randrange(65536))
    data, patches = bytearray(), shading_type >= 6
    inner = 4 if shading_type == 7 else 0
    while len(data) < size:
        if shading_type == 5:
            data += point() + colour()
        elif not patches:
            flag = 0 if not data else rng.choice((0, 1, 2, 2, 1))
            data += bytes([flag]) + point() + colour()
            data += b"".join(bytes([0]) + point() + colour() for _ in range(2 if flag == 0 else 0))
        else:
            flag = 0 if not data else rng.randrange(1, 4)
            points, colours = (12 + inner, 4) if flag == 0 else (8 + inner, 2)
            data += bytes([flag]) + b"".join(point() for _ in range(points))
            data += b"".join(colour() for _ in range(colours))
    packing = b"/BitsPerCoordinate 16 /BitsPerComponent 16 /Decode [0 612 0 792 0 1]"
    packing += b" /VerticesPerRow 32" if shading_type == 5 else b" /BitsPerFlag 8"
    body = (b"<< /ShadingType %d /ColorSpace /DeviceRGB %s /Function << /FunctionType 2 /Domain [0 1]"
            b" /C0 [1 0 0] /C1 [0 0 1] /N 1 >> /Length %d >>\nstream\n" % (shading_type, packing, len(data)))
    shading = body + bytes(data) + b"\nendstream"
    content = b"q /Sh6 sh Q\n" + TEXT
    return page_file(content, {6: shading}, b"/Shading << /Sh6 6 0 R >>")


KINDS = {"long-string": (long_string, 2000000), "nested-clips": (nested_clips, 100000),
         "many-paths": (many_paths, 1000000), "image-flate": (image_flate, 10000),
         "image-jpeg": (image_jpeg, 60000), "image-ccitt": (image_ccitt, 60000),
         "image-jbig2": (image_jbig2, 60000), "image-jpx": (image_jpx, 60000),
         "mesh-free": (lambda size: mesh(4, size), 16384), "mesh-lattice": (lambda size: mesh(5, size), 16384),
         "mesh-coons": (lambda size: mesh(6, size), 16384), "mesh-tensor": (lambda size: mesh(7, size), 16384)}


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in KINDS:
        sys.exit(__doc__)
    make, size = KINDS[sys.argv[1]]
    pathlib.Path(sys.argv[2]).write_bytes(make(int(sys.argv[3]) if len(sys.argv) == 4 else size))


if __name__ == "__main__":
    main()
