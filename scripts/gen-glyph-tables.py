#!/usr/bin/env python3
"""Generates the glyph tables of toolkit/fonts from Debian's data files.

    scripts/gen-glyph-tables.py            # writes the two files below
    scripts/gen-glyph-tables.py --check    # fails when they are out of date

Inputs (scripts/install-deps.sh installs both packages):
  aglfn:             /usr/share/aglfn/glyphlist.txt (Adobe Glyph List 2.0),
                     /usr/share/aglfn/zapfdingbats.txt (the "a" names)
  fonts-urw-base35:  the AFM files of the 35 fonts (codes and widths of the
                     built-in metrics records, among them the Symbol and
                     ZapfDingbats encodings); NimbusSans-Regular.afm also checks
                     the StandardEncoding column below
Outputs:
  toolkit/fonts/encoding/glyph_tables_data.cpp  glyph-name list, Unicode pairs, base encodings
  toolkit/fonts/font/std_metrics_data.cpp   built-in metrics records
  toolkit/fonts/font/std_composites_data.cpp   accented characters of the
                                       twelve Latin standard fonts as base
                                       glyph plus accent glyph with offsets,
                                       measured from the URW glyph boxes
  data/cmaps/tarvel-winansii           the ToUnicode CMap of fonts converted to
                                       CIDs: CIDs 0-255 are the WinAnsiEncoding
                                       characters of those codes, higher CIDs
                                       the Unicode value equal to the CID
"""
import re
import sys
from pathlib import Path

AGL_DIR = Path("/usr/share/aglfn")
URW_DIR = Path("/usr/share/fonts/type1/urw-base35")
TOP = Path(__file__).resolve().parent.parent
OUT_TABLES = TOP / "toolkit/fonts/encoding/glyph_tables_data.cpp"
OUT_METRICS = TOP / "toolkit/fonts/font/std_metrics_data.cpp"
OUT_WINANSII = TOP / "data/cmaps/tarvel-winansii"
OUT_COMPOSITES = TOP / "toolkit/fonts/font/std_composites_data.cpp"
COMMAND = "scripts/gen-glyph-tables.py"

# Symbol-font names that some producers use and the Adobe list lacks.
EXTRA_NAMES = """center dectab down format graybox indent largebullet left merge
none notegraphic registeredsans registeredserif return square stop tab up
bracelefttbt""".split()

# One-character names that are not letters, found in Differences arrays of
# fonts whose producers named glyphs by their character; "£" is the Latin-1
# byte 0xA3, so it sorts last.
ONE_CHARACTER_NAMES = list("!$%&()*+,-.0123456789:;<=>?@[]^_`{|}") + ["\xa3"]

# The Latin character set and its encodings: name, then the codes (octal) in
# StandardEncoding, MacRomanEncoding, WinAnsiEncoding and PDFDocEncoding;
# "-" where an encoding lacks the character.
LATIN_ENCODINGS = """
A 101 101 101 101|AE 341 256 306 306|Aacute - 347 301 301|Acircumflex - 345 302 302
Adieresis - 200 304 304|Agrave - 313 300 300|Aring - 201 305 305|Atilde - 314 303 303
B 102 102 102 102|C 103 103 103 103|Ccedilla - 202 307 307|D 104 104 104 104
E 105 105 105 105|Eacute - 203 311 311|Ecircumflex - 346 312 312|Edieresis - 350 313 313
Egrave - 351 310 310|Eth - - 320 320|Euro - - 200 240|F 106 106 106 106|G 107 107 107 107
H 110 110 110 110|I 111 111 111 111|Iacute - 352 315 315|Icircumflex - 353 316 316
Idieresis - 354 317 317|Igrave - 355 314 314|J 112 112 112 112|K 113 113 113 113
L 114 114 114 114|Lslash 350 - - 225|M 115 115 115 115|N 116 116 116 116
Ntilde - 204 321 321|O 117 117 117 117|OE 352 316 214 226|Oacute - 356 323 323
Ocircumflex - 357 324 324|Odieresis - 205 326 326|Ograve - 361 322 322
Oslash 351 257 330 330|Otilde - 315 325 325|P 120 120 120 120|Q 121 121 121 121
R 122 122 122 122|S 123 123 123 123|Scaron - - 212 227|T 124 124 124 124
Thorn - - 336 336|U 125 125 125 125|Uacute - 362 332 332|Ucircumflex - 363 333 333
Udieresis - 206 334 334|Ugrave - 364 331 331|V 126 126 126 126|W 127 127 127 127
X 130 130 130 130|Y 131 131 131 131|Yacute - - 335 335|Ydieresis - 331 237 230
Z 132 132 132 132|Zcaron - - 216 231|a 141 141 141 141|aacute - 207 341 341
acircumflex - 211 342 342|acute 302 253 264 264|adieresis - 212 344 344|ae 361 276 346 346
agrave - 210 340 340|ampersand 046 046 046 046|aring - 214 345 345
asciicircum 136 136 136 136|asciitilde 176 176 176 176|asterisk 052 052 052 052
at 100 100 100 100|atilde - 213 343 343|b 142 142 142 142|backslash 134 134 134 134
bar 174 174 174 174|braceleft 173 173 173 173|braceright 175 175 175 175
bracketleft 133 133 133 133|bracketright 135 135 135 135|breve 306 371 - 030
brokenbar - - 246 246|bullet 267 245 225 200|c 143 143 143 143|caron 317 377 - 031
ccedilla - 215 347 347|cedilla 313 374 270 270|cent 242 242 242 242
circumflex 303 366 210 032|colon 072 072 072 072|comma 054 054 054 054
copyright - 251 251 251|currency 250 333 244 244|d 144 144 144 144
dagger 262 240 206 201|daggerdbl 263 340 207 202|degree - 241 260 260
dieresis 310 254 250 250|divide - 326 367 367|dollar 044 044 044 044
dotaccent 307 372 - 033|dotlessi 365 365 - 232|e 145 145 145 145|eacute - 216 351 351
ecircumflex - 220 352 352|edieresis - 221 353 353|egrave - 217 350 350
eight 070 070 070 070|ellipsis 274 311 205 203|emdash 320 321 227 204
endash 261 320 226 205|equal 075 075 075 075|eth - - 360 360|exclam 041 041 041 041
exclamdown 241 301 241 241|f 146 146 146 146|fi 256 336 - 223|five 065 065 065 065
fl 257 337 - 224|florin 246 304 203 206|four 064 064 064 064|fraction 244 332 - 207
g 147 147 147 147|germandbls 373 247 337 337|grave 301 140 140 140
greater 076 076 076 076|guillemotleft 253 307 253 253|guillemotright 273 310 273 273
guilsinglleft 254 334 213 210|guilsinglright 255 335 233 211|h 150 150 150 150
hungarumlaut 315 375 - 034|hyphen 055 055 055 055|i 151 151 151 151|iacute - 222 355 355
icircumflex - 224 356 356|idieresis - 225 357 357|igrave - 223 354 354
j 152 152 152 152|k 153 153 153 153|l 154 154 154 154|less 074 074 074 074
logicalnot - 302 254 254|lslash 370 - - 233|m 155 155 155 155|macron 305 370 257 257
minus - - - 212|mu - 265 265 265|multiply - - 327 327|n 156 156 156 156
nine 071 071 071 071|ntilde - 226 361 361|numbersign 043 043 043 043
o 157 157 157 157|oacute - 227 363 363|ocircumflex - 231 364 364
odieresis - 232 366 366|oe 372 317 234 234|ogonek 316 376 - 035|ograve - 230 362 362
one 061 061 061 061|onehalf - - 275 275|onequarter - - 274 274|onesuperior - - 271 271
ordfeminine 343 273 252 252|ordmasculine 353 274 272 272|oslash 371 277 370 370
otilde - 233 365 365|p 160 160 160 160|paragraph 266 246 266 266
parenleft 050 050 050 050|parenright 051 051 051 051|percent 045 045 045 045
period 056 056 056 056|periodcentered 264 341 267 267|perthousand 275 344 211 213
plus 053 053 053 053|plusminus - 261 261 261|q 161 161 161 161
question 077 077 077 077|questiondown 277 300 277 277|quotedbl 042 042 042 042
quotedblbase 271 343 204 214|quotedblleft 252 322 223 215|quotedblright 272 323 224 216
quoteleft 140 324 221 217|quoteright 047 325 222 220|quotesinglbase 270 342 202 221
quotesingle 251 047 047 047|r 162 162 162 162|registered - 250 256 256
ring 312 373 - 036|s 163 163 163 163|scaron - - 232 235|section 247 244 247 247
semicolon 073 073 073 073|seven 067 067 067 067|six 066 066 066 066
slash 057 057 057 057|space 040 040 040 040|sterling 243 243 243 243
t 164 164 164 164|thorn - - 376 376|three 063 063 063 063
threequarters - - 276 276|threesuperior - - 263 263|tilde 304 367 230 037
trademark - 252 231 222|two 062 062 062 062|twosuperior - - 262 262
u 165 165 165 165|uacute - 234 372 372|ucircumflex - 236 373 373
udieresis - 237 374 374|ugrave - 235 371 371|underscore 137 137 137 137
v 166 166 166 166|w 167 167 167 167|x 170 170 170 170|y 171 171 171 171
yacute - - 375 375|ydieresis - 330 377 377|yen 245 264 245 245|z 172 172 172 172
zcaron - - 236 236|zero 060 060 060 060
"""

# Second codes of a character within one encoding: the space is also 0xCA in
# MacRoman and 0xA0 in WinAnsi, the hyphen also 0xAD in WinAnsi, and WinAnsi
# shows its unused codes 0x7F, 0x81, 0x8D, 0x8F, 0x90 and 0x9D as bullets.
SECOND_CODES = [("space", 1, 0xCA), ("space", 2, 0xA0), ("hyphen", 2, 0xAD)] + [
    ("bullet", 2, code) for code in (0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D)]

# Codes below this never carry a name in the base encodings.
FIRST_NAMED_CODE = 24

# URW's Symbol clone puts "apple" at 0x80; Adobe's Symbol encodes it at 0xF0.
SYMBOL_CODE_FIXES = {"apple": 0xF0}

# Built-in metrics records in search order: record name and the URW clone
# whose AFM file gives its codes and widths. The URW fonts are metric
# compatible with the Adobe fonts they stand in for; the "L" names are the
# older URW names of the same fonts.
METRICS_RECORDS = [
    ("Courier", "NimbusMonoPS-Regular"), ("Courier-Bold", "NimbusMonoPS-Bold"),
    ("Courier-BoldOblique", "NimbusMonoPS-BoldItalic"), ("Courier-Oblique", "NimbusMonoPS-Italic"),
    ("Helvetica", "NimbusSans-Regular"), ("Helvetica-Bold", "NimbusSans-Bold"),
    ("Helvetica-BoldOblique", "NimbusSans-BoldItalic"), ("Helvetica-Oblique", "NimbusSans-Italic"),
    ("Symbol", "StandardSymbolsPS"),
    ("Times-Bold", "NimbusRoman-Bold"), ("Times-BoldItalic", "NimbusRoman-BoldItalic"),
    ("Times-Italic", "NimbusRoman-Italic"), ("Times-Roman", "NimbusRoman-Regular"),
    ("ZapfDingbats", "D050000L"),
    ("URWGothicL-Book", "URWGothic-Book"), ("URWGothicL-Demi", "URWGothic-Demi"),
    ("URWGothicL-BookObli", "URWGothic-BookOblique"), ("URWGothicL-DemiObli", "URWGothic-DemiOblique"),
    ("URWBookmanL-Ligh", "URWBookman-Light"), ("URWBookmanL-DemiBold", "URWBookman-Demi"),
    ("URWBookmanL-LighItal", "URWBookman-LightItalic"), ("URWBookmanL-DemiBoldItal", "URWBookman-DemiItalic"),
    ("CenturySchL-Roma", "C059-Roman"), ("CenturySchL-Bold", "C059-Bold"),
    ("CenturySchL-Ital", "C059-Italic"), ("CenturySchL-BoldItal", "C059-BdIta"),
    ("Dingbats", "D050000L"),
    ("NimbusSanL-Regu", "NimbusSans-Regular"), ("NimbusSanL-Bold", "NimbusSans-Bold"),
    ("NimbusSanL-ReguItal", "NimbusSans-Italic"), ("NimbusSanL-BoldItal", "NimbusSans-BoldItalic"),
    ("NimbusSanL-ReguCond", "NimbusSansNarrow-Regular"), ("NimbusSanL-BoldCond", "NimbusSansNarrow-Bold"),
    ("NimbusSanL-ReguCondItal", "NimbusSansNarrow-Oblique"),
    ("NimbusSanL-BoldCondItal", "NimbusSansNarrow-BoldOblique"),
    ("NimbusRomNo9L-Regu", "NimbusRoman-Regular"), ("NimbusRomNo9L-Medi", "NimbusRoman-Bold"),
    ("NimbusRomNo9L-ReguItal", "NimbusRoman-Italic"), ("NimbusRomNo9L-MediItal", "NimbusRoman-BoldItalic"),
    ("NimbusMonL-Regu", "NimbusMonoPS-Regular"), ("NimbusMonL-Bold", "NimbusMonoPS-Bold"),
    ("NimbusMonL-ReguObli", "NimbusMonoPS-Italic"), ("NimbusMonL-BoldObli", "NimbusMonoPS-BoldItalic"),
    ("URWPalladioL-Roma", "P052-Roman"), ("URWPalladioL-Bold", "P052-Bold"),
    ("URWPalladioL-Ital", "P052-Italic"), ("URWPalladioL-BoldItal", "P052-BoldItalic"),
    ("StandardSymL", "StandardSymbolsPS"),
    ("URWChanceryL-MediItal", "Z003-MediumItalic"),
]
METRICS_RECORD_COUNT = 49
# Symbol fonts keep every glyph of their AFM; text fonts keep their encoded
# glyphs and the unencoded glyphs of the Latin character set (code -1).
SYMBOL_AFMS = {"StandardSymbolsPS", "D050000L"}
TEXT_RANGE, SYMBOL_RANGE = (32, 251), (32, 254)


def fail(message):
    sys.exit(f"gen-glyph-tables: {message}")


def read_list(path):
    """(name, [values]) pairs of an Adobe list file."""
    if not path.exists():
        fail(f"{path} is missing: run scripts/install-deps.sh")
    rows = []
    for line in path.read_text(encoding="ascii").splitlines():
        if line.startswith("#") or not line.strip():
            continue
        name, values = line.split(";")[:2]
        rows.append((name, [int(v, 16) for v in values.split()]))
    return rows


def name_key(name):
    return name.encode("latin-1")


def build_names(agl, dingbats):
    names = [n for n, _ in agl] + [n for n, _ in dingbats] + EXTRA_NAMES
    names += [".notdef"] + ONE_CHARACTER_NAMES
    if len(set(names)) != len(names):
        fail("a name is listed twice")
    names.sort(key=name_key)
    if len(names) != declared_count("kGlyphCount"):
        fail(f"{len(names)} names, glyph_tables.h declares {declared_count('kGlyphCount')}")
    return names


def read_afm(path):
    """(code, width, name) of each character of an AFM file except .notdef."""
    if not path.exists():
        fail(f"{path} is missing: run scripts/install-deps.sh")
    rows = []
    pattern = re.compile(r"C (-?\d+) ; WX (\d+) ; N (\S+) ;")
    for line in path.read_text(encoding="latin-1").splitlines():
        match = pattern.match(line)
        if match and match.group(3) != ".notdef":
            rows.append((int(match.group(1)), int(match.group(2)), match.group(3)))
    return rows


def latin_names():
    """The names of the Latin character set: those of LATIN_ENCODINGS."""
    return {row.split()[0] for row in LATIN_ENCODINGS.replace("\n", "|").split("|") if row.strip()}


def build_base_encodings(index):
    notdef = index[".notdef"]
    table = [[0] * 4 if code < FIRST_NAMED_CODE else [notdef] * 4 for code in range(256)]
    assigned = set()

    def assign(name, column, code):
        if code < FIRST_NAMED_CODE or (code, column) in assigned:
            fail(f"code {code:#x} of column {column} ({name}) is reserved or taken")
        assigned.add((code, column))
        table[code][column] = index[name]

    for row in LATIN_ENCODINGS.replace("\n", "|").split("|"):
        if not row.strip():
            continue
        name, *codes = row.split()
        for column, code in enumerate(codes):
            if code != "-":
                assign(name, column, int(code, 8))
    for name, column, code in SECOND_CODES:
        assign(name, column, code)
    return table


def check_standard_encoding(table, names):
    """The StandardEncoding column must agree with a text font's own AFM."""
    for code, _, name in read_afm(URW_DIR / "NimbusSans-Regular.afm"):
        if 0 <= code < 256 and names[table[code][0]] != name:
            fail(f"StandardEncoding {code:#x} is {names[table[code][0]]}, the AFM says {name}")


def c_string(text):
    out = ""
    for ch in text:
        if ch in '"\\' or not (" " <= ch <= "~"):
            out += f"\\{ord(ch):03o}"
        else:
            out += ch
    return f'"{out}"'


def wrapped(items, indent="    ", width=96):
    lines, line = [], indent
    for item in items:
        piece = item + ","
        if len(line) + len(piece) + 1 > width and line.strip():
            lines.append(line.rstrip())
            line = indent
        line += piece + " "
    if line.strip():
        lines.append(line.rstrip())
    return "\n".join(lines)


def agl_notice():
    """The copyright notice of the Adobe Glyph List: its first block of comments."""
    lines = (AGL_DIR / "glyphlist.txt").read_text(encoding="ascii").splitlines()
    rule = [i for i, line in enumerate(lines) if line.startswith("# ---")]
    if len(rule) < 2:
        fail("glyphlist.txt has no copyright block")
    return [line[2:] for line in lines[rule[0] + 1:rule[1]]]


def header(sources, with_agl_notice):
    text = [f"// Generated by {COMMAND} from {sources}; do not edit.",
            f"// Regenerate with: {COMMAND}"]
    if with_agl_notice:
        text += ["//", "// The glyph names and their Unicode values come from the Adobe Glyph List:"]
        text += [("// " + line).rstrip() for line in agl_notice()]
    return "\n".join(text) + "\n"


def declared_count(name):
    """A count that glyph_tables.h declares, so the header and the data agree."""
    match = re.search(rf"{name} = (\d+);", (TOP / "toolkit/fonts/encoding/glyph_tables.h").read_text())
    if not match:
        fail(f"glyph_tables.h does not declare {name}")
    return int(match.group(1))


def tables_source(names, unicode_pairs, table):
    out = [header("Debian's aglfn package\n// (glyphlist.txt, zapfdingbats.txt) "
                  "and the Latin encodings written in the script", True),
           '#include "fonts/encoding/glyph_tables.h"\n',
           f"const char* const kGlyphNames[kGlyphCount] = {{",
           wrapped(c_string(n) for n in names), "};\n",
           f"const FPGlyphUnicode kGlyphUnicode[kGlyphUnicodeCount] = {{",
           wrapped(f"{{{g}, 0x{u:04X}}}" for g, u in unicode_pairs), "};\n",
           "// Columns: StandardEncoding, MacRomanEncoding, WinAnsiEncoding, PDFDocEncoding.",
           "const uint16_t kBaseEncoding[256][kBaseEncodingColumns] = {",
           wrapped("{" + ", ".join(str(i) for i in row) + "}" for row in table), "};"]
    return "\n".join(out) + "\n"


def metrics_entries(afm, index, latin):
    """The width entries of one record: (code, width, glyph index) texts."""
    rows = read_afm(URW_DIR / (afm + ".afm"))
    fixes = SYMBOL_CODE_FIXES if afm == "StandardSymbolsPS" else {}
    if afm not in SYMBOL_AFMS:
        rows = [r for r in rows if r[0] >= 0] + [r for r in rows if r[0] < 0 and r[2] in latin]
    entries = []
    for code, width, name in rows:
        if name not in index:
            fail(f"{afm}.afm: glyph {name} is not in the glyph-name list")
        entries.append(f"{{{fixes.get(name, code)}, {width}, {index[name]}}}")
    return entries


def metrics_source(index, latin):
    if len(METRICS_RECORDS) != METRICS_RECORD_COUNT:
        fail(f"{len(METRICS_RECORDS)} metrics records, expected {METRICS_RECORD_COUNT}")
    out = [header("the AFM files of Debian's\n// fonts-urw-base35 package, "
                  "whose widths are those of the Adobe fonts; glyph indexes\n// point into "
                  "the glyph-name list of glyph_tables_data.cpp", False),
           '#include "fonts/font/std_metrics.h"\n', "namespace {\n"]
    tables = {}
    records = []
    for record, afm in METRICS_RECORDS:
        symbol = "k" + afm.replace("-", "") + "Widths"
        if afm not in tables:
            entries = metrics_entries(afm, index, latin)
            tables[afm] = True
            out += [f"const FPWidthEntry {symbol}[] = {{", wrapped(entries + ["{0, 0, 0}"]), "};\n"]
        first, last = SYMBOL_RANGE if afm in SYMBOL_AFMS else TEXT_RANGE
        # The record's count is that of its code range, as a Widths array
        # counts; its entries end at the one whose code is 0.
        records.append(f"    {{{c_string(record)}, {first}, {last}, {last - first + 1}, {symbol}}},")
    out += ["}  // namespace\n", "const StdFontMetrics kStdFontMetrics[] = {"] + records + ["};",
            f"const int kStdFontMetricsCount = {len(records)};"]
    return "\n".join(out) + "\n"


# The twelve Latin standard fonts whose accented characters are described
# as a base glyph and an accent glyph (the fonts a document's text falls
# back on by its flags).
COMPOSITE_FONTS = [r for r in METRICS_RECORDS[:13] if r[0] != "Symbol"]
# Combining marks and the spacing accent glyphs that draw them.
ACCENTS = {0x0300: "grave", 0x0301: "acute", 0x0302: "circumflex", 0x0303: "tilde",
           0x0304: "macron", 0x0306: "breve", 0x0307: "dotaccent", 0x0308: "dieresis",
           0x030A: "ring", 0x030B: "hungarumlaut", 0x030C: "caron", 0x0327: "cedilla",
           0x0328: "ogonek"}
# An accent over i or j sits on the dotless form.
DOTLESS = {"i": "dotlessi", "j": "dotlessj"}


def read_afm_boxes(path):
    """Glyph name -> (llx, lly, urx, ury) of an AFM file."""
    pattern = re.compile(r"C -?\d+ ; WX \d+ ; N (\S+) ; B (-?\d+) (-?\d+) (-?\d+) (-?\d+) ;")
    boxes = {}
    for line in path.read_text(encoding="latin-1").splitlines():
        match = pattern.match(line)
        if match:
            boxes[match.group(1)] = tuple(int(v) for v in match.groups()[1:])
    return boxes


def decomposition(name, values):
    """(base name, accent name) of a Latin letter with one accent, or None."""
    import unicodedata
    parts = unicodedata.normalize("NFD", chr(values[name]))
    if len(parts) != 2 or ord(parts[1]) not in ACCENTS:
        return None
    base = unicodedata.name(parts[0], "")
    if not base.startswith("LATIN") or not parts[0].isalpha():
        return None
    letter = parts[0]
    base_name = DOTLESS.get(letter, letter) if ord(parts[1]) != 0x0307 else letter
    return base_name, ACCENTS[ord(parts[1])]


def accent_offset(base, accent, whole):
    """Where the accent goes so that base and accent cover the accented
    glyph's box: vertically its top (or, below the baseline, its bottom)
    meets the glyph's; horizontally it is centred over the base unless the
    glyph reaches past the base on one side."""
    below = accent[1] + accent[3] < 0
    dy = whole[1] - accent[1] if below else whole[3] - accent[3]
    if whole[2] > base[2]:
        dx = whole[2] - accent[2]
    elif whole[0] < base[0]:
        dx = whole[0] - accent[0]
    else:
        dx = round((base[0] + base[2]) / 2 - (accent[0] + accent[2]) / 2)
    return dx, dy


def composite_entries(afm, index, values):
    boxes = read_afm_boxes(URW_DIR / (afm + ".afm"))
    entries = []
    for name in sorted((n for n in boxes if n in index), key=lambda n: index[n]):
        parts = decomposition(name, values) if name in values else None
        if not parts or name not in boxes or any(p not in boxes for p in parts):
            continue
        base, accent = parts
        # A caron beside a tall letter (d, l, t, L) is an apostrophe-like
        # mark: the glyph is not base plus a centred caron.
        if accent == "caron" and base in ("d", "l", "t", "L"):
            continue
        dx, dy = accent_offset(boxes[base], boxes[accent], boxes[name])
        entries.append(f"{{{index[name]}, {index[base]}, 0, 0, {index[accent]}, {dx}, {dy}}}")
    return entries


def composites_source(index, agl):
    values = {n: v[0] for n, v in agl if len(v) == 1}
    out = [header("the AFM files of Debian's\n// fonts-urw-base35 package: each accented "
                  "Latin character of a standard font\n// as its base glyph at the origin and its "
                  "accent glyph moved so that both\n// cover the accented glyph's box; glyph "
                  "indexes point into the glyph-name\n// list of glyph_tables_data.cpp", False),
           '#include "fonts/font/std_composites.h"\n', "namespace {\n"]
    records = []
    for record, afm in COMPOSITE_FONTS:
        symbol = "k" + afm.replace("-", "") + "Composites"
        entries = composite_entries(afm, index, values)
        out += [f"const GlyphComposite {symbol}[] = {{", wrapped(entries), "};\n"]
        records.append(f"    {{{c_string(record)}, {symbol}, {len(entries)}}},")
    out += ["}  // namespace\n", "const StdFontComposites kStdFontComposites[] = {"] + records + ["};",
            f"const int kStdFontCompositesCount = {len(records)};"]
    return "\n".join(out) + "\n"


def winansii_source(names, table, agl):
    """A ToUnicode CMap: two-byte CIDs, the WinAnsi characters below 256."""
    values = {n: v[0] for n, v in agl if len(v) == 1}
    unicode = []
    for code in range(256):
        index = table[code][2]
        name = names[index]
        unicode.append(values.get(name, code) if code >= FIRST_NAMED_CODE and name != ".notdef" else code)
    ranges = []  # (first, last, value): runs of consecutive values
    for code, value in enumerate(unicode):
        if ranges and ranges[-1][1] == code - 1 and ranges[-1][2] + code - ranges[-1][0] == value:
            ranges[-1] = (ranges[-1][0], code, ranges[-1][2])
        else:
            ranges.append((code, code, value))
    # A range stays within one high byte, as other readers expect.
    ranges += [(high << 8, high << 8 | 0xFF, high << 8) for high in range(1, 256)]
    out = ["%!PS-Adobe-3.0 Resource-CMap",
           "%%DocumentNeededResources: ProcSet (CIDInit)",
           "%%IncludeResource: ProcSet (CIDInit)",
           "%%BeginResource: CMap (tarvel-winansii)",
           "%%Title: (tarvel-winansii Adobe UCS 0)",
           f"% Generated by {COMMAND}; do not edit.",
           "/CIDInit /ProcSet findresource begin",
           "12 dict begin",
           "begincmap",
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def",
           "/CMapName /tarvel-winansii def",
           "/CMapType 2 def",
           "1 begincodespacerange",
           "<0000> <FFFF>",
           "endcodespacerange"]
    for start in range(0, len(ranges), 100):
        block = ranges[start:start + 100]
        out.append(f"{len(block)} beginbfrange")
        out += [f"<{a:04X}> <{b:04X}> <{v:04X}>" for a, b, v in block]
        out.append("endbfrange")
    out += ["endcmap", "CMapName currentdict /CMap defineresource pop", "end", "end",
            "%%EndResource", "%%EOF"]
    return "\n".join(out) + "\n"


def main():
    agl = read_list(AGL_DIR / "glyphlist.txt")
    dingbats = read_list(AGL_DIR / "zapfdingbats.txt")
    names = build_names(agl, dingbats)
    index = {name: i for i, name in enumerate(names)}
    unicode_pairs = sorted((index[n], v[0]) for n, v in agl if len(v) == 1)
    if len(unicode_pairs) != declared_count("kGlyphUnicodeCount"):
        fail(f"{len(unicode_pairs)} Unicode pairs, glyph_tables.h declares another count")
    if any(u > 0xFFFF for _, u in unicode_pairs):
        fail("a Unicode value does not fit 16 bits")
    table = build_base_encodings(index)
    check_standard_encoding(table, names)

    outputs = {OUT_TABLES: tables_source(names, unicode_pairs, table),
               OUT_METRICS: metrics_source(index, latin_names()),
               OUT_WINANSII: winansii_source(names, table, agl),
               OUT_COMPOSITES: composites_source(index, agl)}
    stale = [p for p, text in outputs.items() if not p.exists() or p.read_text() != text]
    if "--check" in sys.argv[1:]:
        if stale:
            fail("out of date: " + ", ".join(str(p.relative_to(TOP)) for p in stale))
        return
    for path in stale:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(outputs[path])
    print(f"{len(names)} glyph names, {len(unicode_pairs)} Unicode pairs; wrote {len(stale)} file(s)")


if __name__ == "__main__":
    main()
