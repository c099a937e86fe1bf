#!/usr/bin/env bash
# Times the plain-text export of every page of each benchmark document
# (`fvprobe export FILE OUT`: analysis, reading order and the text file)
# against poppler's `pdftotext` and `mutool draw -F txt` on the same files in
# the same run: the best wall time of a few runs (the mean through hyperfine
# when it is installed), pages per second, and the largest resident set size
# of each. The aim: at most half of mutool's time.
# Usage: bench/compare-export.sh [FILE.pdf ...]   (default: every benchmark document)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/measure.sh"
bench_files "$@"
set -- "${files[@]}"
require_tools mutool pdftotext
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

printf "%-16s %5s %9s %11s %9s %9s %11s %9s %9s %11s %9s\n" file pages folvo_s pdftotext_s mutool_s \
  folvo_p/s pdftotext_p/s mutool_p/s folvo_MB pdftotext_MB mutool_MB
for file in "$@"; do
  pages=$("$probe" info "$file" | awk '/^pages:/{print $2}')
  read -r ftime frss < <(measure "$probe" export "$file" "$out/folvo.txt")
  read -r ptime prss < <(measure pdftotext -q "$file" "$out/poppler.txt")
  read -r mtime mrss < <(measure mutool draw -q -F txt -o "$out/mutool.txt" "$file")
  ftime=$(mean_time "$ftime" "'$probe' export '$file' '$out/folvo.txt'")
  ptime=$(mean_time "$ptime" "pdftotext -q '$file' '$out/poppler.txt'")
  mtime=$(mean_time "$mtime" "mutool draw -q -F txt -o '$out/mutool.txt' '$file'")
  printf "%-16s %5s %9s %11s %9s %9s %11s %9s %9s %11s %9s\n" "$(basename "$file")" "$pages" "$ftime" "$ptime" \
    "$mtime" "$(pages_per_second "$pages" "$ftime")" "$(pages_per_second "$pages" "$ptime")" \
    "$(pages_per_second "$pages" "$mtime")" "$(megabytes "$frss")" "$(megabytes "$prss")" "$(megabytes "$mrss")"
done
