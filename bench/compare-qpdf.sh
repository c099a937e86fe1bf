#!/usr/bin/env bash
# Times loading every object and decoding every stream of each benchmark
# document with Folvo's probe (`fvprobe objects`) against `qpdf --check` on the
# same file in the same run, and reports the best wall time of a few runs and
# the largest resident set size of each. Uses hyperfine for the times when it
# is installed, /usr/bin/time otherwise (and always for the memory).
# Usage: bench/compare-qpdf.sh [FILE.pdf ...]   (default: every benchmark document)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/measure.sh"
bench_files "$@"
set -- "${files[@]}"
command -v qpdf >/dev/null || { echo "qpdf is not installed" >&2; exit 1; }

printf "%-18s %10s %10s %12s %12s\n" file folvo_s qpdf_s folvo_MB qpdf_MB
for file in "$@"; do
  read -r ftime frss < <(measure "$probe" objects "$file")
  read -r qtime qrss < <(measure qpdf --check "$file")
  ftime=$(mean_time "$ftime" "'$probe' objects '$file' >/dev/null")
  qtime=$(mean_time "$qtime" "qpdf --check '$file' >/dev/null")
  printf "%-18s %10s %10s %12s %12s\n" "$(basename "$file")" "$ftime" "$qtime" "$(megabytes "$frss")" "$(megabytes "$qrss")"
done
