#!/usr/bin/env python3
"""Checks the links and article threads of a PDF file as qpdf reads it.

Usage: page_boxes.py link FILE FROM TO FIT
  exits 0 when page FROM (counted from 1) holds a Link annotation whose
  destination (its /Dest, or its GoTo action's /D) is an explicit array
  leading to page TO with the fit FIT (a name such as /XYZ).
Usage: page_boxes.py uri FILE FROM URL
  exits 0 when page FROM holds a Link annotation whose URI action leads to URL.
Usage: page_boxes.py box FILE FROM KIND LEFT TOP RIGHT BOTTOM
  exits 0 when page FROM holds exactly one Link annotation whose action is
  named KIND (such as "Tarvel Table Box"), and its rectangle is the one
  given in pixels from the top left corner of the page shown at actual size
  (one pixel a point), to within 2 pixels.
Usage: page_boxes.py crop FILE PAGE LEFT BOTTOM RIGHT TOP
  exits 0 when page PAGE shows the box given (points, PDF space) to within
  a point: its /CropBox, its nearest ancestor's, or else its /MediaBox.
Usage: page_boxes.py threads FILE BEADS TITLE
  exits 0 when the document has exactly one article thread, of BEADS beads
  (its ring from /F along /N), titled TITLE in its information dictionary;
  with BEADS 0, when it has no thread.
Otherwise prints what it found and exits 1.
"""
import json
import re
import subprocess
import sys


def objects_of(path):
    out = subprocess.run(["qpdf", "--json", "--json-key=qpdf", path], capture_output=True, text=True).stdout
    objects = json.loads(out)["qpdf"][1]
    return {key[4:] if key.startswith("obj:") else key: entry.get("value") for key, entry in objects.items()}


def resolved(objects, value):
    return objects.get(value) if isinstance(value, str) and value.endswith(" R") else value


def page_refs(objects):
    root = resolved(objects, objects["trailer"]["/Root"])
    pages = []

    def walk(ref, depth):
        node = resolved(objects, ref)
        if depth > 64 or not isinstance(node, dict):
            return
        if node.get("/Type") == "/Pages":
            for kid in node.get("/Kids", []):
                walk(kid, depth + 1)
        else:
            pages.append(ref)

    walk(root["/Pages"], 0)
    return pages, root


def check_link(path, source, target, fit):
    objects = objects_of(path)
    pages, _ = page_refs(objects)
    found = []
    for annot in resolved(objects, resolved(objects, pages[source - 1]).get("/Annots", [])) or []:
        value = resolved(objects, annot)
        if not isinstance(value, dict) or value.get("/Subtype") != "/Link":
            continue
        dest = value.get("/Dest")
        action = resolved(objects, value.get("/A"))
        if dest is None and isinstance(action, dict):
            dest = action.get("/D")
        dest = resolved(objects, dest)
        found.append(dest)
        if isinstance(dest, list) and len(dest) > 1 and dest[0] == pages[target - 1] and dest[1] == fit:
            return 0
    print("links of page %d lead to %s" % (source, found))
    return 1


def page_links(objects, pages, number):
    found = []
    for annot in resolved(objects, resolved(objects, pages[number - 1]).get("/Annots", [])) or []:
        value = resolved(objects, annot)
        if isinstance(value, dict) and value.get("/Subtype") == "/Link":
            found.append(value)
    return found


def name_text(name):
    """A name's text with its #xx escapes read."""
    return re.sub(r"#([0-9A-Fa-f]{2})", lambda m: chr(int(m.group(1), 16)), name or "")[1:]


def string_text(value):
    return value[2:] if isinstance(value, str) and value.startswith("u:") else value


def check_uri(path, source, url):
    objects = objects_of(path)
    pages, _ = page_refs(objects)
    found = []
    for link in page_links(objects, pages, source):
        action = resolved(objects, link.get("/A")) or {}
        found.append((action.get("/S"), action.get("/URI")))
        if action.get("/S") == "/URI" and string_text(action.get("/URI")) == url:
            return 0
    print("links of page %d: %s" % (source, found))
    return 1


def check_box(path, source, kind, rect):
    objects = objects_of(path)
    pages, _ = page_refs(objects)
    page = resolved(objects, pages[source - 1])
    media = [float(v) for v in resolved(objects, page.get("/MediaBox"))]
    left, top, right, bottom = rect
    want = [media[0] + left, media[3] - bottom, media[0] + right, media[3] - top]
    boxes = []
    for link in page_links(objects, pages, source):
        action = resolved(objects, link.get("/A")) or {}
        if name_text(action.get("/S")) == kind:
            have = [float(v) for v in resolved(objects, link.get("/Rect"))]
            boxes.append([min(have[0], have[2]), min(have[1], have[3]), max(have[0], have[2]), max(have[1], have[3])])
    if len(boxes) == 1 and all(abs(a - b) <= 2 for a, b in zip(boxes[0], want)):
        return 0
    print("%s boxes of page %d: %s, not %s" % (kind, source, boxes, want))
    return 1


def check_threads(path, beads, title):
    objects = objects_of(path)
    _, root = page_refs(objects)
    threads = resolved(objects, root.get("/Threads")) or []
    if beads == 0 and not threads:
        return 0
    if len(threads) != 1:
        print("%d threads" % len(threads))
        return 1
    thread = resolved(objects, threads[0])
    first = thread.get("/F")
    ring, bead = [], first
    while bead and bead not in ring and len(ring) < 1000:
        ring.append(bead)
        bead = resolved(objects, bead).get("/N")
    info = resolved(objects, thread.get("/I")) or {}
    named = info.get("/Title")
    if len(ring) != beads or named not in (title, "u:" + title):
        print("one thread of %d beads titled %s" % (len(ring), named))
        return 1
    return 0


def inherited(objects, node, key):
    for _ in range(64):
        if not isinstance(node, dict):
            return None
        if key in node:
            return resolved(objects, node[key])
        node = resolved(objects, node.get("/Parent"))
    return None


def check_crop(path, number, box):
    objects = objects_of(path)
    pages, _ = page_refs(objects)
    page = resolved(objects, pages[number - 1])
    shown = inherited(objects, page, "/CropBox") or inherited(objects, page, "/MediaBox")
    if isinstance(shown, list) and len(shown) == 4 and all(abs(float(a) - b) <= 1 for a, b in zip(shown, box)):
        return 0
    print("page %d shows %s" % (number, shown))
    return 1


def main():
    if sys.argv[1] == "crop":
        return check_crop(sys.argv[2], int(sys.argv[3]), [float(v) for v in sys.argv[4:8]])
    if sys.argv[1] == "link":
        return check_link(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
    if sys.argv[1] == "uri":
        return check_uri(sys.argv[2], int(sys.argv[3]), sys.argv[4])
    if sys.argv[1] == "box":
        return check_box(sys.argv[2], int(sys.argv[3]), sys.argv[4], [float(v) for v in sys.argv[5:9]])
    return check_threads(sys.argv[2], int(sys.argv[3]), sys.argv[4])


if __name__ == "__main__":
    sys.exit(main())
