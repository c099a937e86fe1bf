#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into seeds/<target>/.

Kept for the record; the seeds are committed and nothing runs this script.
Filter and fax seeds are the fixtures of tests/fixtures behind the parameter
bytes their target reads first (see fuzz/targets/*.cpp)."""
import base64
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
FIXTURES = HERE.parent / "tests" / "fixtures"
NO_LIMIT = 0  # limit byte below 128: no limit
NO_PREDICTOR = bytes([255, 0, 0, 0, 0])
PREDICTORS = [1, 2, 10, 11, 12, 13, 14, 15, 3, 0, -1]
BITS = [1, 2, 4, 8, 16, 0, 3, 32]


def predictor(pred, colors, bits, columns):
    return bytes([PREDICTORS.index(pred), colors + 1, BITS.index(bits)]) + struct.pack(">H", columns + 1)


def fixture(name):
    return (FIXTURES / name).read_bytes()


def a85_decoded(name):
    data = fixture(name).strip()
    if data.startswith(b"<~"):
        data = data[2:]
    data = data.split(b"~>")[0]
    return base64.a85decode(data, adobe=False, ignorechars=b" \t\r\n\x0c")


def eexec(plain, key=55665):
    out = bytearray()
    for p in plain:
        c = p ^ (key >> 8)
        key = ((c + key) * 52845 + 22719) & 0xFFFF
        out.append(c)
    return bytes(out)


DOCUMENT = b"""%PDF-1.4
1 0 obj
<< /Type /Catalog /Pages 2 0 R /Names [ (a\\(b\\)\\n\\101) <48656C6C6F> ] >>
endobj
2 0 obj
<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612.5 -.5] >>
endobj
3 0 obj
[ 1 2.5 -3 +4 /Name#20x true false null { 1 2 } ]
endobj
trailer
<< /Root 1 0 R /Size 4 >>
startxref
0
%%EOF
"""

PROGRAM = b"""1 1 4 { 3 string } for count array 0 get
currentfile 2 string readstring XY
5 true { 1 } if false { 2 } { 3 } ifelse [ 1 2 ] cvx exec
<< /a 1 /b [ 2 ] >> /a known mark 1 2 cleartomark
1 2 3 2 copy 2 index exch type stop
BX unknownword EX
"""

FONT_TEXT = b"%!PS-AdobeFont-1.0: Test\n/FontName /Test def\ncurrentfile eexec\n"


def seeds():
    content = [fixture("filters/ahx-content.out"), fixture("filters/a85-flate-content.out")]
    flate_params = {
        "png-rgb-paeth": (15, 3, 8, 32), "png16-rgb-paeth": (15, 3, 16, 32),
        "png4-gray-mixed": (15, 1, 4, 32), "tiff8-rgb": (2, 3, 8, 7),
        "tiff16-cmyk": (2, 4, 16, 5), "tiff1-gray": (2, 1, 1, 21),
    }
    yield "scanner", "document", b"\x00" + DOCUMENT
    yield "scanner", "content", b"\x01" + content[1]
    yield "scanner", "font-program", b"\x03" + FONT_TEXT + b"\x80\x02\x06\x00\x00\x00" + eexec(b"abcd dup")
    yield "interp_document", "document", DOCUMENT
    yield "interp_document", "program", PROGRAM
    for k, text in enumerate(content):
        yield "interp_content", f"content-{k}", text
    yield "ahx", "content", bytes([0, NO_LIMIT]) + fixture("filters/ahx-content.raw")
    yield "ahx", "content-limit", bytes([2, 128 + 3]) + fixture("filters/ahx-content.raw")
    yield "a85", "image", bytes([1, NO_LIMIT]) + fixture("filters/a85-image.raw")
    yield "a85", "content", bytes([2, NO_LIMIT]) + fixture("filters/a85-flate-content.raw")
    yield "lzw", "image", bytes([0]) + NO_PREDICTOR + fixture("filters/lzw-image.raw")
    yield "lzw", "content", bytes([5]) + NO_PREDICTOR + a85_decoded("filters/a85-lzw-content.raw")
    yield "lzw", "png-rgb-paeth", bytes([2]) + predictor(15, 3, 8, 32) + fixture("filters/lzw-png-rgb-paeth.raw")
    flate_content = a85_decoded("filters/a85-flate-content.raw")
    yield "flate", "content", bytes([0, NO_LIMIT, 0]) + NO_PREDICTOR + flate_content
    yield "flate", "content-inline", bytes([1, NO_LIMIT, 1]) + NO_PREDICTOR + flate_content
    for name, params in flate_params.items():
        yield "flate", name, bytes([len(name) % 3, NO_LIMIT, 0]) + predictor(*params) + fixture(f"filters/{name}.raw")
    yield "runlength", "image", bytes([0, NO_LIMIT]) + fixture("filters/rl-image.raw")
    yield "runlength", "image-mixed", bytes([2, 128 + 20]) + fixture("filters/rl-image.raw")
    cipher = eexec(b"\x11\x22\x33\x44" + b"dup /Private 8 dict dup begin\n/RD{string currentfile exch readstring pop}")
    yield "eexec", "binary", bytes([0, NO_LIMIT, 4]) + cipher
    yield "eexec", "binary-none-first", bytes([2, NO_LIMIT, 0]) + cipher
    samples = [("pattern.g3", 0, 1, 0), ("pattern.g3-2d", 1, 1, 0), ("pattern.g4", -1, 0, 0),
               ("pattern.mh-aligned", 0, 0, 1), ("runs.g3fill", 0, 1, 1), ("runs.g4", -1, 0, 0)]
    for name, k, eol, align in samples:
        width = 237 if name.startswith("pattern") else 2800
        flags = 8 | eol << 1 | align << 2 | (0x80 if width > 2048 else 0)
        columns = struct.pack(">BH", width >> 16, width & 0xFFFF) if width > 2048 else b"\x00" + struct.pack(">H", width - 1)
        yield "ccitt", name, bytes([0, flags, k & 0xFF]) + columns + b"\x00" + fixture(f"ccitt/{name}")


def main():
    for target, name, data in seeds():
        folder = HERE / "seeds" / target
        folder.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
