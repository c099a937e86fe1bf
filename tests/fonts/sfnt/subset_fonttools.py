#!/usr/bin/python3
"""Reads a TrueType subset with fontTools, verifying every table checksum,
and prints what the subset writer's tests compare:

    glyphs N
    map CODE GLYPH        (each entry of the best Unicode map, by glyph index)
    subtables P,E ...     (platform and encoding of each cmap subtable)
    ttx OK                (the whole font decompiled to ttx XML)
"""
import io
import sys

from fontTools.ttLib import TTFont


def main():
    font = TTFont(sys.argv[1], checkChecksums=2)
    order = font.getGlyphOrder()
    print("glyphs", len(order))
    for code, name in sorted(font.getBestCmap().items()):
        print("map", code, order.index(name))
    print("subtables", " ".join(f"{t.platformID},{t.platEncID}" for t in font["cmap"].tables))
    font.saveXML(io.StringIO())
    print("ttx OK")


if __name__ == "__main__":
    main()
