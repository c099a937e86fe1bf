#!/usr/bin/env python3
"""Prints a note's entries in a PDF file as qpdf reads them.

Usage: note_entries.py FILE NM
Finds the Text annotation whose /NM is NM (qpdf --json) and prints its
/Contents, /C (each component rounded to two places), /Subj, /T and /Name,
separated by "|"; exits 1 when there is no such note.
"""
import json
import subprocess
import sys


def text(value):
    return value[2:] if isinstance(value, str) and value.startswith("u:") else str(value or "")


def main():
    path, nm = sys.argv[1], sys.argv[2]
    out = subprocess.run(["qpdf", "--json", "--json-key=qpdf", path], capture_output=True, text=True).stdout
    objects = json.loads(out)["qpdf"][1]
    for entry in objects.values():
        value = entry.get("value") if isinstance(entry, dict) else None
        if not isinstance(value, dict) or value.get("/Subtype") != "/Text":
            continue
        if value.get("/NM") not in (nm, "u:" + nm):
            continue
        colour = " ".join("%g" % round(float(c), 2) for c in value.get("/C", []))
        print("|".join([text(value.get("/Contents")), colour, text(value.get("/Subj")), text(value.get("/T")),
                        text(value.get("/Name"))]))
        return 0
    print(f"no note {nm} in {path}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
