#!/usr/bin/env bash
# Times loading every object of the largest benchmark document rewritten by
# qpdf with its objects in object streams under a cross-reference stream
# (made in a scratch folder at each run): Folvo's probe (`fvprobe objects`,
# which loads every object and decodes every stream) against `qpdf --check`
# and `mutool clean -d` on the same file in the same run, with the classic
# file through the probe beside them; the best wall time of a few runs (the
# mean through hyperfine when it is installed) and the largest resident set
# size of each, and Folvo's time against mutool's.
# Usage: bench/compare-objstm.sh [FILE.pdf]   (default: the largest benchmark document)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/measure.sh"
bench_files "$@"
require_tools qpdf mutool
classic=$(ls -S "${files[@]}" | head -1)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
modern="$out/$(basename "$classic" .pdf)-objstm.pdf"
qpdf --object-streams=generate "$classic" "$modern"

printf "%-26s %9s %9s %9s %9s %9s %9s %9s %12s\n" file folvo_s qpdf_s mutool_s folvo_MB qpdf_MB mutool_MB \
  classic_s folvo/mutool
read -r ftime frss < <(measure "$probe" objects "$modern")
read -r qtime qrss < <(measure qpdf --check "$modern")
read -r mtime mrss < <(measure mutool clean -d "$modern" "$out/mutool.pdf")
read -r ctime _ < <(measure "$probe" objects "$classic")
ftime=$(mean_time "$ftime" "'$probe' objects '$modern' >/dev/null")
qtime=$(mean_time "$qtime" "qpdf --check '$modern' >/dev/null")
mtime=$(mean_time "$mtime" "mutool clean -d '$modern' '$out/mutool.pdf'")
ctime=$(mean_time "$ctime" "'$probe' objects '$classic' >/dev/null")
printf "%-26s %9s %9s %9s %9s %9s %9s %9s %12s\n" "$(basename "$modern")" "$ftime" "$qtime" "$mtime" \
  "$(megabytes "$frss")" "$(megabytes "$qrss")" "$(megabytes "$mrss")" "$ctime" \
  "$(awk "BEGIN{ if ($mtime > 0) printf \"%.2f\", $ftime / $mtime; else print \"-\" }")"
