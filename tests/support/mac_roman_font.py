#!/usr/bin/python3
"""Writes a small TrueType program whose character map is a Macintosh
Roman (1,0) format 0 table, with post format 2 glyph names; with
--symbol-map also a (3,0) table holding the same glyphs at 0xF000 plus
their Macintosh Roman codes, as some converted Macintosh fonts have:

    mac_roman_font.py OUT [--symbol-map]

Its glyphs are block letters of their own shapes, so a glyph drawn at the
wrong code shows, and its .notdef is an empty box.
"""
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable, cmap_format_0, table__c_m_a_p

# name, Macintosh Roman code, the rectangles of the glyph in font units
GLYPHS = [
    ("space", 0x20, []),
    ("A", 0x41, [(60, 0, 160, 700), (440, 0, 540, 700), (60, 600, 540, 700), (60, 300, 540, 400)]),
    ("H", 0x48, [(60, 0, 160, 700), (440, 0, 540, 700), (60, 300, 540, 400)]),
    ("Adieresis", 0x80, [(60, 0, 160, 600), (440, 0, 540, 600), (60, 500, 540, 600), (160, 680, 240, 760),
                         (360, 680, 440, 760)]),
    ("eacute", 0x8E, [(80, 0, 520, 80), (80, 0, 160, 480), (80, 400, 520, 480), (80, 220, 520, 300),
                      (300, 560, 420, 700)]),
    ("bullet", 0xA5, [(180, 230, 420, 470)]),
    ("endash", 0xD0, [(20, 260, 580, 340)]),
    ("quoteleft", 0xD4, [(360, 480, 460, 720), (240, 480, 360, 560)]),
    ("quoteright", 0xD5, [(240, 480, 340, 720), (340, 640, 460, 720)]),
]


def glyph(rectangles):
    pen = TTGlyphPen(None)
    for x0, y0, x1, y1 in rectangles:
        pen.moveTo((x0, y0))
        pen.lineTo((x0, y1))
        pen.lineTo((x1, y1))
        pen.lineTo((x1, y0))
        pen.closePath()
    return pen.glyph()


def main():
    notdef = [(50, 0, 550, 60), (50, 640, 550, 700), (50, 0, 110, 700), (490, 0, 550, 700)]
    order = [".notdef"] + [name for name, _, _ in GLYPHS]
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({})
    glyphs = {".notdef": glyph(notdef)}
    glyphs.update({name: glyph(rectangles) for name, _, rectangles in GLYPHS})
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (600, 0) for name in order})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": "MacMapped", "styleName": "Regular"})
    builder.setupOS2()
    builder.setupPost()
    table = table__c_m_a_p()
    table.tableVersion = 0
    mac = cmap_format_0(0)
    mac.platformID, mac.platEncID, mac.language = 1, 0, 0
    mac.cmap = {code: name for name, code, _ in GLYPHS}
    table.tables = [mac]
    if "--symbol-map" in sys.argv[2:]:
        symbol = CmapSubtable.newSubtable(4)
        symbol.platformID, symbol.platEncID, symbol.language = 3, 0, 0
        symbol.cmap = {0xF000 + code: name for name, code, _ in GLYPHS}
        table.tables.append(symbol)
    builder.font["cmap"] = table
    builder.save(sys.argv[1])


if __name__ == "__main__":
    main()
