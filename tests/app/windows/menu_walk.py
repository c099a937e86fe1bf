#!/usr/bin/env python3
"""Chooses every enabled item of the main window's menus once, as a user does
with the keyboard, and checks that each did something: opened a window
(closed again at once), wrote a message, or changed the window.

Usage: menu_walk.py XWINDOWS WINDOW_ID SAID MENU:WAY:KEY...
XWINDOWS is folvo-xwindows, WINDOW_ID the main window's id as it lists it,
SAID the file the program's standard error goes to. Each MENU:WAY:KEY
names a top-level menu by its place from 0, the way it is walked ("down"
from its first item, "up" from its last, "up-last" as "up" but its last
item, Exit, chosen after everything else) and the key that opens it
("alt+l"), in the order given. An item is told
from the others by where its highlight stands on the screen, so that items
enabled or disabled by what ran before are neither missed nor chosen twice.
A submenu whose items are all disabled counts as no item. Prints one line
an item chosen; exits 1 at the first item after which nothing happened.
"""
import os
import subprocess
import sys
import time

from walk_windows import CLOSE_LIMIT, POLL, SAID, WINDOW, XWIN, close_new_windows, titled_windows, xwin

# The menu bar's height: opening and closing a menu leaves its title marked.
MENU_BAR = 40
# How long the walk waits on for what follows a first sign of a command's
# work. The longest waits, for a command's work to show and a menu to open,
# are far beyond what a quiet machine needs: a busy one can take many times
# as long, and a wait ends as soon as what it waits for shows.
FOLLOW = 0.3
# The key that opens each menu of the bar, by its place.
MENU_KEYS = {}
EFFECT_LIMIT = 30
OPEN_LIMIT = 30


def steps(*names):
    """Keys typed a moment apart: an open menu takes its keys in order as
    they come, and every key of the walk is followed by a wait for what it
    does (a menu painted, a command's effect)."""
    xwin("steps", WINDOW, *names)


def grab(window, geometry=None):
    """The window's pixels (a part of it: "WxH+X+Y") as raw RGB bytes."""
    done = subprocess.run([XWIN, "grab", window, *([geometry] if geometry else [])], capture_output=True)
    if done.returncode != 0:
        sys.exit(f"FAIL: no picture of {window}: {done.stderr.decode(errors='replace').strip()}")
    return done.stdout


def painted(window, geometry):
    """The pixels of `geometry` of the window once the program has handled
    what came before and they stay the same a moment: a menu just opened
    or moved through may not be drawn yet, and read half drawn, its
    highlight is found where it is not."""
    xwin("handled", WINDOW, "60")
    last = grab(window, geometry)
    start = time.monotonic()
    while time.monotonic() - start < EFFECT_LIMIT:
        time.sleep(POLL)
        pixels = grab(window, geometry)
        if pixels == last:
            return pixels
        last = pixels
    sys.exit(f"FAIL: {geometry} of {window} keeps changing")


def window_shot():
    """The main window below its menu bar."""
    x, y, w, h = (int(n) for n in xwin("place", WINDOW).split()[:4])
    return grab(WINDOW, f"{w}x{h - MENU_BAR}+0+{MENU_BAR}")


def popups():
    """The open menus, the topmost last (tool tips are too small to count)."""
    found = []
    for line in xwin("popups").splitlines():
        x, y, w, h = (int(n) for n in line.split())
        if w > 60 and h > 40:
            found.append((x, y, w, h))
    return found


def highlight(menu):
    """Where the highlighted item of the open menu (x, y, w, h) stands: the
    top of the band of rows that its own background fills; None when no
    item is highlighted."""
    x, y, w, h = menu
    pixels = painted("root", f"{w}x{h}+{x}+{y}")
    stride = w * 3
    lines = [pixels[r * stride:(r + 1) * stride] for r in range(h)]
    counts = {}
    for line in lines[::4]:
        for i in range(0, len(line), 12):
            counts[line[i:i + 3]] = counts.get(line[i:i + 3], 0) + 1
    background = max(counts, key=counts.get)
    run = 0
    for top, line in enumerate(lines):
        other = sum(1 for i in range(0, len(line), 6) if line[i:i + 3] != background)
        run = run + 1 if other > 0.7 * w / 2 else 0
        if run == 8:  # taller than a separator or the menu's border
            return top - 7
    return None


def said_length():
    return os.path.getsize(SAID) if os.path.exists(SAID) else 0


def close_menus():
    """Escape until no menu is open, each waited for: a menu closes some
    time after its key, and an Escape more would reach the window."""
    while popups():
        count = len(popups())
        steps("Escape")
        wait_for(lambda: len(popups()) < count, "Escape does not close the menu")


def settle(depth, windows, said, before):
    """Waits for the item chosen to show what it did: a window or a
    submenu opened, a message written (then a moment for what follows at
    once), or the main window changed with the menus closed; at most
    EFFECT_LIMIT seconds after the program has handled the choice and
    painted."""
    xwin("settle", WINDOW, "60")
    start = time.monotonic()
    while time.monotonic() - start < EFFECT_LIMIT:
        if said_length() > said or set(titled_windows()) - set(windows) or len(popups()) > depth + 1:
            time.sleep(FOLLOW)
            return
        if not popups() and window_shot() != before:
            xwin("settle", WINDOW, "60")
            return
        time.sleep(POLL)


def bar_menu():
    """The open menu of the menu bar: the leftmost open menu (its submenus
    open to its right); None when none is open."""
    shown = popups()
    return min(shown) if shown else None


def wait_for(ready, what):
    start = time.monotonic()
    while not ready():
        if time.monotonic() - start > OPEN_LIMIT:
            sys.exit(f"FAIL: {what}")
        time.sleep(POLL)


def open_menu(path):
    """Opens menu path[0] of the bar by its Alt key, and its submenus by
    the steps of path[1:], each waited for. One key opens the menu: moving
    along the bar with Right, a Right could open a submenu it passes
    (Text's Font) instead of the next menu."""
    steps(MENU_KEYS[path[0]])
    wait_for(bar_menu, f"menu {path[0]} does not open")
    for depth, item in enumerate(path[1:], 1):
        steps(*item)
        wait_for(lambda: len(popups()) > depth, f"the submenu of menu {path[0]} does not open")


def highlighted_after(menu, step, presses):
    """Presses `step` until an item is highlighted in the open menu (at most
    twice); the highlight's place and the presses made so far."""
    place = highlight(menu)
    for _ in range(2):
        if place is not None:
            break
        steps(step)
        presses += 1
        place = highlight(menu)
    return place, presses


def walk(path, way, visited, depth=0, spare=0):
    """Chooses each enabled item of the menu that `path` opens; returns how
    many were chosen. The first `spare` items met (from the end for "up")
    are left for later."""
    step = "Down" if way == "down" else "Up"
    chosen = 0
    reached = 1 if way == "up" else 0
    while True:
        # Menus still closing after the item chosen before are waited out:
        # in the picture taken before, or taken for the menu opened next,
        # they would mislead the walk.
        wait_for(lambda: not popups(), "the menus stay open")
        before = window_shot()
        windows = titled_windows()
        said = said_length()
        open_menu(path)
        # The menu of the bar, or the submenu open last; a submenu that opens
        # by itself when its item is highlighted (Text's Font) is no menu
        # being walked.
        menu = bar_menu() if depth == 0 else popups()[-1]
        # Straight to where the last item chosen stood (items enabled or
        # disabled meanwhile are found by stepping on from there).
        presses = reached
        if presses:
            steps(*([step] * presses))
        place, presses = highlighted_after(menu, step, presses)
        seen = []
        while place is not None and (path[0], depth, place) in visited and place not in seen:
            seen.append(place)
            steps(step)
            presses += 1
            place = highlight(menu)
        if place is None or (path[0], depth, place) in visited:
            close_menus()
            return chosen
        visited.add((path[0], depth, place))
        reached = presses
        if spare > 0:
            spare -= 1
            close_menus()
            continue
        steps("Return")
        settle(depth, windows, said, before)
        if len(popups()) > depth + 1:
            # A submenu: its items, when any is enabled.
            close_menus()
            chosen += walk(path + [[step] * presses + ["Return"]], "down", visited, depth + 1)
            continue
        opened = close_new_windows(windows)
        told = said_length() > said
        changed = window_shot() != before
        what = "opened " + ", ".join(opened) if opened else "told" if told else "changed the window" if changed else ""
        print(f"menu {path[0]} level {depth} item at {place}: {what or 'nothing'}", flush=True)
        if not what:
            sys.exit(f"FAIL: menu {path[0]}: the item at {place} did nothing")
        chosen += 1


def leave(place):
    """The last item of menu `place` (Exit), answering Don't Save when the
    program asks to save its changes."""
    windows = titled_windows()
    open_menu([place])
    steps("Up", "Return")
    start = time.monotonic()
    answered = set(windows)
    while WINDOW in titled_windows() and time.monotonic() - start < CLOSE_LIMIT:
        for wid, line in titled_windows().items():
            if wid not in answered and line.endswith(" Folvo"):
                xwin("key", wid, "alt+n", check=False)
                answered.add(wid)
        time.sleep(POLL)
    print(f"menu {place}: last item chosen", flush=True)


def main():
    visited = set()
    total = 0
    for menu in sys.argv[4:]:
        place, way, key = menu.split(":")
        MENU_KEYS[int(place)] = key
        last = way == "up-last"
        count = walk([int(place)], "up" if last else way, visited, spare=1 if last else 0)
        print(f"menu {place}: {count} items chosen", flush=True)
        total += count
        if last:
            leave(int(place))
    if total == 0:
        sys.exit("FAIL: no item chosen")


if __name__ == "__main__":
    main()
