#!/usr/bin/env python3
"""Lists a PDF file's sticky notes as qpdf reads them.

Usage: saved_notes.py FILE
Prints one line per Text annotation: its author (/T), its text (/Contents)
and the width and height of its popup's /Rect (rounded), separated by "|".
"""
import json
import subprocess
import sys


def main():
    out = subprocess.run(["qpdf", "--json", "--json-key=qpdf", sys.argv[1]], capture_output=True, text=True).stdout
    objects = json.loads(out)["qpdf"][1]
    values = {key: entry.get("value") for key, entry in objects.items() if isinstance(entry, dict)}

    def text(value):
        return value[2:] if isinstance(value, str) and value.startswith("u:") else value

    for value in values.values():
        if not isinstance(value, dict) or value.get("/Subtype") != "/Text":
            continue
        popup = values.get("obj:" + value["/Popup"]) if isinstance(value.get("/Popup"), str) else None
        size = "-"
        if isinstance(popup, dict) and "/Rect" in popup:
            x0, y0, x1, y1 = (float(v) for v in popup["/Rect"])
            size = "%d %d" % (round(abs(x1 - x0)), round(abs(y1 - y0)))
        print("%s|%s|%s" % (text(value.get("/T", "")), text(value.get("/Contents", "")), size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
