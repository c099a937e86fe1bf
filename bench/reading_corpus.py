#!/usr/bin/env python3
"""How well plain-text export reads whole documents, against pdftotext.

Usage: reading_corpus.py FVPROBE [--pages N] [--jobs J] [--worst K] [PDF ...]
Default PDFs: every file of ../shared/corpus/manifest.tsv that the toolkit
reads (a classic cross-reference table only, no encryption).
For each document, its first N pages (default 8) are exported as plain text
(`fvprobe export --pages 1-N`), by `mutool draw -F txt` and by `pdftotext`
(the oracle). A document counts as a text file when pdftotext finds 20
words or more in those pages. Per document, over the words of
reading_agreement.py (NFKC, hyphenated words joined, words without a letter
left out):
  recall: the share of pdftotext's words found in the other's text (as a
          multiset, order ignored);
  order:  the share of pdftotext's words standing in the same order (the
          longest common subsequence of the two word sequences).
Prints, for Folvo and mutool, the median, the worst tenth (10th
percentile) and the mean of the worst tenth of each, then the K documents
(default 15) with the lowest order for Folvo, with both tools' figures.
"""
import argparse
import collections
import concurrent.futures
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reading_agreement import words  # noqa: E402

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(TOP, "..", "shared", "corpus")
MIN_WORDS = 20


def in_order(ours, theirs):
    """Length of the longest common subsequence, bit-parallel over `theirs`."""
    masks = collections.defaultdict(int)
    for i, word in enumerate(theirs):
        masks[word] |= 1 << i
    full = (1 << len(theirs)) - 1
    v = full
    for word in ours:
        u = v & masks.get(word, 0)
        v = ((v + u) | (v - u)) & full
    return len(theirs) - bin(v).count("1")


def recall(ours, theirs):
    have = collections.Counter(ours)
    found = 0
    for word, count in collections.Counter(theirs).items():
        found += min(count, have[word])
    return found


def run(command, timeout=120):
    try:
        done = subprocess.run(command, capture_output=True, timeout=timeout)
        return done.returncode, done.stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        return -1, ""


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def measure(probe, pdf, pages):
    status, oracle = run(["pdftotext", "-q", "-l", str(pages), pdf, "-"])
    theirs = words(oracle)
    if status != 0 or len(theirs) < MIN_WORDS:
        return None
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "folvo.txt")
        count = run([probe, "info", pdf])[1]
        total = next((int(line.split()[1]) for line in count.splitlines() if line.startswith("pages:")), pages)
        run([probe, "export", pdf, out, "--pages", "1-%d" % max(1, min(pages, total))])
        folvo = words(read(out))
        mutool_out = os.path.join(scratch, "mutool.txt")
        run(["mutool", "draw", "-q", "-F", "txt", "-o", mutool_out, pdf, "1-%d" % pages])
        mutool = words(read(mutool_out))
    n = float(len(theirs))
    return {
        "file": pdf,
        "words": len(theirs),
        "folvo": (recall(folvo, theirs) / n, in_order(folvo, theirs) / n),
        "mutool": (recall(mutool, theirs) / n, in_order(mutool, theirs) / n),
    }


def corpus_files():
    rows = []
    with open(os.path.join(CORPUS, "manifest.tsv"), encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            row = dict(zip(header, line.rstrip("\n").split("\t")))
            if row.get("enc") == "-" and row.get("classic") == "1" and row.get("xrefstream") == "0":
                rows.append(os.path.join(CORPUS, row["path"]))
    return rows


def tenth(values):
    ordered = sorted(values)
    k = max(1, len(ordered) // 10)
    return ordered[len(ordered) // 10], statistics.mean(ordered[:k])


def summary(results, tool, index):
    values = [r[tool][index] for r in results]
    p10, worst_mean = tenth(values)
    return "%.3f %.3f %.3f" % (statistics.median(values), p10, worst_mean)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("pdfs", nargs="*")
    parser.add_argument("--pages", type=int, default=8)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--worst", type=int, default=15)
    args = parser.parse_args()
    pdfs = args.pdfs or corpus_files()
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = [r for r in pool.map(lambda p: measure(args.probe, p, args.pages), pdfs) if r]
    if not results:
        print("no text files")
        return
    print("%d text files (first %d pages each); median, 10th percentile, mean of the worst tenth" %
          (len(results), args.pages))
    for tool in ("folvo", "mutool"):
        print("%-6s recall %s  order %s" % (tool, summary(results, tool, 0), summary(results, tool, 1)))
    print("lowest order for Folvo (words; Folvo recall order; mutool recall order):")
    for r in sorted(results, key=lambda r: r["folvo"][1])[:args.worst]:
        print("  %s %d; %.3f %.3f; %.3f %.3f" % (os.path.relpath(r["file"], CORPUS) if r["file"].startswith(CORPUS)
                                               else r["file"], r["words"], *r["folvo"], *r["mutool"]))


if __name__ == "__main__":
    main()
