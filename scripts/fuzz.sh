#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz, then runs one target for SECONDS
# (default 300) from its seeds and kept regressions, and from inputs made of
# the public corpus when it is there (fuzz/corpus_seeds.py, made once into
# build/fuzz/corpus-seeds/TARGET; needs qpdf). New inputs that it finds
# go to build/fuzz/corpus/TARGET, failing inputs to build/fuzz/crashes/TARGET.
# Options after the seconds go to libFuzzer (e.g. -jobs=2). To replay one input:
# build/fuzz/fuzz/fuzz_TARGET FILE.
# With --all MINUTES every target runs in turn, MINUTES minutes each (the
# options after MINUTES go to each); a target that finds a failing input
# does not stop the others, and the run ends by naming those that did.
# FOLVO_FUZZ_PARALLEL=N runs N targets of --all at once, each writing its
# output to build/fuzz/logs/TARGET.log (default 1: one after another, on the
# terminal).
# FOLVO_JOBS caps the build's jobs, as for scripts/build.sh.
# Usage: scripts/fuzz.sh TARGET [SECONDS] [LIBFUZZER_OPTIONS...]
#        scripts/fuzz.sh --all MINUTES [LIBFUZZER_OPTIONS...]
# Needs clang and libclang-rt-14-dev (not part of scripts/install-deps.sh: the
# test command does not use them).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
targets=$(ls "$top/fuzz/seeds" | tr '\n' ' ')
usage="usage: $0 TARGET [SECONDS] [LIBFUZZER_OPTIONS...] | --all MINUTES [LIBFUZZER_OPTIONS...] (targets: $targets)"
first=${1:?$usage}
if [ "$first" = --all ]; then
  # A whole number of minutes above 0 (libFuzzer takes 0 for no limit).
  minutes=${2:-}
  case "$minutes" in
    '' | *[!0-9]*) echo "$usage" >&2; exit 2 ;;
  esac
  minutes=$((10#$minutes))
  if [ "$minutes" -eq 0 ]; then echo "$usage" >&2; exit 2; fi
  shift 2
else
  target=$first
  seconds=${2:-300}
  shift $(( $# < 2 ? $# : 2 ))
  if [ ! -d "$top/fuzz/seeds/$target" ]; then
    echo "no fuzz target '$target'; targets: $targets" >&2
    exit 2
  fi
fi
for pkg in clang libclang-rt-14-dev; do
  if [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != "install ok installed" ]; then
    echo "$pkg is missing: apt-get install clang libclang-rt-14-dev" >&2
    exit 1
  fi
done

build="$top/build/fuzz"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O2 -g" -DFOLVO_FUZZ=ON -DFOLVO_TESTS=OFF >/dev/null
# FOLVO_JOBS caps the build where several checkouts build at once.
jobs=${FOLVO_JOBS:-$(nproc)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_may_return_null=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Runs target $1 for $2 seconds with the libFuzzer options after them;
# libFuzzer's status.
run_target() {
  local target=$1 seconds=$2
  shift 2
  local corpus="$build/corpus/$target" crashes="$build/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  # The resources target catches what costs far more than its bytes, and the
  # interpreter's reads have budgets of work and memory: a run of theirs that
  # takes seconds or hundreds of megabytes has escaped them.
  local limits
  case "$target" in
    resources) limits=(-timeout=10 -rss_limit_mb=512) ;;
    interp_*) limits=(-timeout=5 -rss_limit_mb=1024) ;;
    *) limits=(-timeout=20 -rss_limit_mb=2048) ;;
  esac
  local options=(-max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 -artifact_prefix="$crashes/")
  case "$target" in
    scanner | interp_* | page_content | render_content | document | cmap | type1 | resources | layout_export | \
      edit_typing | find_replace | eps_picture | page_ops)
      options+=(-dict="$top/fuzz/dicts/pdf.dict") ;;
  esac
  local folders=("$corpus" "$top/fuzz/seeds/$target" "$top/fuzz/regressions/$target")
  local made="$build/corpus-seeds/$target"
  # The script names the corpus files it skips; a failure of its own stops
  # this script with its error.
  if [ ! -d "$made" ] && grep -qx "$target" <<< "$(python3 "$top/fuzz/corpus_seeds.py" --targets)"; then
    rm -rf "$made.part"
    python3 "$top/fuzz/corpus_seeds.py" "$target" "$made.part"
    if [ -d "$made.part" ]; then mv "$made.part" "$made"; fi
  fi
  [ -d "$made" ] && folders+=("$made")
  "$build/fuzz/fuzz_$target" "${options[@]}" "$@" "${folders[@]}"
}

if [ "$first" != --all ]; then
  cmake --build "$build" -j "$jobs" --target "fuzz_$target"
  run_target "$target" "$seconds" "$@"
  exit
fi
programs=()
for target in $targets; do programs+=("fuzz_$target"); done
cmake --build "$build" -j "$jobs" --target "${programs[@]}"
failed=()
parallel=${FOLVO_FUZZ_PARALLEL:-1}
if [ "$parallel" -le 1 ]; then
  for target in $targets; do
    echo "== $target: $minutes minute(s)" >&2
    run_target "$target" $(( minutes * 60 )) "$@" || failed+=("$target")
  done
else
  logs="$build/logs"
  mkdir -p "$logs"
  failures="$logs/failed"
  : > "$failures"
  for target in $targets; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
    echo "== $target: $minutes minute(s), output in $logs/$target.log" >&2
    (run_target "$target" $(( minutes * 60 )) "$@" > "$logs/$target.log" 2>&1 || echo "$target" >> "$failures") &
  done
  wait
  mapfile -t failed < "$failures"
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "failing inputs found by: ${failed[*]} (in $build/crashes/TARGET)" >&2
  exit 1
fi
echo "every target ran $minutes minute(s) without a failing input" >&2
