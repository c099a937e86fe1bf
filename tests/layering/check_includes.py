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
- The application (app/) has the same order of its own, its folders included
  from app/: the headless rules (shell/) include the toolkit and shell/ alone;
  the headless page view and its tools (view/) also shell/; the window layer
  (wx/) is every file that includes wxWidgets. In it the helpers the others
  share (wx/base/) see no other window folder, the dialogs (wx/dialogs/) and
  the page view's window (wx/view/) see wx/base/ and never each other, and
  the main frame and the program (wx/frame/) see them all. A folder of app/
  that is none of these is refused until it takes a place in APP_SEES.
- Nothing outside app/wx/ includes wxWidgets or the window layer, but the
  window layer's own tests (tests/app_windows/).

Prints one line per violation and exits 1 when there is any.
"""
import pathlib
import re
import sys

LAYERS = ["core", "fonts", "doc", "render", "edit", "analysis", "export"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCES = (".h", ".hpp", ".cpp", ".cc")
PUBLIC_ONLY = ["tools", "fuzz", "bench"]
# Each folder of app/ and the folders of app/ whose headers it includes.
HEADLESS = ["shell", "view"]
WINDOW_LAYERS = ["wx/base", "wx/dialogs", "wx/view", "wx/frame"]
APP_SEES = {
    "shell": ["shell"],
    "view": ["shell", "view"],
    "wx/base": HEADLESS + ["wx/base"],
    "wx/dialogs": HEADLESS + ["wx/base", "wx/dialogs"],
    "wx/view": HEADLESS + ["wx/base", "wx/view"],
    "wx/frame": HEADLESS + WINDOW_LAYERS,
}
WINDOW_TESTS = "app_windows"


def is_internal(header):
    return header.endswith("_internal.h")


def app_folder(include):
    """The folder of app/ that holds `include`, or None for another header."""
    parts = include.split("/")
    if parts[0] in HEADLESS and len(parts) > 1:
        return parts[0]
    if parts[0] == "wx" and len(parts) > 2 and "/".join(parts[:2]) in WINDOW_LAYERS:
        return "/".join(parts[:2])
    return None


def is_wxwidgets(include):
    return include.startswith("wx/") and app_folder(include) is None


def gui_reason(include, who):
    if is_wxwidgets(include):
        return f"a wxWidgets header: {who} never sees the GUI"
    if (folder := app_folder(include)) and folder.startswith("wx/"):
        return f"a header of the window layer (app/{folder}): {who} never sees the GUI"
    return None


def toolkit_reason(library, path, include):
    top = include.split("/", 1)[0]
    if reason := gui_reason(include, "the toolkit"):
        return reason
    if top == "app" or app_folder(include):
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


def app_reason(folder, include):
    if is_wxwidgets(include):
        return None if folder.startswith("wx/") else f"a wxWidgets header: only app/wx sees the GUI, not app/{folder}"
    seen = app_folder(include)
    if seen and seen not in APP_SEES[folder]:
        return f"a header of app/{seen}, which app/{folder} does not see"
    return None


def app_files(root):
    """Each source of app/ with the folder of APP_SEES it belongs to (None: no known folder)."""
    app = root / "app"
    for path, where, include in includes(root, app):
        relative = path.relative_to(app).parent.as_posix()
        folder = next((f for f in sorted(APP_SEES, key=len, reverse=True)
                       if relative == f or relative.startswith(f + "/")), None)
        yield folder, path, where, include


def tests_reason(folder, include):
    top = include.split("/", 1)[0]
    if folder != WINDOW_TESTS and (reason := gui_reason(include, f"tests/{folder}")):
        return reason
    if top in LAYERS and is_internal(include) and top != folder:
        return f"an internal header of {top}, from tests/{folder}"
    return None


def public_only_reason(include):
    top = include.split("/", 1)[0]
    if reason := gui_reason(include, "this program"):
        return reason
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
    strays = set()
    for folder, path, where, include in app_files(root):
        if folder is None:
            if path not in strays:
                strays.add(path)
                yield f"{path.relative_to(root)}: in a folder of app/ the layering does not know"
        elif reason := app_reason(folder, include):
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
