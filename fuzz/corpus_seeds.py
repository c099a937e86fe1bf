#!/usr/bin/env python3
"""Writes fuzz inputs made from the public PDF corpus into a folder.

usage: fuzz/corpus_seeds.py TARGET OUTDIR [--max-bytes N]

The corpus is ../shared/corpus beside the checkout, or $FOLVO_CORPUS. Each
file is rewritten by qpdf with its streams decoded where qpdf can decode them
(QDF form), then its objects are read:
  document   whole files of at most N bytes (default 65536)
  layout_export, edit_typing, find_replace, eps_picture, page_ops
             the same whole files behind the choice bytes each target reads
             first (a plain text export; "Hello" typed into the first story;
             "e" replaced by "ee"; a part of the first page as EPS and PNG;
             a few page operations)
  xref_streams
             whole files of at most N bytes rewritten by qpdf with their objects
             in object streams under a cross-reference stream
  cmap       CMap streams (ToUnicode maps and embedded Encoding CMaps)
  truetype   FontFile2 programs
  type1      FontFile programs
  dct, jpx   image data of DCTDecode and JPXDecode streams, as filed
  jbig2      JBIG2Decode data, its globals before it
  resources  the objects of a file, its first page's resources renamed to the
             names the target's content uses, as object 9999
  render_content
             the first page of a file: its resources as object 9999 with every
             object they reach (fonts, Type 3 glyphs, patterns, shadings, soft
             masks, images, forms), and its content as object 9998, scaled to
             fit the target's page
Inputs are written in the layout of their target (its choice bytes first);
inputs over N bytes are left out (default 65536, for render_content 262144).
A file whose objects cannot be split is skipped and named on stderr.
`--targets` prints the targets, one a line. scripts/fuzz.sh runs this when
the corpus is there; the seeds kept in fuzz/seeds/ are a few small inputs made
by it."""
import hashlib
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import zlib

HERE = pathlib.Path(__file__).resolve().parent
# The choice bytes in front of a whole document, for the targets that take one.
DOCUMENT_FRONTS = {
    "document": b"",
    "layout_export": b"\x00",
    "edit_typing": b"\x00\x00\x05\x06Hello",
    "find_replace": b"\x00\x01e\x02ee",
    "eps_picture": b"\x00\x00\x00\x07\x07\x03\x00\x01",
    "page_ops": b"\x03\x02\x00\x05\x04\x01\x00\x09\x00\x00",
}
TARGETS = tuple(DOCUMENT_FRONTS) + ("xref_streams", "cmap", "truetype", "type1", "dct", "jpx", "jbig2", "resources",
                                   "render_content")
MAX_BYTES = {"render_content": 262144}
OBJECT = re.compile(rb"(?m)^(\d+) (\d+) obj\n")
REF = rb"(\d+) 0 R"


def corpus_dir():
    """The corpus folder, or None when there is none."""
    env = os.environ.get("FOLVO_CORPUS")
    if env:
        return pathlib.Path(env)
    for parent in HERE.parents:
        candidate = parent / "shared" / "corpus"
        if candidate.is_dir():
            return candidate
    return None


def corpus_files(corpus):
    rows = (corpus / "manifest.tsv").read_text().splitlines()[1:]
    for row in rows:
        path, _origin, size, *_rest = row.split("\t")
        yield corpus / path, int(size)


def with_object_streams(path, work):
    """The file as qpdf writes it with object streams, or None."""
    out = pathlib.Path(work) / "objstm.pdf"
    result = subprocess.run(["qpdf", "--object-streams=generate", "--password=", str(path), str(out)],
                            capture_output=True)
    return out.read_bytes() if result.returncode in (0, 3) and out.exists() else None


def qdf(path, work):
    out = pathlib.Path(work) / "qdf.pdf"
    result = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", "--decode-level=generalized",
                             "--password=", str(path), str(out)], capture_output=True)
    return out.read_bytes() if result.returncode in (0, 3) and out.exists() else None


class Unsplittable(Exception):
    """A file whose objects cannot be told apart."""


def stream_length(found, text):
    """A stream's /Length, a reference followed once."""
    length = re.search(rb"/Length (\d+)( 0 R)?", text)
    if not length:
        raise Unsplittable("a stream without /Length")
    if not length.group(2):
        return int(length.group(1))
    value = found.get(int(length.group(1)), b"").split()
    # An object header inside another object's data (a PDF embedded in a
    # stream) can put something else in the length's place.
    if not value or not value[0].isdigit():
        raise Unsplittable("a stream's /Length is " + b" ".join(value[:3]).decode("latin-1"))
    return int(value[0])


def objects(data):
    """Number -> (dictionary or value text, stream data or None); raises
    Unsplittable."""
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
            stream = body[at + 8:at + 8 + stream_length(found, body[:at])]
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


RENDER_CHOICES = b"\x00\x5f\x3f\x01"  # RGB, 96 x 64 pixels, bands of 2 KB
RENDER_PAGE = (200, 100)  # the target's page
NOT_FOLLOWED = re.compile(rb"/(?:Parent|P)\s+$")  # back to the page tree, not what the page draws


def inherited(objs, page, key):
    """The value of /key of the page or of the first page tree node above it
    that has it."""
    for _ in range(32):
        value = entry(objs, page, key)
        parent = re.search(rb"/Parent\s+" + REF, page)
        if value is not None or not parent or int(parent.group(1)) not in objs:
            return value
        page = objs[int(parent.group(1))][0]
    return None


def reached(objs, texts):
    """The numbers of the objects the texts name, and those they name in
    turn, leaving out the links up to the page tree."""
    seen, todo = set(), list(texts)
    while todo and len(seen) < 4000:
        text = todo.pop()
        for ref in re.finditer(REF, text):
            number = int(ref.group(1))
            if number in seen or number not in objs or NOT_FOLLOWED.search(text[max(0, ref.start() - 12):ref.start()]):
                continue
            seen.add(number)
            todo.append(objs[number][0])
    return seen


def object_text(number, text, stream):
    if stream is None:
        return b"%d 0 obj\n%s\nendobj\n" % (number, text)
    # Large decoded data goes back through Flate, so that an input stays
    # small; content and filtered data stay as they are.
    if len(stream) > 16384 and b"/Filter" not in text:
        stream = zlib.compress(stream)
        text = text[:text.rfind(b">>")] + b" /Filter /FlateDecode >>"
    text = re.sub(rb"/Length \d+( 0 R)?", b"/Length %d" % len(stream), text, count=1)
    return b"%d 0 obj\n%s\nstream\n%s\nendstream\nendobj\n" % (number, text, stream)


def render_input(objs, page):
    """The page's resources (object 9999), what they reach, and its content
    (object 9998) scaled into the target's page."""
    resources = inherited(objs, page, b"Resources") or b"<< >>"
    box = re.findall(rb"-?[\d.]+", inherited(objs, page, b"MediaBox") or b"[0 0 612 792]")
    x0, y0, x1, y1 = (float(v) for v in (box + [b"0"] * 4)[:4])
    scale = min(RENDER_PAGE[0] / max(x1 - x0, 1), RENDER_PAGE[1] / max(y1 - y0, 1))
    contents = re.search(rb"/Contents\s*(\[[^\]]*\]|" + REF + rb")", page)
    numbers = [int(n) for n in re.findall(REF, contents.group(1))] if contents else []
    parts = [objs[n][1] for n in numbers if n in objs and objs[n][1] is not None]
    content = b"q %g 0 0 %g %g %g cm\n" % (scale, scale, 0.0 - x0 * scale, 0.0 - y0 * scale) + b"\n".join(parts) + b"\nQ"
    body = b"".join(object_text(n, *objs[n]) for n in sorted(reached(objs, [resources])))
    return RENDER_CHOICES + body + object_text(9999, resources, None) + object_text(9998, b"<< >>", content)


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
    if target == "render_content":
        page = next((t for t, _ in objs.values() if re.search(rb"/Type\s*/Page\b", t)), None)
        if page:
            yield render_input(objs, page)
    if target == "resources":
        page = next((t for t, _ in objs.values() if re.search(rb"/Type\s*/Page\b", t)), None)
        resources = renamed_resources(objs, page) if page else None
        if resources:
            body = re.sub(rb"(?m)^%.*\n", b"", data.split(b"xref\n")[0].split(b"\n", 1)[1])
            yield body + b"\n9999 0 obj\n" + resources + b"\nendobj\n"


def main():
    if sys.argv[1:] == ["--targets"]:
        print("\n".join(TARGETS))
        return
    if len(sys.argv) < 3 or sys.argv[1] not in TARGETS:
        sys.exit(__doc__)
    target, out = sys.argv[1], pathlib.Path(sys.argv[2])
    max_bytes = MAX_BYTES.get(target, 65536)
    if "--max-bytes" in sys.argv:
        max_bytes = int(sys.argv[sys.argv.index("--max-bytes") + 1])
    corpus = corpus_dir()
    if not corpus:
        print("no corpus (set FOLVO_CORPUS): no inputs made", file=sys.stderr)
        return
    out.mkdir(parents=True, exist_ok=True)
    written = skipped = 0
    with tempfile.TemporaryDirectory(prefix="folvo-seeds-") as work:
        for path, size in corpus_files(corpus):
            if target in DOCUMENT_FRONTS or target == "xref_streams":
                if size <= max_bytes and path.exists():
                    data = (with_object_streams(path, work) if target == "xref_streams"
                            else DOCUMENT_FRONTS[target] + path.read_bytes())
                    # qpdf's rewrite may come out larger than the file was.
                    if data and (target != "xref_streams" or len(data) <= max_bytes):
                        (out / hashlib.sha1(data).hexdigest()).write_bytes(data)
                        written += 1
                continue
            data = qdf(path, work)
            if not data:
                continue
            try:
                made = list(inputs(target, data, objects(data)))
            except Unsplittable as reason:
                print(f"skipped {path}: its objects cannot be split ({reason})", file=sys.stderr)
                skipped += 1
                continue
            for item in made:
                if 1 < len(item) <= max_bytes:
                    (out / hashlib.sha1(item).hexdigest()).write_bytes(item)
                    written += 1
    print(f"{written} inputs for {target} in {out}" + (f", {skipped} skipped" if skipped else ""))


if __name__ == "__main__":
    main()
