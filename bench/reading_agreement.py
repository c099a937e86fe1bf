#!/usr/bin/env python3
"""How closely plain text reads as pdftotext reads a PDF, page by page.

Usage: reading_agreement.py PDF FOLVO_DIR MUTOOL_TXT
FOLVO_DIR holds Folvo's export of the document one file a page (file names
sorted in page order); MUTOOL_TXT is `mutool draw -F txt` of the whole
document (pages parted by form feeds). For each page with 20 words or more
in pdftotext: the share of pdftotext's words that stand in the same order
in the other's text (the longest common subsequence of the word sequences,
after Unicode compatibility normalisation, hyphenated words joined, words
of only digits and punctuation left out, as the tests compare them). Prints
one line: pages, then median and lowest share for Folvo and for mutool.
"""
import os
import re
import statistics
import subprocess
import sys
import unicodedata


def words(text):
    out, pending = [], ""
    for word in unicodedata.normalize("NFKC", text).split():
        pending += word
        if word.endswith("-") or word.endswith("\u00ad"):
            continue
        plain = pending.replace("-", "").replace("\u00ad", "")
        if plain and any(c.isalpha() for c in plain):
            out.append(plain)
        pending = ""
    return out


def in_order(ours, theirs):
    row = [0] * (len(theirs) + 1)
    for a in ours:
        nxt = [0]
        for j, b in enumerate(theirs):
            nxt.append(row[j] + 1 if a == b else max(row[j + 1], nxt[j]))
        row = nxt
    return row[-1] / len(theirs)


def main():
    pdf, folvo_dir, mutool_txt = sys.argv[1:4]
    ours = sorted(os.listdir(folvo_dir), key=lambda name: int(re.findall(r"(\d+)\.txt$", name)[0]))
    with open(mutool_txt, encoding="utf-8", errors="replace") as f:
        mutool = f.read().split("\f")
    folvo_shares, mutool_shares = [], []
    for index, name in enumerate(ours):
        theirs = words(subprocess.run(["pdftotext", "-q", "-f", str(index + 1), "-l", str(index + 1), pdf, "-"],
                                      capture_output=True, text=True, errors="replace").stdout)
        if len(theirs) < 20:
            continue
        with open(os.path.join(folvo_dir, name), encoding="utf-8", errors="replace") as f:
            folvo_shares.append(in_order(words(f.read()), theirs))
        mutool_shares.append(in_order(words(mutool[index] if index < len(mutool) else ""), theirs))
    if not folvo_shares:
        print("0 - - - -")
        return
    print("%d %.3f %.3f %.3f %.3f" % (len(folvo_shares), statistics.median(folvo_shares), min(folvo_shares),
                                     statistics.median(mutool_shares), min(mutool_shares)))


if __name__ == "__main__":
    main()
