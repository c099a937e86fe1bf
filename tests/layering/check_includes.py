#!/usr/bin/env python3
"""Refuses includes that break the toolkit's layering, as PDFium's DEPS rules do.

Usage: check_includes.py ROOT

- A file under toolkit/<library>/ includes headers of its own library and of
  the libraries before it in LAYERS: never those after it, the application's
  (app/) or wxWidgets'.
- A header named *_internal.h is its library's own: only files of that library
  and that library's tests (tests/<library>/) include it. A public header never
  includes one, so nothing reaches one through it. The shared test helpers
  (tests/support/ and the like) use public headers only; tests/fixtures/ holds
  data, not code, and is passed over.
- The probe (tools/), the fuzz targets (fuzz/) and the benchmarks (bench/) use
  public headers only.

Prints one line per violation and exits 1 when there is any.
"""
import pathlib
import re
import sys

LAYERS = ["core", "fonts", "doc", "render", "edit", "analysis", "export"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCES = (".h", ".hpp", ".cpp", ".cc")
PUBLIC_ONLY = ["tools", "fuzz", "bench"]


def is_internal(header):
    return header.endswith("_internal.h")


def toolkit_reason(library, path, include):
    top = include.split("/", 1)[0]
    if top == "wx":
        return "a wxWidgets header: the toolkit never sees the GUI"
    if top == "app":
        return "an application header: the toolkit never sees the application"
    if top not in LAYERS:
        return None
    if LAYERS.index(top) > LAYERS.index(library):
        return f"a header of {top}, a library above {library}"
    if is_internal(include) and top != library:
        return f"an internal header of {top}"
    if is_internal(include) and path.suffix != ".cpp" and not is_internal(path.name):
        return "an internal header, from a public one"
    return None


def tests_reason(folder, include):
    top = include.split("/", 1)[0]
    if top in LAYERS and is_internal(include) and top != folder:
        return f"an internal header of {top}, from tests/{folder}"
    return None


def public_only_reason(include):
    top = include.split("/", 1)[0]
    if top in LAYERS and is_internal(include):
        return "an internal header: only public headers are used here"
    return None


def includes(root, folder):
    if not folder.is_dir():
        return
    for path in sorted(folder.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            yield path, f"{path.relative_to(root)}:{line}", match.group(2)


def violations(root):
    for library in LAYERS:
        for path, where, include in includes(root, root / "toolkit" / library):
            if reason := toolkit_reason(library, path, include):
                yield f"{where}: includes {include}, {reason}"
    for folder in sorted((root / "tests").glob("*")):
        if folder.name == "fixtures":
            continue
        for _, where, include in includes(root, folder):
            if reason := tests_reason(folder.name, include):
                yield f"{where}: includes {include}, {reason}"
    for folder in PUBLIC_ONLY:
        for _, where, include in includes(root, root / folder):
            if reason := public_only_reason(include):
                yield f"{where}: includes {include}, {reason}"


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    found = list(violations(pathlib.Path(sys.argv[1])))
    for violation in found:
        print(violation)
    print(f"{len(found)} include(s) against the layering")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
