#!/usr/bin/env python3
"""Presses every key the command rows give (app/shell/commands/command_rows.cpp)
in the main window, as a user does, and checks that each reaches its own
command: the program, run with FOLVO_TEST set, writes "[key] CHORD: NAME
runs" when a key's command runs and "[key] CHORD: NAME disabled" when its
rule keeps it from running (the rule that greys its menu item and button).
A window the command opened is closed again at once.

Usage: keys_walk.py XWINDOWS WINDOW_ID SAID ROWS KINDS [LAST...]
XWINDOWS is folvo-xwindows, WINDOW_ID the main window's id as it lists it,
SAID the file the program's standard error goes to, ROWS the command rows'
source, KINDS the rows' key fields walked ("keys,pageKeys,viewKeys" while no
text is edited, "textKeys" while it is). The commands named LAST are
pressed after all others, in the order given (a tool key leaves its mode,
Close leaves no document). Prints a line a key; exits 1 at the first key
that reached no command or another command than its row's.
"""
import os
import re
import sys
import time

from walk_windows import POLL, SAID, WINDOW, close_new_windows, titled_windows, xwin

ROWS, KINDS = sys.argv[4:6]
LAST = sys.argv[6:]
ANSWER = 15.0   # how long a key's command may take to start
FOLLOW = 0.3    # what follows a window's opening at once

# The X key names of the rows' key names: "+" is the keypad's (on the main
# keyboard it is Shift and "=", which the rows give as "=").
KEY_NAMES = {"+": "KP_Add", "=": "equal", "-": "minus", "PgUp": "Prior", "PgDn": "Next", "Del": "Delete"}


def rows():
    """(name, chord) for each chord of the fields walked, in the rows' order."""
    text = open(ROWS, encoding="utf-8").read()
    found = []
    for row in re.split(r"\{\s*\.id\s*=", text)[1:]:
        name = re.search(r'\.name\s*=\s*"([^"]+)"', row)
        if not name:
            continue
        for kind in KINDS.split(","):
            keys = re.search(r"\." + kind + r'\s*=\s*"([^"]*)"', row)
            for chord in (keys.group(1).split() if keys else []):
                found.append((name.group(1), chord))
    return found


def x_keys(chord):
    """The folvo-xwindows key of a chord ("Ctrl+Shift+N": "ctrl+shift+n")."""
    mods = []
    rest = chord
    for mod in ("Ctrl+", "Alt+", "Shift+"):
        if rest.startswith(mod) and len(rest) > len(mod):
            mods.append(mod.lower())
            rest = rest[len(mod):]
    key = KEY_NAMES.get(rest, rest.lower() if len(rest) == 1 else rest)
    return "".join(mods) + key


def said():
    if not os.path.exists(SAID):
        return ""
    with open(SAID, encoding="utf-8", errors="replace") as f:
        return f.read()


def answer(chord, start):
    """The program's line for `chord` written after offset `start`, waited for."""
    pattern = re.compile(r"^\[key\] " + re.escape(chord) + r": (\S+) (runs|disabled)$", re.M)
    deadline = time.monotonic() + ANSWER
    while time.monotonic() < deadline:
        found = pattern.search(said(), start)
        if found:
            return found.group(1), found.group(2)
        time.sleep(POLL)
    return None


def press(name, chord):
    windows = titled_windows()
    start = len(said())
    # Typed with the short pause of the menu steps: the program's line, and
    # the wait below, tell when the key has been taken.
    xwin("steps", WINDOW, x_keys(chord))
    reached = answer(chord, start)
    if reached is None:
        sys.exit(f"FAIL: {chord} ({name}) reached no command")
    command, how = reached
    if command != name:
        sys.exit(f"FAIL: {chord} reached {command}, not {name}")
    # A command that ran has done its work, or opened the dialog it waits
    # in, once the program has handled everything after the key and
    # painted (what it leaves for later, a message after a link's check,
    # comes before that too); then what it opened shows.
    if how == "runs":
        xwin("settle", WINDOW, "60")
        if set(titled_windows()) - set(windows):
            time.sleep(FOLLOW)
    opened = close_new_windows(windows)
    print(f"{chord}: {name} {how}" + (f", opened {', '.join(opened)}" if opened else ""), flush=True)
    return how


def main():
    keys = rows()
    if not keys:
        sys.exit("FAIL: no keys read from the rows")
    ordered = [k for k in keys if k[0] not in LAST]
    for name in LAST:
        ordered += [k for k in keys if k[0] == name]
    ran = sum(1 for name, chord in ordered if press(name, chord) == "runs")
    print(f"{len(ordered)} keys pressed, {ran} ran their command", flush=True)
    if ran == 0:
        sys.exit("FAIL: no key ran its command")


if __name__ == "__main__":
    main()
