"""What the menu walk (menu_walk.py) and the keys walk (keys_walk.py) share:
their first three arguments, folvo-xwindows run on the display, and the
windows a command opened closed again before the next.

Both walks' usage starts XWINDOWS WINDOW_ID SAID: folvo-xwindows, the main
window's id as it lists it, and the file the program's standard error
goes to.
"""
import subprocess
import sys
import time

XWIN, WINDOW, SAID = sys.argv[1:4]
# How often a wait looks again, how long between requests to close a window
# a command opened, and how long it may stay at most: far beyond what a
# quiet machine needs, as a busy one can take many times as long, and the
# wait ends as soon as the window has gone.
POLL = 0.1
CLOSE_ASK = 2.5
CLOSE_LIMIT = 60


def xwin(*args, check=True):
    done = subprocess.run([XWIN, *args], capture_output=True, text=True)
    if check and done.returncode != 0:
        sys.exit(f"FAIL: folvo-xwindows {' '.join(args)}: {done.stderr.strip()}")
    return done.stdout


def titled_windows():
    """The shown windows, "<id> <title>" by id."""
    return {line.split(" ", 1)[0]: line for line in xwin("list").splitlines()}


def close_new_windows(before):
    """Closes the windows shown now that were not in `before` (Escape, then
    the close button now and then), each time waiting until the main window
    has taken the focus back and painted; returns their titles."""
    opened = [line for wid, line in titled_windows().items() if wid not in before]
    for line in opened:
        wid = line.split(" ", 1)[0]
        xwin("key", wid, "Escape", check=False)
        start, asked = time.monotonic(), 1
        while wid in titled_windows():
            waited = time.monotonic() - start
            if waited > CLOSE_LIMIT:
                sys.exit(f"FAIL: {line} stays open")
            if waited > asked * CLOSE_ASK:
                xwin("close", wid, check=False)
                asked += 1
            time.sleep(POLL)
        xwin("settle", WINDOW, "60")
    return [line.split(" ", 1)[1] for line in opened]
