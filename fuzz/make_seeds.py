#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into seeds/<target>/.

Kept for the record; the seeds are committed and nothing runs this script.
The truetype_glyphs and cff_program seeds are small embedded TrueType and
CFF programs of the corpus, decoded with `fvprobe stream`; the
type2_charstring seeds are glyphs of those CFF programs (with their first
global and local subroutines in front, as the target reads them), taken
out with fontTools; the type1_writer seeds are simple CFF programs of the
corpus (named by file and object), decoded the same way, behind the name
"Fuzz(Font)/Name" and its length byte; the cff_subset seeds are the same
programs without the name. Filter and fax seeds are the fixtures of tests/fixtures behind the parameter
bytes their target reads first (see fuzz/targets/*.cpp)."""
import base64
import binascii
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent
FIXTURES = HERE.parent / "tests" / "fixtures"
CORPUS = HERE.parent.parent / "shared" / "corpus"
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

# Read modes, as the scanner target takes them from its first byte.
DOCUMENT_FILE, OBJECT, PAGE_CONTENT_MODE, CMAP_MODE, FONT_PROGRAM, CALCULATOR = range(6)

TRAILER = b"<< /Size 4 /Root 1 0 R /Info 2 0 R /ID [<0a1b> <2c3d>] /Prev 9 /Encrypt 5 0 R >>\nstartxref\n120\n%%EOF\n"

CMAP = b"""/CIDInit /ProcSet findresource begin 12 dict begin begincmap
/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def
/CMapName /Adobe-Identity-UCS def /CMapType 2 def
2 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange
2 beginbfchar <01> <0041> <02> /space endbfchar
2 beginbfrange <10> <12> <0061> <20> <21> [<0066006C> <0066>] endbfrange
1 begincidrange <8000> <80FF> 100 endcidrange
1 beginnotdefrange <00> <1F> 1 endnotdefrange
endcmap CMapName currentdict /CMap defineresource pop end end
"""

TYPE1_CLEAR = (b"%!PS-AdobeFont-1.0: Seed 001\n12 dict begin /FontName /Seed def /PaintType 0 def"
               b" /FontMatrix [0.001 0 0 0.001 0 0] readonly def /Encoding StandardEncoding def"
               b" /FontBBox {0 0 1000 1000} readonly def currentdict end currentfile eexec\n")
TYPE1_SECRET = (b"dup /Private 8 dict dup begin /RD {string currentfile exch readstring pop} executeonly def"
                b" /ND {noaccess def} executeonly def /NP {noaccess put} executeonly def /lenIV 4 def"
                b" /Subrs 1 array dup 0 3 RD \x01\x02\x03 NP ND 2 index /CharStrings 2 dict dup begin"
                b" /.notdef 2 RD \x8b\x0e ND /A 2 RD \x8b\x0e ND end end readonly put noaccess put"
                b" dup /FontName get exch definefont pop mark currentfile closefile")

CALCULATOR_PROGRAMS = {
    # shape byte: inputs 1 + (b & 3), outputs 1 + (b >> 2 & 3)
    "two-in-two-out": bytes([0x05]) + b"{ 2 copy add 3 1 roll mul dup 0.5 gt { 0.5 sub } { 2 mul } ifelse }",
    "one-in-three-out": bytes([0x08]) + b"{ dup 360 mul sin exch dup 90 exch atan exch 10 mul cvi 3 mod"
                                        b" dup 1 eq 1 index 2 bitshift 7 and 0 ne or { 1 add } if }",
}


# Page content over the fixed document of the page_content target: fonts
# F1-F3, image Im1, form Fm1, ExtGState GS1, spaces CS1 (Separation) and
# CS2 (Indexed), properties MC1.
PAGE_CONTENT = {
    "text": b"BT /F1 12 Tf 10 20 Td 80 Tz 3 Ts 2 Tc 1 Tw 14 TL (Hello) Tj T* [(A) -250 (B C) 120 (D)] TJ"
            b" 1 Tr 0.5 w (out) ' 2 Tr 1 2 (both) \" 7 Tr (clip) Tj ET 0 0 200 100 re f"
            b" BT /F2 10 Tf 0.3 0.5 -0.5 0.3 40 40 Tm (\x20!\x22#) Tj /F3 9 Tf <00010002> Tj 3 Tr (x) Tj ET",
    "paths": b"1 0 0 rg 0 0 1 RG 3 w 1 j 2 J [4 2] 1 d 10 M 5 i 10 10 m 20 30 l 40 10 50 50 60 10 c"
             b" 70 70 80 80 v 90 90 95 95 y h B 10 10 50 40 re f* 0.5 g 0.2 G 0.1 0.2 0.3 0.4 k"
             b" 0 0.5 0 0.5 K 10 10 m 90 90 l S n",
    "clips": b"q 0 0 100 50 re W n 10 10 m 90 40 l S q 10 10 m 90 10 l 50 90 l h W* n 0 0 200 100 re f Q"
             b" BT /F1 12 Tf 10 20 Td (Clipped) Tj ET Q 10 60 m 90 90 l S",
    "spaces": b"/CS1 cs 0.7 sc /CS2 CS 1 SC 10 10 20 20 re B /DeviceRGB cs 0.1 0.2 0.3 scn"
              b" /DeviceCMYK CS 0 0 0 1 SCN 40 40 m 60 60 l S /Pattern cs /GS1 gs 5 5 5 5 re f",
    "marked": b"/Span << /ActualText (x) >> BDC 10 10 20 20 re f EMC /P /MC1 BDC /Artifact BMC"
              b" 10 10 m 20 20 l S EMC EMC /Note MP /Note << /A 1 >> DP /OC /MC1 BDC EMC",
    "xobjects": b"q 20 0 0 10 30 40 cm /Im1 Do Q q 1 0 0 1 20 30 cm /Fm1 Do Q q 2 0 0 2 0 0 cm"
                b" q /GS1 gs /Fm1 Do Q Q /Im1 Do",
    "nesting": b"q q q 1 0 0 1 5 5 cm q 0.5 0 0 0.5 0 0 cm 0 0 10 10 re f Q Q Q 1 0 0 rg Q"
               b" q 0 0 m 10 10 l S Q Q Q q",
}


# Pages rendered at a small size by the render_content target, behind its
# parameter bytes (device, width, height, band memory): content without
# resources, and pages whose resources hold each kind the renderer draws
# through (Type 3 glyphs, tiling patterns, shadings, soft masks and
# groups, images). The inputs hold object definitions: 9999 the page's
# /Resources, 9998 its content, the rest what they name.
RENDER_CONTENT = {
    "paths": b"\x00\x50\x28\x01"
    b"0.2 g 10 10 m 60 90 l 110 10 l 5 60 l 115 60 l h f 0 0 1 rg 130 10 m 180 90 l 230 10 l 125 60 l 235 60 l h f* "
    b"1 0 0 RG 6 w 1 J 1 j 20 20 m 40 80 60 -20 90 50 c 120 50 v 150 20 y S 2 J 0 j 100 80 m 190 90 l 110 95 l S "
    b"0 w 0 0 m 200 100 l S 0.5 w 5 95 m 195 5 l S 12 w 0 J 2 j 30 30 m 170 30 l 170 70 l 30 70 l h B",
    "clips": b"\x01\x40\x20\x02"
    b"q 20 10 m 180 10 l 100 90 l h W n q 50 50 m 100 0 150 100 150 50 c W* n 0 g 0 0 200 100 re f Q "
    b"0.5 g 10 10 180 80 re f Q q 40 40 120 20 re W n 1 g 0 0 200 100 re f Q",
    "far": b"\x03\x30\x30\x01"
    b"0 0 m 1e30 1e30 l 0 100 l h f 1e38 1e38 m -1e38 5 l S q 1e30 0 0 1e30 0 0 cm 0 0 m 1 1 l 1 0 l h f Q "
    b"q 1e30 0 0 1e30 0 0 cm 0 0 m 0 1 1 1 1 0 c S Q 1e20 w 0 0 m 10 10 l S -1e20 -1e20 2e20 2e20 re W n "
    b"0 0 m 3e38 3e38 -3e38 3e38 5 5 c f",
    "slivers": b"\x05\x60\x40\x03"
    b"0 0 200 0.1 re f 10 10 0.01 80 re f 5 5 m 5 5 l f 5 5 m 6 5 l 5 5 l f 10 20 m 10 20 l 10 20 l S "
    b"3 w 50 50 m 50 50 l S 0 0.25 m 0 0 l 156 0 l 156 0.25 l 156 0.5 l 0 0.5 l h W n 0.5 w 0 0.25 m 156 0.25 l S "
    b"2 J 9 w 20 20 m 20.001 20 l S 1 J 60 60 m 60 60.0001 l S",
}


def pdf_stream(number, entries, data):
    return b"%d 0 obj\n<< %s /Length %d >>\nstream\n%s\nendstream\nendobj\n" % (number, entries, len(data), data)


def render_page(content, resources=b"<< >>", objects=b""):
    """The objects of a render_content input after its parameter bytes."""
    return objects + b"9999 0 obj\n" + resources + b"\nendobj\n" + pdf_stream(9998, b"", content)


def image(number, entries, samples):
    return pdf_stream(number, b"/Type /XObject /Subtype /Image " + entries, samples)


def form(number, entries, content):
    return pdf_stream(number, b"/Type /XObject /Subtype /Form /BBox [0 0 200 100] " + entries, content)


def png_rows(rows):
    """Rows behind the PNG predictor's "none" byte, compressed."""
    return zlib.compress(b"".join(b"\x00" + row for row in rows))


RGB_2X2 = b"\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff"

TYPE3_PAGE = render_page(
    b"BT /T3 40 Tf 10 20 Td (abcd) Tj ET BT /T3 30 Tf 7 Tr 10 50 Td (ab) Tj ET 0 0 1 rg 0 0 200 100 re f "
    b"BT /T3 20 Tf 2 Tr 1 0 0 RG 120 60 Td (dcba) Tj ET",
    b"<< /Font << /T3 10 0 R >> >>",
    b"10 0 obj\n<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
    b" /CharProcs 11 0 R /Encoding << /Type /Encoding /Differences [97 /square /tri /form /nest] >>"
    b" /FirstChar 97 /LastChar 100 /Widths [1000 1000 1000 1000]"
    b" /Resources << /Font << /T3 10 0 R >> /XObject << /Fm1 12 0 R >> >> >>\nendobj\n"
    b"11 0 obj\n<< /square 13 0 R /tri 14 0 R /form 15 0 R /nest 16 0 R >>\nendobj\n"
    + pdf_stream(12, b"/Type /XObject /Subtype /Form /BBox [0 0 1000 1000]", b"0 0 m 1000 500 l 0 1000 l h f")
    + pdf_stream(13, b"", b"1000 0 0 0 1000 1000 d1 100 100 800 800 re f")
    + pdf_stream(14, b"", b"1000 0 d0 0.5 g 0 0 m 1000 0 l 500 1000 l h f q 0 0 500 500 re W n 0 0 1000 1000 re f Q")
    + pdf_stream(15, b"", b"1000 0 0 0 1000 1000 d1 q 0.5 0 0 0.5 0 0 cm /Fm1 Do Q")
    + pdf_stream(16, b"", b"1000 0 d0 BT /T3 0.5 Tf 0 0 Td (abd) Tj ET 0 0 m 1000 1000 l S"))

PATTERN_PAGE = render_page(
    b"/Pattern cs /P1 scn 0 0 60 100 re f /CS0 cs 0.2 0.8 0.1 /P2 scn 60 0 60 100 re f "
    b"/Pattern cs /P3 scn 120 0 40 100 re f /P4 scn 160 0 40 100 re f /Pattern CS /P1 SCN 4 w 10 10 m 190 90 l S",
    b"<< /Pattern << /P1 20 0 R /P2 21 0 R /P3 22 0 R /P4 23 0 R >> /ColorSpace << /CS0 [/Pattern /DeviceRGB] >> >>",
    pdf_stream(20, b"/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 12"
               b" /YStep 12 /Resources << >> /Matrix [1 0.2 0 1 0 0]",
               b"1 0 0 rg 0 0 5 5 re f 0 0 1 rg 5 5 5 5 re f")
    + pdf_stream(21, b"/Type /Pattern /PatternType 1 /PaintType 2 /TilingType 2 /BBox [0 0 8 8] /XStep 8 /YStep 8"
                 b" /Resources << >>", b"0 0 m 8 8 l 8 0 l h f")
    + pdf_stream(22, b"/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 3 /BBox [-20 -20 40 40] /XStep 10"
                 b" /YStep 10 /Resources << >> /Matrix [2 0 0 2 0 0]", b"0 0 1 rg 0 0 20 3 re f")
    + pdf_stream(23, b"/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20"
                 b" /YStep 20 /Resources << /Pattern << /P1 20 0 R >> >>",
                 b"/Pattern cs /P1 scn 0 0 20 20 re f 1 g 5 5 10 10 re f"))

MESH = bytes([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0, 128, 255, 0, 0, 0, 255, 0, 0, 255])

SHADING_PAGE = render_page(
    b"q 0 0 100 50 re W n /Sh1 sh Q q 100 0 100 50 re W n /Sh2 sh Q q 0 50 100 50 re W n /Sh3 sh Q /Sh4 sh "
    b"/Pattern cs /P1 scn 100 50 100 50 re f /Pattern CS /P1 SCN 3 w 5 5 m 195 95 l S",
    b"<< /Shading << /Sh1 30 0 R /Sh2 32 0 R /Sh3 33 0 R /Sh4 35 0 R >> /Pattern << /P1 36 0 R >> >>",
    b"30 0 obj\n<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Function 31 0 R"
    b" /Extend [true false] >>\nendobj\n"
    b"31 0 obj\n<< /FunctionType 3 /Domain [0 1] /Functions [<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0]"
    b" /C1 [0 1 0] /N 1 >> << /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 0 1] /N 1 >>] /Bounds [0.5]"
    b" /Encode [0 1 0 1] >>\nendobj\n"
    b"32 0 obj\n<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [150 25 5 150 25 40] /Function << /FunctionType 2"
    b" /Domain [0 1] /C0 [0] /C1 [1] /N 2 >> /Extend [false true] >>\nendobj\n"
    b"33 0 obj\n<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Matrix [100 0 0 50 0 50]"
    b" /Function 34 0 R >>\nendobj\n"
    + pdf_stream(34, b"/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", b"{ 2 copy mul }")
    + pdf_stream(35, b"/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8"
                 b" /BitsPerFlag 8 /Decode [0 200 0 100 0 1 0 1 0 1]", MESH)
    + b"36 0 obj\n<< /Type /Pattern /PatternType 2 /Shading 30 0 R /Matrix [1 0 0 1 0 20] >>\nendobj\n")

SOFT_MASK_PAGE = render_page(
    b"/GS1 gs 0 0 1 rg 0 0 200 100 re f /GS2 gs 1 0 0 rg 10 10 80 80 re f /GS0 gs "
    b"q 200 0 0 100 0 0 cm /Im1 Do Q /GS3 gs /Fm1 Do",
    b"<< /ExtGState << /GS0 << /SMask /None /ca 1 /BM /Normal >>"
    b" /GS1 << /SMask << /Type /Mask /S /Luminosity /G 41 0 R /BC [0.5] >> /ca 0.8 /BM /Multiply >>"
    b" /GS2 << /SMask << /S /Alpha /G 43 0 R >> /CA 0.5 >> /GS3 << /ca 0.5 /BM [/Foo /Screen] >> >>"
    b" /XObject << /Im1 44 0 R /Fm1 46 0 R >> >>",
    form(41, b"/Group << /S /Transparency /CS /DeviceGray /I true /K false >>", b"1 g 0 0 m 200 0 l 100 100 l h f")
    + form(43, b"/Group << /S /Transparency >>", b"0.5 g 20 20 160 60 re f")
    + image(44, b"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceRGB /SMask 45 0 R", RGB_2X2)
    + image(45, b"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray", b"\x00\x80\xc0\xff")
    + form(46, b"/Group << /S /Transparency /I true /K true >>",
           b"1 0 0 rg 20 20 100 50 re f 0 0 1 rg 60 40 100 50 re f"))

IMAGES_PAGE = render_page(
    b"q 50 0 0 50 0 0 cm /I1 Do Q q 1 0 0 rg 50 0 0 50 50 0 cm /I2 Do Q q 50 0 0 50 100 0 cm /I3 Do Q "
    b"q 50 0 0 50 150 0 cm /I4 Do Q q 50 0 0 50 0 50 cm /I5 Do Q q 50 0 0 50 50 50 cm /I6 Do Q "
    b"q 50 0 0 50 100 50 cm /I7 Do Q q 30 10 -10 30 170 55 cm /I1 Do Q",
    b"<< /XObject << /I1 50 0 R /I2 51 0 R /I3 52 0 R /I4 53 0 R /I5 54 0 R /I6 55 0 R /I7 57 0 R >> >>",
    image(50, b"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceRGB /Decode [1 0 1 0 1 0]", RGB_2X2)
    + image(51, b"/Width 8 /Height 8 /ImageMask true /Decode [1 0]", b"\x81\x42\x24\x18\x18\x24\x42\x81")
    + image(52, b"/Width 4 /Height 2 /BitsPerComponent 4 /ColorSpace [/Indexed /DeviceRGB 3"
            b" <ff000000ff000000ffffffff>]", b"\x01\x23\x32\x10")
    + image(53, b"/Width 2 /Height 2 /BitsPerComponent 16 /ColorSpace /DeviceGray", b"\x00\x00\x40\x00\x80\x00\xff\xff")
    + image(54, b"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceRGB /Mask [0 128 0 128 0 128]", RGB_2X2)
    + image(55, b"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceRGB /Mask 56 0 R", RGB_2X2)
    + image(56, b"/Width 2 /Height 2 /ImageMask true", b"\x40\x80")
    + image(57, b"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceRGB /Filter /FlateDecode"
            b" /DecodeParms << /Predictor 15 /Colors 3 /Columns 2 >>", png_rows([RGB_2X2[:6], RGB_2X2[6:]])))

RENDER_PAGES = {
    "type3": b"\x00\x5f\x3f\x01" + TYPE3_PAGE,
    "patterns": b"\x03\x5f\x3f\x02" + PATTERN_PAGE,
    "shadings": b"\x05\x5f\x3f\x00" + SHADING_PAGE,
    "soft-masks": b"\x00\x5f\x3f\x03" + SOFT_MASK_PAGE,
    "images": b"\x01\x5f\x3f\x01" + IMAGES_PAGE,
}


def inline_image(params, data):
    return b"q 20 0 0 20 10 10 cm BI " + params + b" ID " + data + b" EI Q\n"


INLINE_IMAGES = (
    inline_image(b"/W 2 /H 2 /BPC 8 /CS /G", b"\x10\x80\xf0\x20")
    + inline_image(b"/W 2 /H 1 /BPC 8 /CS /RGB", b"\xff\x01\x01\x01\xff\x01")
    + inline_image(b"/W 1 /H 1 /BPC 8 /CS /CMYK /D [1 0 1 0 1 0 1 0]", b"\x01\x02\x03\x04")
    + inline_image(b"/W 2 /H 1 /BPC 8 /CS /CS2", b"\x01\x00")
    + inline_image(b"/W 2 /H 1 /BPC 4 /CS [/I /RGB 1 <ff000000ff00>]", b"\x10")
    + inline_image(b"/W 8 /H 2 /BPC 1 /IM true", b"\xf0\x0f")
    + inline_image(b"/W 2 /H 2 /BPC 8 /CS /G /F /AHx", binascii.hexlify(b"\x10\x80\xf0\x20") + b">")
    + inline_image(b"/W 2 /H 2 /BPC 8 /CS /G /F [/A85]", base64.a85encode(b"\x10\x80\xf0\x20") + b"~>")
    + inline_image(b"/W 2 /H 2 /BPC 8 /CS /G /F /RL", b"\x03\x10\x80\xf0\x20\x80")
    + inline_image(b"/W 2 /H 2 /BPC 8 /CS /RGB /F /Fl", zlib.compress(bytes(range(12))))
    + inline_image(b"/W 2 /H 2 /BPC 8 /CS /CS1 /F [/AHx /Fl]", binascii.hexlify(zlib.compress(b"\x00\x40\x80\xff")) + b">")
)


def seeds():
    content = [fixture("filters/ahx-content.out"), fixture("filters/a85-flate-content.out")]
    flate_params = {
        "png-rgb-paeth": (15, 3, 8, 32), "png16-rgb-paeth": (15, 3, 16, 32),
        "png4-gray-mixed": (15, 1, 4, 32), "tiff8-rgb": (2, 3, 8, 7),
        "tiff16-cmyk": (2, 4, 16, 5), "tiff1-gray": (2, 1, 1, 21),
    }
    yield "scanner", "document", bytes([OBJECT]) + DOCUMENT
    yield "scanner", "content", bytes([PAGE_CONTENT_MODE]) + content[1]
    yield "scanner", "font-program", bytes([FONT_PROGRAM]) + FONT_TEXT + b"\x80\x02\x06\x00\x00\x00" + eexec(b"abcd dup")
    yield "interp_document", "document", DOCUMENT
    yield "interp_document", "program", PROGRAM
    yield "interp_document", "trailer", TRAILER
    yield "interp_object", "document", DOCUMENT
    for k, text in enumerate(content):
        yield "interp_content", f"content-{k}", text
    yield "interp_cmap", "tounicode", CMAP
    secret = eexec(b"\x11\x22\x33\x44" + TYPE1_SECRET)
    yield "interp_type1", "program", struct.pack(">H", len(secret)) + TYPE1_CLEAR + secret + b"\n" + b"0" * 64 + b"\ncleartomark\n"
    yield "interp_type1", "clear-program", b"\x00\x00" + PROGRAM
    for name, program in CALCULATOR_PROGRAMS.items():
        yield "interp_calculator", name, program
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
    for name, text in PAGE_CONTENT.items():
        yield "page_content", name, text
    yield "page_content", "inline-images", INLINE_IMAGES
    for name, data in RENDER_CONTENT.items():
        yield "render_content", name, data[:4] + render_page(data[4:])
    for name, data in RENDER_PAGES.items():
        yield "render_content", name, data
    yield from type1_charstring_seeds()
    yield from font_writer_seeds()


URW_TYPE1 = pathlib.Path("/usr/share/fonts/type1/urw-base35")


def type1_private_strings(path):
    """The decrypted Subrs and CharStrings of a Type 1 program (lenIV 4)."""
    data = path.read_bytes()
    start = data.index(b"eexec") + len(b"eexec")
    while data[start] in b"\r\n \t":
        start += 1
    plain = bytearray()
    key = 55665
    for c in data[start:]:
        plain.append(c ^ (key >> 8))
        key = ((c + key) * 52845 + 22719) & 0xFFFF
    plain = bytes(plain)

    def charstring(cipher):
        out, key = bytearray(), 4330
        for c in cipher:
            out.append(c ^ (key >> 8))
            key = ((c + key) * 52845 + 22719) & 0xFFFF
        return bytes(out[4:])

    def entries(pattern):
        import re
        found = {}
        for match in re.finditer(pattern, plain, re.S):
            length = int(match.group(2))
            at = match.end()
            found[match.group(1)] = charstring(plain[at:at + length])
        return found

    subrs = entries(rb"dup (\d+) (\d+) RD ")
    glyphs = entries(rb"/([A-Za-z0-9_.]+) (\d+) RD ")
    return [subrs[str(k).encode()] for k in range(len(subrs))], glyphs


def type1_charstring_seeds():
    """Glyphs of a URW font with the first subroutines they may call (flex
    and hint replacement live in subroutines 0 to 3)."""
    subrs, glyphs = type1_private_strings(URW_TYPE1 / "NimbusSans-Regular.t1")
    head = subrs[:15]
    prefix = bytes([len(head)]) + b"".join(bytes([len(s)]) + s for s in head if len(s) < 256)
    for name in (b"A", b"O", b"S", b"eight", b"Aacute", b"ampersand"):
        if name in glyphs:
            yield "type1_charstring", name.decode(), prefix + glyphs[name]


def font_writer_seeds():
    """The TrueType programs behind the characters "ABCe" and A with ring
    (often a compound glyph) for the subset target."""
    for path in sorted((HERE / "seeds" / "truetype_glyphs").iterdir()):
        chars = "ABCe\u00c5"
        yield "truetype_subset", path.stem, bytes([len(chars) - 1]) + chars.encode("utf-16-be") + path.read_bytes()


def pdf_file(objects, root=1):
    """A PDF file of numbered object bodies with its cross-reference table."""
    out = bytearray(b"%PDF-1.4\n")
    offsets = {}
    for number in sorted(objects):
        offsets[number] = len(out)
        out += b"%d 0 obj\n%s\nendobj\n" % (number, objects[number])
    size = max(objects) + 1
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % size
    for number in range(1, size):
        out += b"%010d 00000 n \n" % offsets[number] if number in offsets else b"0000000000 65535 f \n"
    out += b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, root, xref)
    return bytes(out)


def navigation_pages(catalog_extra, **extra):
    objects = {
        1: b"<< /Type /Catalog /Pages 2 0 R " + catalog_extra + b" >>",
        2: b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /B [30 0 R] /Annots [40 0 R 41 0 R] >>",
        4: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /B [31 0 R] >>",
        40: b"<< /Type /Annot /Subtype /Link /Rect [0 0 50 20] /Dest (loop) >>",
        41: b"<< /Type /Annot /Subtype /Text /Rect [60 0 80 20] /Name /Star /Contents <FEFF00410042> >>",
    }
    objects.update({int(k[1:]): v for k, v in extra.items()})
    return pdf_file(objects)


def navigation_seeds():
    """Small corpus files with outlines and links, and hand-made files whose
    outline, destinations and bead ring loop."""
    for name in ("pdfjs/nested_outline.pdf", "normalized/pdfjs/extract_link.pdf"):
        yield "navigation", pathlib.Path(name).name, (CORPUS / name).read_bytes()
    yield "navigation", "looping-outline-and-ring.pdf", navigation_pages(
        b"/Outlines 20 0 R /Threads [10 0 R] /Names << /Dests << /Names [(loop) << /D (loop) >>] >> >>",
        o10=b"<< /F 30 0 R /I << /Title (Ring) >> >>",
        o20=b"<< /Type /Outlines /First 21 0 R /Last 22 0 R /Count 2 >>",
        o21=b"<< /Title (One) /Parent 20 0 R /Next 22 0 R /First 20 0 R /Dest [3 0 R /XYZ 0 200 0] >>",
        o22=b"<< /Title <FEFF00540077006F> /Parent 22 0 R /Next 21 0 R /A << /S /GoTo /D [4 0 R /Fit] >> >>",
        o30=b"<< /T 10 0 R /N 31 0 R /V 31 0 R /P 3 0 R /R [0 0 100 100] >>",
        o31=b"<< /N 31 0 R /V 30 0 R /P 4 0 R /R [0 0 100 100] >>")
    yield "navigation", "dests-and-actions.pdf", navigation_pages(
        b"/Outlines 20 0 R /Dests << /A << /D /B >> /B [3 0 R /FitR 0 0 10 10] >>",
        o20=b"<< /Type /Outlines /First 21 0 R /Last 21 0 R >>",
        o21=b"<< /Title (Named) /Parent 20 0 R /Dest /A /Count -1 /First 23 0 R /Last 23 0 R >>",
        o23=b"<< /Title (Page action) /Parent 21 0 R /Dest [24 0 R /Fit] >>",
        o24=b"<< /Type /Page /A << /S /GoTo /D [24 0 R /Fit] >> >>",
        o30=b"<< /T 10 0 R /N 30 0 R /V 30 0 R >>",
        o31=b"<< /N 30 0 R >>")


# Documents of text for the targets over layout, editing and page
# operations: the document seeds and two small corpus files.
TEXT_DOCUMENTS = ["two-pages.pdf", "text-cid-font.pdf", "annotations.pdf", "form-text-fields.pdf",
                  "image-xobject.pdf", "content-stream-array.pdf"]
CORPUS_TEXT = ["normalized/pdfjs/three_pages_with_number.pdf", "normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf"]


def text_documents():
    for name in TEXT_DOCUMENTS:
        yield name, (HERE / "seeds" / "document" / name).read_bytes()
    for path in CORPUS_TEXT:
        if (CORPUS / path).exists():
            yield pathlib.Path(path).name, (CORPUS / path).read_bytes()


def layout_seeds():
    """The document targets over layout: each text document behind the
    choice bytes its target reads first (see fuzz/targets/*.cpp)."""
    choices = {
        "layout_export": [b"\x00", b"\x81", b"\x01", b"\x03", b"\x06"],
        "edit_typing": [b"\x00\x00\x05\x06Hello", b"\x00\x01\x00\x06\x01ab\x03\x04\x05",
                        b"\x01\x00\x09\x05\x80\x81 \x02\x07"],
        "find_replace": [b"\x00\x01e\x02ee", b"\x05\x03t*e\x00", b"\x0a\x04Page\x04page", b"\x04\x02??\x01-"],
        "eps_picture": [b"\x00\x00\x00\x07\x07\x03\x00\x01", b"\x00\x02\x02\x03\x03\x02\x01\x00",
                        b"\x01\x04\x00\x03\x07\x00\x02\x01"],
        "page_ops": [b"\x03\x02\x00\x05\x04\x01\x00\x09\x00\x00",
                     b"\x04\x06\x00\x01\x07\x00\x01\x08\x00\x01\x01\x00\x01",
                     b"\x03\x01\x00\x07\x05\x00\x13\x03\x00\x21"],
    }
    for target, fronts in choices.items():
        for (name, document), front in zip(text_documents(), fronts * 4):
            yield target, name, front + document


MACRO_TEMPLATES = {
    "nesting": b"\x00" + b"[NESTING]" * 40,
    "maths": b"\x00[PLUS 1 [MULT 2 3]] [DIV 7 2] [SUB 1 --2] [MULT 99999999 99999999] [ADD nan 1]",
    "repeat-and-case": b"\x03[REPEAT 3 ab][CHCASE upper]text [CHCASE off][HTTP_SAFE 'a\tb']",
    "quotes-and-brackets": b"\x01[[literal]] [REPEAT 2 \"[x]\"] ['unclosed] [VALUE x]",
    "deep": b"\x02" + b"[REPEAT 1 " * 30 + b"x" + b"]" * 30,
    "unknown": b"\x00[NOSUCHMACRO a b c] [FILENAME] [TAIL /a/b.pdf] [HEAD c:\\x\\y]",
}


def macro_seeds():
    for name, template in MACRO_TEMPLATES.items():
        yield "macro", name, template


def main():
    for target, name, data in list(seeds()) + list(navigation_seeds()) + list(layout_seeds()) + list(macro_seeds()):
        folder = HERE / "seeds" / target
        folder.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
