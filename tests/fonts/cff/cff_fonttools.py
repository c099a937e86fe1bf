#!/usr/bin/python3
"""Prints what fontTools reads of a CFF program (bare, or the CFF table of
an OpenType font), for the CFF reader's tests to compare with:

    count N
    matrix a b c d e f
    widths DEFAULT NOMINAL       (the top-level Private DICT, or FDArray 0's)
    glyph INDEX NAME             (a glyph name, or the CID as "cidNNNNN")
"""
import io
import sys

from fontTools.cffLib import CFFFontSet
from fontTools.ttLib import TTFont


def font_set(data):
    if data[:4] == b"OTTO":
        return TTFont(io.BytesIO(data))["CFF "].cff
    cff = CFFFontSet()
    cff.decompile(io.BytesIO(data), None)
    return cff


def main():
    data = open(sys.argv[1], "rb").read()
    cff = font_set(data)
    wanted = sys.argv[2] if len(sys.argv) > 2 else None
    names = cff.fontNames
    index = names.index(wanted) if wanted in names else 0
    top = cff.topDictIndex[index]
    order = top.getGlyphOrder()
    print("count", len(order))
    print("matrix", " ".join(repr(float(v)) for v in top.FontMatrix))
    private = top.FDArray[0].Private if hasattr(top, "FDArray") and top.FDArray else top.Private
    print("widths", repr(float(private.defaultWidthX)), repr(float(private.nominalWidthX)))
    for k, name in enumerate(order):
        print("glyph", k, name)


if __name__ == "__main__":
    main()
