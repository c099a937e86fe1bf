#!/usr/bin/env bash
# Times saving each benchmark document as a complete new file with Folvo's
# probe (`fvprobe save IN OUT`) against `mutool clean IN OUT` and `qpdf IN OUT`
# on the same file in the same run: the best wall time of a few runs (the mean
# through hyperfine when it is installed) and the largest resident set size
# of each. Every file Folvo writes is checked with `qpdf --check`.
# Usage: bench/compare-save.sh [FILE.pdf ...]   (default: every benchmark document)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
probe="$top/build/release/tools/fvprobe/fvprobe"
runs=${RUNS:-5}
source "$top/bench/measure.sh"
[ -x "$probe" ] || "$top/scripts/build.sh" release >/dev/null
bench_files "$@"
set -- "${files[@]}"
for tool in qpdf mutool; do
  command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

printf "%-18s %9s %9s %9s %9s %9s %9s %6s\n" file folvo_s mutool_s qpdf_s folvo_MB mutool_MB qpdf_MB check
for file in "$@"; do
  read -r ftime frss < <(measure "$probe" save "$file" "$out/folvo.pdf")
  read -r mtime mrss < <(measure mutool clean "$file" "$out/mutool.pdf")
  read -r qtime qrss < <(measure qpdf "$file" "$out/qpdf.pdf")
  ftime=$(mean_time "$ftime" "'$probe' save '$file' '$out/folvo.pdf'")
  mtime=$(mean_time "$mtime" "mutool clean '$file' '$out/mutool.pdf'")
  qtime=$(mean_time "$qtime" "qpdf '$file' '$out/qpdf.pdf'")
  check=ok
  qpdf --check "$out/folvo.pdf" >/dev/null 2>&1 || check=FAIL
  printf "%-18s %9s %9s %9s %9s %9s %9s %6s\n" "$(basename "$file")" "$ftime" "$mtime" "$qtime" \
    "$(megabytes "$frss")" "$(megabytes "$mrss")" "$(megabytes "$qrss")" "$check"
done
