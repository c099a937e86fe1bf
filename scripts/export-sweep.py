#!/usr/bin/env python3
"""Exports a sample of the corpus in every type and reads every output back
in an independent reader.

Usage: scripts/export-sweep.py FVPROBE OUT_FOLDER [--files N] [--pages N]
       [--jobs N] [--corpus FOLDER]

Takes N files (default 25), half of them documents of three pages or more
and half from the corpus sample (tests/support/corpus_sample.tsv), each
half spread over the file sizes (encrypted files left out), and exports
the first pages (default 3) of each with `fvprobe export` in every type
and a few of its forms (pictures, bookmarks, frames, a file per page,
layout). Each output folder is then checked:
  - every HTML and Open eBook file: tidy finds no error (`tidy -xml` for
    Open eBook), and every link, frame, style sheet, picture and package
    reference of the folder resolves, each picture a valid PNG or JPEG
    (tests/support/html_check.py site);
  - every Open eBook package parses as XML (xmllint);
  - SYLK: Gnumeric's ssconvert reads it into comma-separated rows;
  - plain text: valid UTF-8;
  - Palm document: the database header, record list and PalmDOC record 0
    agree with the records, and the records decompress to the text length
    record 0 gives;
  - RTF: unrtf reads it as text without an error, when it is installed
    (the test command's packages do not include it); groups balance,
    the header opens it, and every embedded PNG or JPEG picture decodes
    from its hex data to a valid picture (pngcheck, djpeg).
A job that fails (exit 1) is listed with its message; a crash or sanitizer
report (any other exit) is a finding too. Prints one line a finding and a
tally; exits 1 when anything was found. The outputs stay in OUT_FOLDER.
"""
import argparse
import collections
import concurrent.futures
import os
import re
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
HTML_CHECK = os.path.join(ROOT, "tests", "support", "html_check.py")

# Each type with the forms it is exported in (the probe's options).
FORMS = {
    "text": [[], ["--layout"]],
    "html": [["--pictures", "--bookmarks"], ["--layout", "--pictures"]],
    "html32": [["--pictures", "--bookmarks", "--frames"], ["--file-per-page", "--pictures", "--bookmarks"],
               ["--layout"]],
    "html4": [["--pictures", "--bookmarks", "--frames"], ["--file-per-page", "--pictures", "--bookmarks"],
              ["--layout", "--tab-table"]],
    "html4css": [["--pictures", "--bookmarks"], ["--layout", "--pictures"]],
    "oeb": [["--pictures", "--bookmarks"], ["--layout", "--pictures"]],
    "oebcss": [["--pictures", "--bookmarks"]],
    "rtf": [["--pictures"], []],  # bookmarks in RTF are refused (error 26)
    "palm": [[]],
    "sylk": [[], ["--layout"]],
}
EXTENSIONS = {"text": ".txt", "html": ".html", "html32": ".html", "html4": ".html", "html4css": ".html",
              "oeb": ".htm", "oebcss": ".htm", "rtf": ".rtf", "palm": ".pdb", "sylk": ".txt"}


def writes_folder(kind, options):
    return "--file-per-page" in options or (kind == "html4css" and "--layout" in options)


def spread(rows, count):
    """`count` rows spread evenly over `rows` sorted by file size."""
    rows = sorted(rows, key=lambda r: (int(r[2]), r[0]))
    if len(rows) <= count:
        return rows
    return [rows[round(k * (len(rows) - 1) / max(1, count - 1))] for k in range(count)]


def sample(corpus, count):
    """Half the files from the documents of three pages or more (papers,
    books, documents with outlines and links), half from the corpus sample
    the tests read; encrypted files left out; each half spread over the
    file sizes."""
    with open(os.path.join(corpus, "manifest.tsv"), encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in list(f)[1:]]
    readable = {r[0]: r for r in rows if r[7] == "-" and r[9].isdigit() and int(r[9]) > 0}
    with open(os.path.join(ROOT, "tests", "support", "corpus_sample.tsv"), encoding="utf-8") as f:
        sampled = {line.split("\t")[0] for line in f}
    long_ones = spread([r for r in readable.values() if int(r[9]) >= 3], (count + 1) // 2)
    chosen = {r[0] for r in long_ones}
    short_ones = spread([r for p, r in readable.items() if p in sampled and p not in chosen], count - len(long_ones))
    return [(r[0], int(r[9])) for r in long_ones + short_ones]


def run(command, timeout=300):
    try:
        done = subprocess.run(command, capture_output=True, timeout=timeout)
        return done.returncode, done.stdout.decode(errors="replace"), done.stderr.decode(errors="replace")
    except subprocess.TimeoutExpired:
        return -1, "", "timed out"


def tidy_errors(path, xml):
    _, out, err = run(["tidy", "-q", "-e"] + (["-xml"] if xml else []) + [path], 60)
    return [line.strip() for line in (out + err).splitlines() if "Error:" in line]


def check_rtf(path):
    data = open(path, "rb").read()
    found = []
    if not data.startswith(b"{\\rtf"):
        found.append("no RTF header")
    depth = 0
    escaped = False
    for byte in data:
        if escaped:
            escaped = False
        elif byte == 0x5C:
            escaped = True
        elif byte == 0x7B:
            depth += 1
        elif byte == 0x7D:
            depth -= 1
            if depth < 0:
                break
    if depth != 0:
        found.append("groups do not balance (%d)" % depth)
    if shutil.which("unrtf"):
        code, _, err = run(["unrtf", "--nopict", "--text", path], 60)
        if code != 0 or "error" in err.lower():
            found.append("unrtf cannot read it: %s" % err.strip()[:200])
    for number, picture in enumerate(re.finditer(rb"\{\\pict((?:\\[a-z]+-?\d* ?)*)([0-9a-fA-F\s]*)\}", data)):
        digits = re.sub(rb"\s", b"", picture.group(2))
        if not digits or len(digits) % 2:
            found.append("picture %d: its hex data is cut" % number)
            continue
        kind = ".png" if b"\\pngblip" in picture.group(1) else ".jpg" if b"\\jpegblip" in picture.group(1) else ""
        if not kind:
            continue
        file = "%s-pict%d%s" % (path, number, kind)
        with open(file, "wb") as f:
            f.write(bytes.fromhex(digits.decode()))
        if not picture_valid(file):
            found.append("picture %d: no valid %s" % (number, kind[1:].upper()))
    return found


def picture_valid(path):
    reader = ["pngcheck", "-q", path] if path.endswith(".png") else ["djpeg", "-outfile", os.devnull, path]
    return run(reader)[0] == 0


def palm_unpack(record):
    """PalmDOC compression: literals, back references and space pairs."""
    out = bytearray()
    i = 0
    while i < len(record):
        c = record[i]
        i += 1
        if 1 <= c <= 8:
            out += record[i:i + c]
            i += c
        elif c < 0x80:
            out.append(c)
        elif c >= 0xC0:
            out += b" " + bytes([c ^ 0x80])
        else:
            if i >= len(record):
                raise ValueError("back reference cut")
            pair = (c << 8 | record[i]) & 0x3FFF
            i += 1
            distance, length = pair >> 3, (pair & 7) + 3
            if distance == 0 or distance > len(out):
                raise ValueError("back reference before the text")
            for _ in range(length):
                out.append(out[-distance])
    return bytes(out)


def check_palm(path):
    data = open(path, "rb").read()
    if len(data) < 78 + 8:
        return ["shorter than a database header"]
    found = []
    if data[60:68] != b"TEXtREAd":
        found.append("type and creator are not TEXtREAd")
    count = struct.unpack(">H", data[76:78])[0]
    offsets = [struct.unpack(">I", data[78 + 8 * k:82 + 8 * k])[0] for k in range(count)]
    if count == 0 or offsets != sorted(offsets) or offsets[-1] > len(data):
        return found + ["record list out of order or past the end"]
    records = [data[offsets[k]:(offsets[k + 1] if k + 1 < count else len(data))] for k in range(count)]
    compression, _, length, text_records, size = struct.unpack(">HHIHH", records[0][:12])
    if text_records > count - 1:
        found.append("record 0 counts %d text records of %d" % (text_records, count - 1))
    text = b""
    try:
        for record in records[1:1 + text_records]:
            text += palm_unpack(record) if compression == 2 else record
    except ValueError as error:
        found.append(str(error))
    if len(text) != length:
        found.append("text is %d bytes, record 0 says %d" % (len(text), length))
    return found


def check_sylk(path):
    csv = path + ".csv"
    status, _, err = run(["ssconvert", "--import-type=Gnumeric_sylk:sylk", "-T", "Gnumeric_stf:stf_csv", path, csv],
                         120)
    return [] if status == 0 and os.path.exists(csv) else ["ssconvert could not read it: " + err.strip()[:200]]


def check_text(path):
    try:
        open(path, "rb").read().decode("utf-8")
        return []
    except UnicodeDecodeError as error:
        return ["not UTF-8: %s" % error]


def check_folder(kind, folder, out, tally):
    found = []
    names = [os.path.join(base, n) for base, _, files in os.walk(folder) for n in files]
    for name in names:
        if name.endswith((".html", ".htm")):
            tally["files read by tidy"] += 1
            found += ["tidy: %s: %s" % (os.path.basename(name), e) for e in tidy_errors(name, kind.startswith("oeb"))]
        if name.endswith(".opf"):
            tally["packages read by xmllint"] += 1
            status, _, err = run(["xmllint", "--noout", "--nonet", name])
            if status:
                found.append("xmllint: %s" % err.strip()[:200])
    if kind.startswith("html") or kind.startswith("oeb"):
        _, report, err = run(["python3", HTML_CHECK, "site", folder], 300)
        for line in report.splitlines():
            if line.startswith("checked "):
                links, pictures = line.split()[1:3]
                tally["links followed"] += int(links)
                tally["pictures read"] += int(pictures)
            else:
                found.append(line)
        if err.strip():
            found.append("html_check: " + err.strip()[-200:])
    checker = {"rtf": check_rtf, "palm": check_palm, "sylk": check_sylk, "text": check_text}.get(kind)
    if checker and os.path.isfile(out):
        tally["%s files read" % kind] += 1
        found += checker(out)
    if kind == "rtf":
        tally["RTF pictures read"] += len([n for n in os.listdir(folder) if "-pict" in n])
    return found


def sweep_one(probe, base, path, pages, kind, options, corpus, tally):
    tag = kind + "".join(o.replace("--", "_") for o in options)
    stem = os.path.splitext(os.path.basename(path))[0]
    folder = os.path.join(base, stem, tag)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    out = folder if writes_folder(kind, options) else os.path.join(folder, stem + EXTENSIONS[kind])
    command = [probe, "export", os.path.join(corpus, path), out, "--type", kind, "--pages", "1-%d" % pages]
    status, out_text, err = run(command + options)
    where = "%s %s %s" % (path, kind, " ".join(options))
    said = (out_text + err).strip()
    if status == 1:
        failure = [line for line in said.splitlines() if line.startswith("error ")]
        return where, ["job failed: " + (failure[-1] if failure else said[-200:])]
    if status != 0:
        return where, ["exit %d: %s" % (status, said[-300:])]
    return where, check_folder(kind, folder, out, tally)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("out")
    parser.add_argument("--files", type=int, default=25)
    parser.add_argument("--pages", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--corpus", default=os.environ.get("FOLVO_CORPUS", os.path.join(ROOT, "..", "shared",
                                                                                       "corpus")))
    args = parser.parse_args()
    os.environ.setdefault("ASAN_OPTIONS", "detect_leaks=0:allocator_may_return_null=1")
    runs = [(path, min(pages, args.pages), kind, options) for path, pages in sample(args.corpus, args.files)
            for kind, forms in FORMS.items() for options in forms]
    findings = 0
    tally = collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = [pool.submit(sweep_one, os.path.abspath(args.probe), os.path.abspath(args.out), *r, args.corpus, tally)
                for r in runs]
        for job in jobs:
            where, found = job.result()
            for line in found:
                print("%s: %s" % (where, line), flush=True)
            findings += len(found)
    print("read back: " + ", ".join("%d %s" % (n, what) for what, n in sorted(tally.items())))
    print("%d runs, %d findings" % (len(runs), findings))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
