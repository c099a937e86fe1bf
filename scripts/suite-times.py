#!/usr/bin/env python3
"""Runs the CTest entries of a build folder, N at once, with the test
command's sanitizer options and PATH, and prints each entry's processor
time (its programs' and theirs: what a quiet machine spends on it), wall
time and verdict, most processor first; the sums go to standard error, and
a failed entry's output to OUT_DIR. Where the test command is too slow,
this says which entries to look at.
Usage: suite-times.py BUILD_DIR [-j N] [-R REGEX] [--out OUT_DIR]"""
import argparse
import json
import os
import re
import signal
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor


def entries(build, regex):
    listing = subprocess.run(['ctest', '--show-only=json-v1'], cwd=build, capture_output=True, text=True,
                             check=True).stdout
    for test in json.loads(listing)['tests']:
        if not regex or re.search(regex, test['name']):
            yield test['name'], test['command'], {p['name']: p['value'] for p in test.get('properties', [])}


def verdict(props, status, output):
    """CTest's verdict on an entry: its pass and skip expressions (where `.` matches a line end too) and codes."""
    if props.get('SKIP_RETURN_CODE') == status:
        return 'skipped'
    if any(re.search(p, output, re.DOTALL) for p in props.get("SKIP_REGULAR_EXPRESSION", [])):
        return 'skipped'
    passes = props.get('PASS_REGULAR_EXPRESSION')
    if passes:
        return "passed" if any(re.search(p, output, re.DOTALL) for p in passes) else 'failed'
    return 'passed' if status == 0 else 'failed'


def run(name, command, props, out_dir):
    env = dict(os.environ)
    for setting in props.get('ENVIRONMENT', []):
        key, value = setting.split('=', 1)
        env[key] = value
    log = os.path.join(out_dir, re.sub(r'[^\w.-]', '_', name) + '.log')
    start = time.time()
    with open(log, 'w+b') as output:
        proc = subprocess.Popen(command, cwd=props.get('WORKING_DIRECTORY'), env=env, stdout=output,
                                stderr=subprocess.STDOUT, start_new_session=True)
        timer = threading.Timer(props.get('TIMEOUT', 1500), lambda: os.killpg(proc.pid, signal.SIGKILL))
        timer.start()
        _, status, usage = os.wait4(proc.pid, 0)
        timer.cancel()
        output.seek(0)
        text = output.read().decode(errors='replace')
    result = verdict(props, os.waitstatus_to_exitcode(status), text)
    if result != 'failed':
        os.remove(log)
    return name, time.time() - start, usage.ru_utime + usage.ru_stime, result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('build')
    parser.add_argument('-j', type=int, default=2)
    parser.add_argument('-R')
    parser.add_argument('--out', default='suite-times-failures')
    args = parser.parse_args()
    os.environ.setdefault('ASAN_OPTIONS', 'allocator_may_return_null=1:detect_leaks=1:abort_on_error=1')
    os.environ.setdefault('UBSAN_OPTIONS', 'print_stacktrace=1:halt_on_error=1')
    os.environ['PATH'] = '/usr/bin:/bin:' + os.environ['PATH']
    os.makedirs(args.out, exist_ok=True)
    todo = list(entries(args.build, args.R))
    with ThreadPoolExecutor(args.j) as pool:
        results = list(pool.map(lambda entry: run(*entry, args.out), todo))
    for name, wall, processor, result in sorted(results, key=lambda r: -r[2]):
        print(f'{processor:8.1f}\t{wall:8.1f}\t{result}\t{name}')
    failed = sum(r[3] == 'failed' for r in results)
    print(f'{sum(r[2] for r in results):.0f} s of processor, {len(results)} entries, {failed} failed',
          file=sys.stderr)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
