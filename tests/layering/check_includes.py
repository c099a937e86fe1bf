#!/usr/bin/env python3
"""Refuses includes that point up the toolkit's layers, as PDFium's DEPS rules do.

Usage: check_includes.py ROOT

Every file under ROOT/toolkit/<library>/ may include headers of its own
library and of the libraries before it in LAYERS, never those after it, the
application's (app/) or wxWidgets'. Prints one line per violation and exits 1
when there is any.
"""
import pathlib
import re
import sys

LAYERS = ["core", "fonts", "doc", "render", "edit", "analysis", "export"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def upward_reason(library, include):
    top = include.split("/", 1)[0]
    if top == "wx":
        return "a wxWidgets header: the toolkit never sees the GUI"
    if top == "app":
        return "an application header: the toolkit never sees the application"
    if top in LAYERS and LAYERS.index(top) > LAYERS.index(library):
        return f"a header of {top}, a library above {library}"
    return None


def toolkit_violations(root):
    for library in LAYERS:
        folder = root / "toolkit" / library
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                reason = upward_reason(library, match.group(2))
                if reason:
                    line = text.count("\n", 0, match.start()) + 1
                    yield f"{path.relative_to(root)}:{line}: includes {match.group(2)}, {reason}"


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    found = list(toolkit_violations(pathlib.Path(sys.argv[1])))
    for violation in found:
        print(violation)
    print(f"{len(found)} include(s) against the layering")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
