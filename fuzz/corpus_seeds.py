#!/usr/bin/env python3
"""Writes fuzz inputs made from the public PDF corpus into a folder.

usage: fuzz/corpus_seeds.py TARGET OUTDIR [--max-bytes N]

The corpus is ../shared/corpus beside the checkout, or $FOLVO_CORPUS. Each
file is rewritten by qpdf with its streams decoded where qpdf can decode them
(QDF form), then its objects are read:
  document   whole files of at most N bytes (default 65536)
  cmap       CMap streams (ToUnicode maps and embedded Encoding CMaps)
  truetype   FontFile2 programs
  type1      FontFile programs
  dct, jpx   image data of DCTDecode and JPXDecode streams, as filed
  jbig2      JBIG2Decode data, its globals before it
  resources  the objects of a file, its first page's resources renamed to the
             names the target's content uses, as object 9999
Inputs are written in the layout of their target (its choice bytes first);
inputs over N bytes are left out. scripts/fuzz.sh runs this when the corpus is
there; the seeds kept in fuzz/seeds/ are a few small inputs made by it."""
import hashlib
import os
import pathlib
import re
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
TARGETS = ("document", "cmap", "truetype", "type1", "dct", "jpx", "jbig2", "resources")
OBJECT = re.compile(rb"(?m)^(\d+) (\d+) obj\n")
REF = rb"(\d+) 0 R"


def corpus_dir():
    env = os.environ.get("FOLVO_CORPUS")
    if env:
        return pathlib.Path(env)
    for parent in HERE.parents:
        candidate = parent / "shared" / "corpus"
        if candidate.is_dir():
            return candidate
    sys.exit("no corpus: set FOLVO_CORPUS")


def corpus_files(corpus):
    rows = (corpus / "manifest.tsv").read_text().splitlines()[1:]
    for row in rows:
        path, _origin, size, *_rest = row.split("\t")
        yield corpus / path, int(size)


def qdf(path, work):
    out = pathlib.Path(work) / "qdf.pdf"
    result = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", "--decode-level=generalized",
                             "--password=", str(path), str(out)], capture_output=True)
    return out.read_bytes() if result.returncode in (0, 3) and out.exists() else None


def objects(data):
    """Number -> (dictionary or value text, stream data or None)."""
    found = {}
    marks = list(OBJECT.finditer(data))
    for i, mark in enumerate(marks):
        end = marks[i + 1].start() if i + 1 < len(marks) else len(data)
        body = data[mark.end():end]
        body = body[:body.rfind(b"endobj")] if b"endobj" in body else body
        found[int(mark.group(1))] = body
    result = {}
    for number, body in found.items():
        stream = None
        at = body.find(b"\nstream\n")
        if at >= 0 and body.lstrip().startswith(b"<<"):
            length = re.search(rb"/Length (\d+)(?: 0 R)?", body[:at])
            if length:
                value = int(length.group(1))
                if length.group(0).endswith(b"R"):
                    value = int(found.get(value, b"0").split()[0] or 0)
                stream = body[at + 8:at + 8 + value]
            body = body[:at]
        result[number] = (body.strip(), stream)
    return result


def balanced(text, start):
    """The << ... >> or [ ... ] value that starts at `start`."""
    depth = 0
    i = start
    while i < len(text):
        if text.startswith(b"<<", i) or text[i:i + 1] == b"[":
            depth += 1
            i += 2 if text[i:i + 1] == b"<" else 1
            continue
        if text.startswith(b">>", i) or text[i:i + 1] == b"]":
            depth -= 1
            i += 2 if text[i:i + 1] == b">" else 1
            if depth == 0:
                return text[start:i]
            continue
        i += 1
    return text[start:]


def entry(objs, text, key):
    """The value of /key in dictionary text, a reference followed once."""
    match = re.search(rb"/" + key + rb"\s*(" + REF + rb"|<<|\[|/\w+)", text)
    if not match:
        return None
    if match.group(2):
        target = objs.get(int(match.group(2)))
        return target[0] if target else None
    return balanced(text, match.start(1)) if match.group(1) in (b"<<", b"[") else match.group(1)


def renamed_resources(objs, page):
    resources = entry(objs, page, b"Resources")
    if not resources:
        return None
    names = {b"Font": [b"F1", b"F2", b"F3", b"F4"], b"XObject": [b"Im1", b"Im2", b"Fm1", b"Fm2"],
             b"ColorSpace": [b"CS1", b"CS2"], b"Pattern": [b"P1"], b"Shading": [b"Sh1"],
             b"ExtGState": [b"GS1"], b"Properties": [b"MC1"]}
    out = b"<<"
    for category, wanted in names.items():
        sub = entry(objs, resources, category)
        if not sub:
            continue
        values = re.findall(rb"/[^\s/<>\[\]()]+\s*(" + REF + rb"|/\w+)", sub)
        pairs = b" ".join(b"/" + name + b" " + value[0] for name, value in zip(wanted, values))
        out += b" /" + category + b" << " + pairs + b" >>"
    return out + b" >>"


def inputs(target, data, objs):
    if target == "document":
        yield data
        return
    for number, (text, stream) in objs.items():
        if target == "cmap" and stream and b"begincmap" in stream:
            yield (b"\x01" if b"/CMapName" in text and b"/UseCMap" not in text and b"CIDSystemInfo" in text else b"\x00") + stream
        elif target == "truetype" and stream and re.search(rb"/FontFile2 " + str(number).encode() + rb" 0 R",
                                                           b" ".join(t for t, _ in objs.values())):
            yield b"\x00" + stream
        elif target == "type1" and stream and b"/Length2" in text:
            yield b"\x00" + stream
        elif target in ("dct", "jpx") and stream and re.search(rb"/Filter\s*/" + {"dct": b"DCTDecode", "jpx": b"JPXDecode"}[target] + rb"\b", text):
            yield b"\x00" + stream
        elif target == "jbig2" and stream and b"/JBIG2Decode" in text:
            globals_ref = re.search(rb"/JBIG2Globals " + REF, text)
            globals_data = objs.get(int(globals_ref.group(1)), (b"", b""))[1] if globals_ref else b""
            globals_data = (globals_data or b"")[:65535]
            yield b"\x00" + len(globals_data).to_bytes(2, "big") + globals_data + stream
    if target == "resources":
        page = next((t for t, _ in objs.values() if re.search(rb"/Type\s*/Page\b", t)), None)
        resources = renamed_resources(objs, page) if page else None
        if resources:
            body = re.sub(rb"(?m)^%.*\n", b"", data.split(b"xref\n")[0].split(b"\n", 1)[1])
            yield body + b"\n9999 0 obj\n" + resources + b"\nendobj\n"


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in TARGETS:
        sys.exit(__doc__)
    target, out = sys.argv[1], pathlib.Path(sys.argv[2])
    max_bytes = int(sys.argv[sys.argv.index("--max-bytes") + 1]) if "--max-bytes" in sys.argv else 65536
    out.mkdir(parents=True, exist_ok=True)
    written = 0
    with tempfile.TemporaryDirectory(prefix="folvo-seeds-") as work:
        for path, size in corpus_files(corpus_dir()):
            if target == "document":
                if size <= max_bytes and path.exists():
                    data = path.read_bytes()
                    (out / hashlib.sha1(data).hexdigest()).write_bytes(data)
                    written += 1
                continue
            data = qdf(path, work)
            if not data:
                continue
            for item in inputs(target, data, objects(data)):
                if 1 < len(item) <= max_bytes:
                    (out / hashlib.sha1(item).hexdigest()).write_bytes(item)
                    written += 1
    print(f"{written} inputs for {target} in {out}")


if __name__ == "__main__":
    main()
