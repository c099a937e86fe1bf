#!/usr/bin/env python3
"""Prints a note's entries in a PDF file as qpdf reads them.

Usage: note_entries.py FILE NM
Finds the Text annotation whose /NM is NM (qpdf --json) and prints its
/Contents, /C (each component rounded to two places), /Subj, /T and /Name,
separated by "|"; exits 1 when there is no such note.
"""
import sys

from qpdf_notes import find_note


def text(value):
    return value[2:] if isinstance(value, str) and value.startswith("u:") else str(value or "")


def main():
    path, nm = sys.argv[1], sys.argv[2]
    value = find_note(path, nm)
    if value is not None:
        colour = " ".join("%g" % round(float(c), 2) for c in value.get("/C", []))
        print("|".join([text(value.get("/Contents")), colour, text(value.get("/Subj")), text(value.get("/T")),
                        text(value.get("/Name"))]))
        return 0
    print(f"no note {nm} in {path}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
