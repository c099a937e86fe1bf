#!/usr/bin/env python3
"""Refuses names that would clash when a folder's test files compile as one
unit (the build includes every .cpp of a test folder into one source file).

Usage: check_unit_names.py TESTS_DIR

The names a test file declares at namespace scope (functions, variables,
types and aliases, in an anonymous namespace or not) must differ from those of
every other file of its folder, and from the names the shared test headers
declare at namespace scope (tests/support and the suites' own headers, which
files bring in with `using namespace folvo::test`). A clash is mostly a build
error, but where the two declarations overload each other a call in one file
may quietly pick the other file's function, so the build alone does not
catch every one. Out-of-class member definitions, operators and macro
invocations (TEST, INSTANTIATE_TEST_SUITE_P, ...) are not names here.

Prints one line per clash and exits 1 when there is any.
"""
import collections
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "cmake"))
from unit_names import header_names, namespace_names, source_files  # noqa: E402

# Folders of tests/ that are not test suites.
NOT_SUITES = {"support", "fixtures", "layering", "units"}
# Names meant to be declared again for other types: the framework's printer.
OVERLOADED_BY_DESIGN = {"PrintTo"}


def unit_clashes(tests, files, shared):
    """Lines naming the clashes among the files of one unit."""
    clashes = []
    first = {}
    for source in files:
        where = source.relative_to(tests)
        for scope, name in sorted(set(namespace_names(source.read_text(errors="replace")))):
            if name in OVERLOADED_BY_DESIGN or scope in shared.get(name, {}):
                continue  # the definition of a shared declaration
            if name in shared:
                header = next(iter(shared[name].values())).relative_to(tests)
                clashes.append(f"{where}: '{name}' is also declared by {header}")
            elif name in first and first[name] != where:
                clashes.append(f"{where}: '{name}' is also declared by {first[name]}, in the same unit")
            else:
                first[name] = where
    return clashes


def main():
    tests = pathlib.Path(sys.argv[1])
    support_headers = source_files(tests / "support", ".h")
    clashes = []
    for suite in sorted(p for p in tests.iterdir() if p.is_dir() and p.name not in NOT_SUITES):
        shared = header_names(support_headers + source_files(suite, ".h"))
        units = collections.defaultdict(list)
        for source in source_files(suite, ".cpp"):
            units[source.parent].append(source)
        for unit in sorted(units):
            clashes += unit_clashes(tests, units[unit], shared)
    for clash in clashes:
        print(clash)
    if clashes:
        print(f"{len(clashes)} name(s) clash between the files of a test unit")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
