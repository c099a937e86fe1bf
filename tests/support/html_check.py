#!/usr/bin/env python3
"""Reads HTML files back as a reader does, for the export tests.

  html_check.py text FILE...   the text a reader sees, blocks apart; the
                               files' texts parted by a form feed line
  html_check.py links FILE...  every internal link whose file or anchor is
                               missing, and every <img> whose file is missing
                               or no valid picture (pngcheck, djpeg), one a
                               line; last line: "checked <links> <images>"
                               (frames and style sheets count as links)
  html_check.py site FOLDER    as links over every .html and .htm file of
                               the folder, and every reference of each .opf
                               package (manifest, spine, guide) whose file,
                               item or anchor is missing
  html_check.py forms FILE... -- FILE... --
                               for each group of files ended by "--", two
                               records: what links and then text print for
                               it; each record its length in bytes on a
                               line, then its bytes (one run for the groups:
                               a Python start costs more than most reads)
  html_check.py toc FILE       the titles of the bookmarks list in order, each
                               "<title>\t<href>"
  html_check.py images FILE    each <img>: "<src>\t<width>\t<height>"
  html_check.py rows FILE      each table row: its cells' texts (blanks
                               closed up), tab-separated, one row a line
"""
import contextlib
import html.parser
import io
import os
import subprocess
import sys
from urllib.parse import unquote

# Elements that start a block: their text stands apart from the text around.
BLOCKS = {"p", "br", "div", "td", "th", "tr", "table", "li", "ul", "h1", "h2", "h3", "h4", "h5", "h6",
          "center", "pre", "hr", "title", "caption", "body", "head", "html"}


class Reader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.text = []
        self.names = set()
        self.hrefs = []
        self.images = []
        self.toc = []
        self.skip = 0
        self.in_toc = False
        self.toc_href = None
        self.toc_title = []
        self.sheets = []
        self.rows = []
        self.in_cell = False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag in ("style", "script", "title"):
            self.skip += 1
        if tag in BLOCKS:
            self.text.append("\n")
        if a.get("id"):
            self.names.add(a["id"])
        if tag == "a":
            if a.get("name"):
                self.names.add(a["name"])
                if a["name"] == "toc":
                    self.in_toc = True
            if a.get("href") is not None:
                self.hrefs.append(a["href"])
                if self.in_toc:
                    self.toc_href = a["href"]
                    self.toc_title = []
        if tag == "tr":
            self.rows.append([])
        if tag in ("td", "th") and self.rows:
            self.rows[-1].append("")
            self.in_cell = True
        if tag == "img":
            self.images.append((a.get("src", ""), a.get("width", ""), a.get("height", "")))
        if tag == "frame" and a.get("src") is not None:
            self.hrefs.append(a["src"])
        if tag == "link" and a.get("href") is not None:
            self.sheets.append(a["href"])

    def handle_endtag(self, tag):
        if tag in ("style", "script", "title"):
            self.skip = max(0, self.skip - 1)
        if tag in BLOCKS:
            self.text.append("\n")
        if tag == "a" and self.toc_href is not None:
            self.toc.append(("".join(self.toc_title).strip(), self.toc_href))
            self.toc_href = None
        if tag == "small":
            self.in_toc = False  # the bookmarks list ends its small print
        if tag in ("td", "th"):
            self.in_cell = False

    def handle_data(self, data):
        if self.toc_href is not None:
            self.toc_title.append(data)
        if not self.skip:
            self.text.append(data)
        if self.in_cell:
            self.rows[-1][-1] += data


def read(path):
    reader = Reader()
    with open(path, encoding="utf-8", errors="replace") as f:
        reader.feed(f.read())
    reader.close()
    return reader


def picture_valid(path):
    lower = path.lower()
    if lower.endswith(".png"):
        return subprocess.run(["pngcheck", "-q", path], capture_output=True).returncode == 0
    if lower.endswith(".jpg") or lower.endswith(".jpeg"):
        return subprocess.run(["djpeg", "-outfile", os.devnull, path], capture_output=True).returncode == 0
    return os.path.getsize(path) > 0


def check_links(paths, extra=None):
    readers = {os.path.abspath(p): read(p) for p in paths}
    links = images = 0
    for path, reader in readers.items():
        folder = os.path.dirname(path)
        for href in reader.sheets:
            links += 1
            if not os.path.isfile(os.path.join(folder, unquote(href))):
                print("missing style sheet %s in %s" % (href, os.path.basename(path)))
        for href in reader.hrefs:
            if href.startswith(("http:", "https:", "mailto:", "file:")) or href == "":
                continue
            links += 1
            name, _, anchor = href.partition("#")
            target = readers.get(os.path.abspath(os.path.join(folder, unquote(name)))) if name else reader
            if target is None and name and os.path.exists(os.path.join(folder, unquote(name))):
                target = read(os.path.join(folder, unquote(name)))
            if target is None or (anchor and anchor not in target.names):
                print("broken link %s in %s" % (href, os.path.basename(path)))
        for src, _, _ in reader.images:
            images += 1
            file = os.path.join(folder, unquote(src))
            if not os.path.exists(file):
                print("missing picture %s in %s" % (src, os.path.basename(path)))
            elif not picture_valid(file):
                print("invalid picture %s in %s" % (src, os.path.basename(path)))
    if extra:
        links += extra(readers)
    print("checked %d %d" % (links, images))


def check_packages(folder, readers):
    """Every reference of each package: its items' files, its spine's items
    and its guide's files and anchors."""
    import xml.etree.ElementTree as tree
    links = 0
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".opf"):
            continue
        root = tree.parse(os.path.join(folder, name)).getroot()
        items = {}
        for item in root.iter("item"):
            links += 1
            items[item.get("id")] = item.get("href")
            if not os.path.isfile(os.path.join(folder, unquote(item.get("href", "")))):
                print("missing item %s in %s" % (item.get("href"), name))
        for ref in root.iter("itemref"):
            links += 1
            if ref.get("idref") not in items:
                print("missing itemref %s in %s" % (ref.get("idref"), name))
        for ref in root.iter("reference"):
            links += 1
            file, _, anchor = ref.get("href", "").partition("#")
            target = readers.get(os.path.abspath(os.path.join(folder, unquote(file))))
            if target is None or (anchor and anchor not in target.names):
                print("broken reference %s in %s" % (ref.get("href"), name))
    return links


def check_site(folder):
    pages = []
    for base, _, names in os.walk(folder):
        pages += [os.path.join(base, n) for n in sorted(names) if n.endswith((".html", ".htm"))]
    check_links(pages, lambda readers: check_packages(folder, readers))


def texts(files):
    return "\n\f\n".join("".join(read(f).text) for f in files)


def framed(text):
    data = text.encode("utf-8", errors="surrogateescape")
    sys.stdout.buffer.write(b"%d\n" % len(data) + data)


def check_forms(args):
    group = []
    for arg in args:
        if arg != "--":
            group.append(arg)
            continue
        links = io.StringIO()
        with contextlib.redirect_stdout(links):
            check_links(group)
        framed(links.getvalue())
        framed(texts(group))
        group = []
    sys.stdout.flush()


def main():
    command, files = sys.argv[1], sys.argv[2:]
    if command == "text":
        sys.stdout.write(texts(files))
    elif command == "links":
        check_links(files)
    elif command == "forms":
        check_forms(files)
    elif command == "site":
        check_site(files[0])
    elif command == "toc":
        for title, href in read(files[0]).toc:
            print("%s\t%s" % (title, href))
    elif command == "images":
        for src, width, height in read(files[0]).images:
            print("%s\t%s\t%s" % (src, width, height))
    elif command == "rows":
        for row in read(files[0]).rows:
            print("\t".join(" ".join(cell.split()) for cell in row))
    else:
        sys.exit(2)


if __name__ == "__main__":
    main()
