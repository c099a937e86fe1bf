#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Folvo with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
# Usage: scripts/test.sh [--full] [ctest options]
# The corpus sweeps read the fixed sample tests/support/corpus_sample.tsv;
# --full makes them read the whole public corpus.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [[ ${1:-} == --full ]]; then
  export FOLVO_FULL_CORPUS=1
  shift
fi
# Each step's time and processor time (its programs' and theirs), for a
# machine where the whole must fit a limit: on a busy machine the processor
# time over the processors shows what a quiet one would take.
step() {
  local TIMEFORMAT="test.sh: ${*##*/} took %0R s, processor %0U s user and %0S s system"
  time "$@"
}
step "$top/scripts/install-deps.sh"
step "$top/scripts/build.sh" asan
export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_may_return_null=1:detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$top/build/asan"
# The tests read with the Debian tools installed above, not other copies on
# the PATH (a Python version manager's shim costs half a second a call).
export PATH="/usr/bin:/bin:$PATH"
# Two entries more than processors: the window tests spend most of their
# time waiting on the program and the display server (a menu walked, an
# autosave a minute away), time other entries can use.
step ctest --output-on-failure -j "$(($(nproc) + 2))" "$@"
