#!/usr/bin/env bash
# Times saving each benchmark document as a complete new file with Folvo's
# probe (`fvprobe save IN OUT`, and `fvprobe save IN OUT --rebuild-pages`,
# which writes every page's content anew from its display list) against
# `mutool clean IN OUT` and `qpdf IN OUT` on the same file in the same run:
# the best wall time of a few runs (the mean through hyperfine when it is
# installed) and the largest resident set size of each. Every file Folvo
# writes is checked with `qpdf --check`.
# Usage: bench/compare-save.sh [FILE.pdf ...]   (default: every benchmark document)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/measure.sh"
bench_files "$@"
set -- "${files[@]}"
require_tools qpdf mutool
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

printf "%-18s %9s %9s %9s %9s %9s %9s %9s %9s %6s\n" file folvo_s rebuild_s mutool_s qpdf_s \
  folvo_MB rebuild_MB mutool_MB qpdf_MB check
for file in "$@"; do
  read -r ftime frss < <(measure "$probe" save "$file" "$out/folvo.pdf")
  read -r rtime rrss < <(measure "$probe" save "$file" "$out/rebuild.pdf" --rebuild-pages)
  read -r mtime mrss < <(measure mutool clean "$file" "$out/mutool.pdf")
  read -r qtime qrss < <(measure qpdf "$file" "$out/qpdf.pdf")
  ftime=$(mean_time "$ftime" "'$probe' save '$file' '$out/folvo.pdf'")
  rtime=$(mean_time "$rtime" "'$probe' save '$file' '$out/rebuild.pdf' --rebuild-pages")
  mtime=$(mean_time "$mtime" "mutool clean '$file' '$out/mutool.pdf'")
  qtime=$(mean_time "$qtime" "qpdf '$file' '$out/qpdf.pdf'")
  check=ok
  for written in folvo rebuild; do
    qpdf --check "$out/$written.pdf" >/dev/null 2>&1 || check=FAIL
  done
  printf "%-18s %9s %9s %9s %9s %9s %9s %9s %9s %6s\n" "$(basename "$file")" "$ftime" "$rtime" "$mtime" "$qtime" \
    "$(megabytes "$frss")" "$(megabytes "$rrss")" "$(megabytes "$mrss")" "$(megabytes "$qrss")" "$check"
done
