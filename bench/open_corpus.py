#!/usr/bin/env python3
"""Which public files Folvo opens of those poppler opens.

Usage: open_corpus.py FVPROBE [--jobs J] [--corpus DIR]
Over every file of the corpus manifest (../shared/corpus/manifest.tsv),
`pdfinfo` (the oracle) and `fvprobe info` each try to open it, with the
user password of passwords.tsv when one is known; a file encrypted with a
password neither knows is left out. Prints how many files poppler opens,
how many of them Folvo opens, then each that Folvo does not, with the
first line of its error, and the files Folvo opens that poppler does not.
"""
import argparse
import concurrent.futures
import csv
import os
import subprocess
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(TOP, "..", "shared", "corpus")


def read_tsv(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def run(command):
    try:
        done = subprocess.run(command, capture_output=True, timeout=120)
    except subprocess.TimeoutExpired:
        return False, "timed out"
    lines = done.stderr.decode("utf-8", "replace").strip().splitlines()
    failure = next((line for line in lines if "fvprobe: repaired:" not in line), "")
    return done.returncode == 0, failure


def try_file(probe, corpus, row, password):
    path = os.path.join(corpus, row["path"])
    poppler = ["pdfinfo"] + (["-upw", password] if password else []) + [path]
    folvo = [probe, "info", path] + (["--password", password] if password else [])
    return row["path"], run(poppler), run(folvo)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--corpus", default=CORPUS)
    args = parser.parse_args()
    passwords = {}
    for row in read_tsv(os.path.join(args.corpus, "passwords.tsv")):
        passwords[row["path"]] = row["user_password"]
    rows = read_tsv(os.path.join(args.corpus, "manifest.tsv"))
    work = []
    for row in rows:
        known = passwords.get(row["path"], passwords.get(row["path"].split("/", 1)[-1]))
        if row["enc"] not in ("-", "") and known in (None, "?"):
            continue
        work.append((row, None if known in (None, "?") else known))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda item: try_file(args.probe, args.corpus, *item), work))
    poppler_opens = [r for r in results if r[1][0]]
    missed = [r for r in poppler_opens if not r[2][0]]
    extra = [r for r in results if r[2][0] and not r[1][0]]
    print(f"files tried: {len(results)} (left out, encrypted with an unknown password: {len(rows) - len(work)})")
    print(f"poppler opens: {len(poppler_opens)}")
    print(f"Folvo opens of those: {len(poppler_opens) - len(missed)}")
    for path, _, (_, why) in missed:
        print(f"  not opened: {path}: {why}")
    print(f"Folvo opens, poppler does not: {len(extra)}")
    for path, (_, why), _ in extra:
        print(f"  {path}: poppler: {why}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
