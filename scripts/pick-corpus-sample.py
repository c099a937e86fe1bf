#!/usr/bin/env python3
"""Picks the corpus sample that the test command's corpus sweeps read
(`scripts/test.sh --full` makes them read the whole corpus).

Usage: scripts/pick-corpus-sample.py [CORPUS] > tests/support/corpus_sample.tsv

CORPUS defaults to ../shared/corpus beside the checkout, or $FOLVO_CORPUS.
Every file of the manifest is described by what the sweeps exercise:
  - its manifest row: origin folder, header version, cross-reference kind,
    object streams, encryption, what qpdf --check said, page count and size
    (each in a few bands);
  - its fonts as pdffonts lists them: type, embedded or not, subset, ToUnicode
    map, encoding;
  - its images as pdfimages lists them: kind, colour, bits and encoding;
  - the dictionaries qpdf's JSON shows: subtypes of annotations, XObjects,
    fonts and font programs, kinds of actions, filters, colour space
    families, shading, pattern and function types, blend modes, soft masks,
    transparency groups, and the catalog's entries (outlines, forms, threads,
    named destinations...).
The sample holds every feature in at least COVER files (all of them when
fewer have it): the file that adds the most missing features first, a rare
feature counting more; ties go to the smaller file, then to the path. Files
are then added in the order of a hash of their path until each origin folder
has a FRACTION of its files. The output is sorted by path; each line is
`<path>\t<features it was picked for>` (`-` for the files added by hash).
Encrypted files are described by their manifest row only.
"""
import collections
import concurrent.futures
import hashlib
import json
import os
import subprocess
import sys

COVER = 2
FRACTION = 0.3


def corpus_dir():
    if len(sys.argv) > 1:
        return sys.argv[1]
    env = os.environ.get("FOLVO_CORPUS")
    if env:
        return env
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    return os.path.join(os.path.dirname(top), "shared", "corpus")


def manifest_rows(corpus):
    with open(os.path.join(corpus, "manifest.tsv"), newline="") as f:
        lines = [line.rstrip("\r\n") for line in f]
    names = lines[0].split("\t")
    return [dict(zip(names, line.split("\t"))) for line in lines[1:] if line]


def band(value, limits, names):
    for limit, name in zip(limits, names):
        if value < limit:
            return name
    return names[-1]


def row_features(row):
    parts = row["path"].split("/")
    origin = "/".join(parts[:2]) if parts[0] == "normalized" else parts[0]
    pages = int(row["pages"]) if row["pages"].isdigit() else -1
    return {
        "origin=" + origin,
        "version=" + row["version"],
        "classic=" + row["classic"],
        "xrefstream=" + row["xrefstream"],
        "objstm=" + row["objstm"],
        "enc=" + row["enc"],
        "check=" + row["check"],
        "pages=" + band(pages, [0, 2, 5, 20], ["unknown", "1", "2-4", "5-19", "20+"]),
        "size=" + band(int(row["size"]), [16384, 131072, 524288], ["<16K", "<128K", "<512K", "large"]),
    }


def run(args):
    try:
        done = subprocess.run(args, capture_output=True, timeout=120)
    except subprocess.TimeoutExpired:
        return ""
    return done.stdout.decode("latin-1")


def font_features(path):
    features = set()
    lines = run(["pdffonts", path]).splitlines()
    if len(lines) < 2:
        return features
    # Fixed columns (a direct font's object number is "[none]").
    starts = [lines[0].index(name) for name in ("type", "encoding", "emb", "sub", "uni", "object")]
    for line in lines[2:]:
        kind, encoding, emb, sub, uni = (line[a:b].strip() for a, b in zip(starts, starts[1:]))
        features |= {"font=" + kind, f"font={kind} emb={emb}", "font-sub=" + sub, "font-uni=" + uni,
                     "font-encoding=" + encoding}
    return features


def image_features(path):
    features = set()
    for line in run(["pdfimages", "-list", path]).splitlines()[2:]:
        fields = line.split()
        if len(fields) < 10:
            continue
        kind, colour, bpc, encoding = fields[2], fields[5], fields[7], fields[8]
        features |= {"image=" + kind, "image-colour=" + colour, "image-bpc=" + bpc, "image-enc=" + encoding}
    return features


COLOUR_FAMILIES = {"/ICCBased", "/Indexed", "/Separation", "/DeviceN", "/Lab", "/CalRGB", "/CalGray", "/Pattern"}
CATALOG_KEYS = {"/Outlines", "/AcroForm", "/Threads", "/Dests", "/Names", "/PageLabels", "/OCProperties",
                "/StructTreeRoot", "/OpenAction", "/Metadata"}
# Subtypes of annotations, XObjects, fonts and font programs.
SUBTYPES = {"/Text", "/Link", "/FreeText", "/Line", "/Square", "/Circle", "/Polygon", "/PolyLine", "/Highlight",
            "/Underline", "/Squiggly", "/StrikeOut", "/Stamp", "/Caret", "/Ink", "/Popup", "/FileAttachment",
            "/Sound", "/Movie", "/Widget", "/Screen", "/PrinterMark", "/TrapNet", "/Watermark", "/3D", "/Redact",
            "/RichMedia", "/Image", "/Form", "/PS", "/Type0", "/Type1", "/MMType1", "/Type3", "/TrueType",
            "/CIDFontType0", "/CIDFontType2", "/Type1C", "/CIDFontType0C", "/OpenType"}
# Kinds of actions, transparency groups and soft masks (structure elements'
# /S are not features).
S_KINDS = {"/GoTo", "/GoToR", "/GoToE", "/Launch", "/Thread", "/URI", "/Sound", "/Movie", "/Hide", "/Named",
           "/SubmitForm", "/ResetForm", "/ImportData", "/JavaScript", "/SetOCGState", "/Rendition", "/Trans",
           "/GoTo3DView", "/Transparency", "/Luminosity", "/Alpha"}


def names_of(value):
    return [name for name in (value if isinstance(value, list) else [value]) if isinstance(name, (str, int))]


def walk(value, features):
    if isinstance(value, dict):
        if value.get("/Subtype") in SUBTYPES:
            features.add(f"subtype={value.get('/Subtype')}")
        if value.get("/S") in S_KINDS:
            features.add(f"S={value.get('/S')}")
        for key in ("/Filter", "/BM", "/ShadingType", "/PatternType", "/FunctionType"):
            features |= {f"{key[1:]}={name}" for name in names_of(value.get(key))}
        if "/SMask" in value:
            features.add("smask")
        if value.get("/Type") == "/Catalog":
            features |= {"catalog" + key for key in CATALOG_KEYS if key in value}
        for item in value.values():
            walk(item, features)
    elif isinstance(value, list):
        if value and isinstance(value[0], str) and value[0] in COLOUR_FAMILIES:
            features.add("colourspace=" + value[0])
        for item in value:
            walk(item, features)


def object_features(path):
    text = run(["qpdf", "--json=2", "--json-key=qpdf", path])
    try:
        objects = json.loads(text)["qpdf"][1]
    except (ValueError, KeyError, IndexError, TypeError):
        return {"qpdf-json=none"}
    features = set()
    for entry in objects.values():
        if isinstance(entry, dict):
            walk(entry.get("value", entry.get("stream", {}).get("dict")), features)
    return features


def describe(corpus, row):
    features = row_features(row)
    if row["enc"] == "-":
        full = os.path.join(corpus, row["path"])
        features |= font_features(full) | image_features(full) | object_features(full)
    return features


def path_hash(path):
    return hashlib.sha256(path.encode()).hexdigest()


def pick(rows, described):
    frequency = collections.Counter(f for features in described.values() for f in features)
    need = {f: min(COVER, count) for f, count in frequency.items()}
    size = {row["path"]: int(row["size"]) for row in rows}
    picked = {}

    def gain(path):
        return sum(1.0 / frequency[f] for f in described[path] if need[f] > 0)

    while any(need.values()):
        best = max((p for p in described if p not in picked), key=lambda p: (gain(p), -size[p], p))
        if gain(best) == 0:
            break
        picked[best] = sorted(f for f in described[best] if need[f] > 0)
        for f in described[best]:
            need[f] = max(0, need[f] - 1)

    by_origin = collections.defaultdict(list)
    for row in rows:
        by_origin[next(f for f in row_features(row) if f.startswith("origin="))].append(row["path"])
    for paths in by_origin.values():
        wanted = round(FRACTION * len(paths))
        for path in sorted(paths, key=path_hash):
            if sum(p in picked for p in paths) >= wanted:
                break
            picked.setdefault(path, [])
    return picked


def main():
    corpus = corpus_dir()
    rows = manifest_rows(corpus)
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        descriptions = pool.map(lambda row: describe(corpus, row), rows)
        described = {row["path"]: features for row, features in zip(rows, descriptions)}
    for path, features in sorted(pick(rows, described).items()):
        print(f"{path}\t{', '.join(features) or '-'}")


if __name__ == "__main__":
    main()
