#!/usr/bin/env bash
# Times loading every object and decoding every stream of each benchmark
# document with Folvo's probe (`fvprobe objects`) against `qpdf --check` on the
# same file in the same run, and reports the best wall time of a few runs and
# the largest resident set size of each. Uses hyperfine for the times when it
# is installed, /usr/bin/time otherwise (and always for the memory).
# Usage: bench/compare-qpdf.sh [FILE.pdf ...]   (default: every benchmark document)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
probe="$top/build/release/tools/fvprobe/fvprobe"
runs=${RUNS:-5}
[ -x "$probe" ] || "$top/scripts/build.sh" release >/dev/null
if [ $# -eq 0 ]; then
  # The shared folder stands beside the checkout or one of its parents.
  dir=${FOLVO_BENCH_DIR:-}
  up=$top
  while [ -z "$dir" ] && [ "$up" != / ]; do
    up=$(dirname "$up")
    [ -d "$up/shared/bench" ] && dir=$up/shared/bench
  done
  [ -n "$dir" ] || { echo "no benchmark documents found (set FOLVO_BENCH_DIR)" >&2; exit 1; }
  set -- "$dir"/*.pdf
fi
command -v qpdf >/dev/null || { echo "qpdf is not installed" >&2; exit 1; }

# Best wall time in seconds and largest RSS in KB of `runs` runs of a command.
measure() {
  local best="" rss=0 seconds kb report
  report=$(mktemp)
  for _ in $(seq "$runs"); do
    /usr/bin/time -o "$report" -f "%e %M" "$@" >/dev/null 2>&1 || true
    read -r seconds kb < <(tail -1 "$report")
    if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
    if [ "$kb" -gt "$rss" ]; then rss=$kb; fi
  done
  rm -f "$report"
  echo "$best $rss"
}

# Mean wall time in seconds through hyperfine.
hyperfineMean() {
  local json
  json=$(mktemp)
  hyperfine --style none --runs "$runs" --export-json "$json" -i "$1" >/dev/null 2>&1
  python3 -c 'import json,sys; print("%.3f" % json.load(open(sys.argv[1]))["results"][0]["mean"])' "$json"
  rm -f "$json"
}

printf "%-18s %10s %10s %12s %12s\n" file folvo_s qpdf_s folvo_MB qpdf_MB
for file in "$@"; do
  read -r ftime frss < <(measure "$probe" objects "$file")
  read -r qtime qrss < <(measure qpdf --check "$file")
  if command -v hyperfine >/dev/null; then
    ftime=$(hyperfineMean "'$probe' objects '$file' >/dev/null")
    qtime=$(hyperfineMean "qpdf --check '$file' >/dev/null")
  fi
  printf "%-18s %10s %10s %12.1f %12.1f\n" "$(basename "$file")" "$ftime" "$qtime" \
    "$(awk "BEGIN{print $frss/1024}")" "$(awk "BEGIN{print $qrss/1024}")"
done
