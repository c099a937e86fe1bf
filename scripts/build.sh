#!/usr/bin/env bash
# Configures and builds Folvo. Usage: scripts/build.sh release|asan
# release: optimised build of the programs and benchmarks in build/release
# (link-time optimised, no test suites); asan: AddressSanitizer and
# UndefinedBehaviorSanitizer build with tests in build/asan (the benchmark
# programs are built too, so a change that breaks them fails the test command),
# its debug information line tables alone: enough for the sanitizers'
# reports, for less compile time and memory than full information.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-release}
case "$mode" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release -DFOLVO_SANITIZE=OFF -DFOLVO_BENCH=ON -DFOLVO_TESTS=OFF) ;;
  asan)    flags=(-DCMAKE_BUILD_TYPE=Debug -DFOLVO_SANITIZE=ON -DFOLVO_BENCH=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1") ;;
  *) echo "usage: $0 release|asan" >&2; exit 2 ;;
esac
build="$top/build/$mode"
cmake -S "$top" -B "$build" -G Ninja "${flags[@]}" >/dev/null
# FOLVO_JOBS caps the build where several checkouts build at once.
cmake --build "$build" -j "${FOLVO_JOBS:-$(nproc)}"
"$top/scripts/prepare-data.sh" "$build"
