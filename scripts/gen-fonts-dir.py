#!/usr/bin/env python3
"""Assembles the built-in fonts folder from URW's clones of the 35 standard
PostScript fonts (Debian's fonts-urw-base35).

Usage: gen-fonts-dir.py SOURCE_DIR TARGET_DIR

Each Type 1 file of SOURCE_DIR (the package's .pfb files) is copied into
TARGET_DIR under the name of the standard font it is metric-compatible with
("NimbusMonoPS-Bold.pfb" becomes "Courier-Bold.pfb"), and TARGET_DIR/fonts.dir
indexes the copies in the X Window System format: a count, then per font
its file name and an X logical font description whose family, weight and
slant are those of the standard font. The font matcher chooses substitutes
by these fields, and takes the Courier metrics only for files whose name
says "courier".
"""
import pathlib
import shutil
import sys

# standard name, URW file, family, weight, slant, setwidth, spacing, encoding
FONTS = [
    ("Helvetica", "NimbusSans-Regular", "helvetica", "medium", "r"),
    ("Helvetica-Bold", "NimbusSans-Bold", "helvetica", "bold", "r"),
    ("Helvetica-Oblique", "NimbusSans-Italic", "helvetica", "medium", "o"),
    ("Helvetica-BoldOblique", "NimbusSans-BoldItalic", "helvetica", "bold", "o"),
    ("Helvetica-Narrow", "NimbusSansNarrow-Regular", "helvetica", "medium", "r", "narrow"),
    ("Helvetica-Narrow-Bold", "NimbusSansNarrow-Bold", "helvetica", "bold", "r", "narrow"),
    ("Helvetica-Narrow-Oblique", "NimbusSansNarrow-Oblique", "helvetica", "medium", "o", "narrow"),
    ("Helvetica-Narrow-BoldOblique", "NimbusSansNarrow-BoldOblique", "helvetica", "bold", "o", "narrow"),
    ("Times-Roman", "NimbusRoman-Regular", "times", "medium", "r"),
    ("Times-Bold", "NimbusRoman-Bold", "times", "bold", "r"),
    ("Times-Italic", "NimbusRoman-Italic", "times", "medium", "i"),
    ("Times-BoldItalic", "NimbusRoman-BoldItalic", "times", "bold", "i"),
    ("Courier", "NimbusMonoPS-Regular", "courier", "medium", "r", "normal", "m"),
    ("Courier-Bold", "NimbusMonoPS-Bold", "courier", "bold", "r", "normal", "m"),
    ("Courier-Oblique", "NimbusMonoPS-Italic", "courier", "medium", "o", "normal", "m"),
    ("Courier-BoldOblique", "NimbusMonoPS-BoldItalic", "courier", "bold", "o", "normal", "m"),
    ("Symbol", "StandardSymbolsPS", "symbol", "medium", "r", "normal", "p", "adobe-fontspecific"),
    ("ZapfDingbats", "D050000L", "zapfdingbats", "medium", "r", "normal", "p", "adobe-fontspecific"),
    ("AvantGarde-Book", "URWGothic-Book", "avantgarde", "book", "r"),
    ("AvantGarde-BookOblique", "URWGothic-BookOblique", "avantgarde", "book", "o"),
    ("AvantGarde-Demi", "URWGothic-Demi", "avantgarde", "demi", "r"),
    ("AvantGarde-DemiOblique", "URWGothic-DemiOblique", "avantgarde", "demi", "o"),
    ("Bookman-Light", "URWBookman-Light", "bookman", "light", "r"),
    ("Bookman-LightItalic", "URWBookman-LightItalic", "bookman", "light", "i"),
    ("Bookman-Demi", "URWBookman-Demi", "bookman", "demi", "r"),
    ("Bookman-DemiItalic", "URWBookman-DemiItalic", "bookman", "demi", "i"),
    ("NewCenturySchlbk-Roman", "C059-Roman", "newcenturyschlbk", "medium", "r"),
    ("NewCenturySchlbk-Bold", "C059-Bold", "newcenturyschlbk", "bold", "r"),
    ("NewCenturySchlbk-Italic", "C059-Italic", "newcenturyschlbk", "medium", "i"),
    ("NewCenturySchlbk-BoldItalic", "C059-BdIta", "newcenturyschlbk", "bold", "i"),
    ("Palatino-Roman", "P052-Roman", "palatino", "medium", "r"),
    ("Palatino-Bold", "P052-Bold", "palatino", "bold", "r"),
    ("Palatino-Italic", "P052-Italic", "palatino", "medium", "i"),
    ("Palatino-BoldItalic", "P052-BoldItalic", "palatino", "bold", "i"),
    ("ZapfChancery-MediumItalic", "Z003-MediumItalic", "zapfchancery", "medium", "i"),
]


def description(family, weight, slant, setwidth="normal", spacing="p", encoding="iso8859-1"):
    return f"-urw-{family}-{weight}-{slant}-{setwidth}--0-0-0-0-{spacing}-0-{encoding}"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, target = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    target.mkdir(parents=True, exist_ok=True)
    lines = []
    for standard, urw, *fields in FONTS:
        original = source / f"{urw}.pfb"
        if not original.is_file():
            sys.exit(f"{original} is missing: run scripts/install-deps.sh")
        shutil.copyfile(original, target / f"{standard}.pfb")
        lines.append(f"{standard}.pfb {description(*fields)}")
    (target / "fonts.dir").write_text(f"{len(lines)}\n" + "".join(line + "\n" for line in lines))


if __name__ == "__main__":
    main()
