#!/usr/bin/env python3
"""Writes Folvo.dat, the word list behind de-hyphenation, from Debian's
wamerican and wbritish lists: every word of plain letters, lower-cased, once,
in byte order, separated by single spaces, then scrambled with the toolkit's
key stream (toolkit/core/prefs/scramble.cpp), which only keeps the list from
being read as text.

Usage: gen-wordlist.py OUT LIST...
"""
import re
import sys

SEED = 0x5EB1A7C3
WORD = re.compile(r"^[a-z]+$")


def key_stream(length):
    state = SEED
    for _ in range(length):
        state ^= (state << 13) & 0xFFFFFFFF
        state ^= state >> 17
        state ^= (state << 5) & 0xFFFFFFFF
        yield state >> 24


def words(paths):
    found = set()
    for path in paths:
        with open(path, encoding="utf-8") as lines:
            for line in lines:
                word = line.strip().lower()
                if WORD.match(word):
                    found.add(word)
    return sorted(found)


def main():
    out, *lists = sys.argv[1:]
    if not lists:
        sys.exit(__doc__)
    plain = " ".join(words(lists)).encode("ascii")
    scrambled = bytes(b ^ k for b, k in zip(plain, key_stream(len(plain))))
    with open(out, "wb") as target:
        target.write(scrambled)


if __name__ == "__main__":
    main()
