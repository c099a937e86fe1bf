#!/usr/bin/env python3
"""Runs commands in turn, RUNS rounds, and prints each one's best wall time and
best CPU time (user and system, from the kernel's account of the child) in
milliseconds, to a tenth: for short commands, where /usr/bin/time's
hundredths of a second are too coarse. Taking turns spreads a shared
machine's load over all of them.

Usage: best_of.py RUNS NAME COMMAND... [-- NAME COMMAND...]...
Prints one line per command: NAME WALL_MS CPU_MS.
"""
import os
import sys
import time


def split_commands(words):
    commands, current = [], []
    for word in words + ["--"]:
        if word == "--":
            if current:
                commands.append((current[0], current[1:]))
            current = []
        else:
            current.append(word)
    return commands


def run_once(command, quiet):
    start = time.perf_counter()
    # spawn, not fork: a forked copy of this interpreter would charge its own
    # page faults to the child.
    pid = os.posix_spawnp(command[0], command, os.environ,
                          file_actions=[(os.POSIX_SPAWN_DUP2, quiet, 1), (os.POSIX_SPAWN_DUP2, quiet, 2)])
    _, _, usage = os.wait4(pid, 0)
    wall = (time.perf_counter() - start) * 1000
    return wall, (usage.ru_utime + usage.ru_stime) * 1000


def main():
    runs = int(sys.argv[1])
    commands = split_commands(sys.argv[2:])
    best = {name: (float("inf"), float("inf")) for name, _ in commands}
    quiet = os.open(os.devnull, os.O_WRONLY)
    for _ in range(runs):
        for name, command in commands:
            wall, cpu = run_once(command, quiet)
            best[name] = (min(best[name][0], wall), min(best[name][1], cpu))
    for name, _ in commands:
        print(f"{name} {best[name][0]:.1f} {best[name][1]:.1f}")


if __name__ == "__main__":
    main()
