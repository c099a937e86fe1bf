#!/usr/bin/env python3
"""Packs a library's source files into units that compile as one file each:
the files of one folder, at most BATCH to a unit, in name order, each going
to the first unit of its folder it does not clash with. Two files clash
where one declares a name at file scope of its own (in an anonymous
namespace, or not declared by a header) that the other declares too, or
brings in through the project headers it includes.

Usage: pack_units.py ROOT BATCH RELATIVE_PATH...
Prints one line a file, in the order given: its unit's name, a tab, its path.
"""
import functools
import pathlib
import re
import sys

from unit_names import namespace_names

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.MULTILINE)


class Library:
    def __init__(self, root):
        self.root = root

    def included(self, path):
        """The project headers `path` includes, found beside it or under the root."""
        found = []
        for name in INCLUDE.findall(path.read_text(errors="replace")):
            for candidate in (path.parent / name, self.root / name):
                if candidate.is_file():
                    found.append(candidate.resolve())
                    break
        return found

    @functools.lru_cache(maxsize=None)
    def header_names(self, header):
        """The names a header and the project headers it includes declare."""
        names = {name for _, name in namespace_names(header.read_text(errors="replace"))}
        for inner in self.included(header):
            if inner != header:
                names |= self.header_names(inner)
        return frozenset(names)

    def file_names(self, path):
        """A source's own names, and the names it shares: those its headers declare."""
        shared = set()
        for header in self.included(path):
            shared |= self.header_names(header)
        own = {name for scope, name in namespace_names(path.read_text(errors="replace"))
               if scope == "{anonymous}" or name not in shared}
        return own, shared


def pack(root, batch, paths):
    library = Library(root)
    units = {}  # folder -> [[own names, shared names, files]]
    lines = []
    for path in paths:
        folder = str(pathlib.PurePosixPath(path).parent).replace("/", "_")
        folder = "root" if folder == "." else folder
        own, shared = library.file_names(root / path)
        slots = units.setdefault(folder, [])
        for index, (taken, seen, count) in enumerate(slots):
            if count < batch and not own & (taken | seen) and not taken & shared:
                slots[index] = (taken | own, seen | shared, count + 1)
                break
        else:
            index = len(slots)
            slots.append((own, shared, 1))
        lines.append(f"{folder}_{index}\t{path}")
    return lines


def main():
    root, batch = pathlib.Path(sys.argv[1]), int(sys.argv[2])
    print("\n".join(pack(root, batch, sys.argv[3:])))


if __name__ == "__main__":
    main()
