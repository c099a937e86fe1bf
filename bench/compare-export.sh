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

print_comparison_header
for file in "$@"; do
  print_comparison_row "$file" "'$probe' export '$file' '$out/folvo.txt'" "pdftotext -q '$file' '$out/poppler.txt'" \
    "mutool draw -q -F txt -o '$out/mutool.txt' '$file'"
done
