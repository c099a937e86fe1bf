#!/usr/bin/env bash
# Times the page analysis of every page of each benchmark document (words,
# zones, lines, paragraphs and galleys in reading order: `fvprobe analyse
# FILE`) against poppler's `pdftotext` (plain text in reading order) and
# `mutool draw -F stext` (structured text: blocks, lines and characters) on
# the same pages in the same run: the best wall time of a few runs (the mean
# through hyperfine when it is installed), pages per second, and the largest
# resident set size of each.
# Usage: bench/compare-analyse.sh [FILE.pdf ...]   (default: every benchmark document)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/measure.sh"
bench_files "$@"
set -- "${files[@]}"
require_tools mutool pdftotext

print_comparison_header
for file in "$@"; do
  print_comparison_row "$file" "'$probe' analyse '$file'" "pdftotext -q '$file' /dev/null" \
    "mutool draw -q -F stext -o /dev/null '$file'"
done
