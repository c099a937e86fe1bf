#!/usr/bin/env bash
# Times the plain-text export of every page of each benchmark document
# (`fvprobe export FILE OUT`: every pass of the analysis, reading order and
# the text file) against poppler's `pdftotext` and `mutool draw -F txt` on
# the same files in the same run: the best wall time of a few runs (the
# mean through hyperfine when it is installed), pages per second, and the
# largest resident set size of each. Then how closely each export reads as
# pdftotext does (bench/reading_agreement.py): per page the share of
# pdftotext's words that stand in the same order, its median and lowest,
# for Folvo and for mutool. The aim: at or below pdftotext's time.
# Usage: bench/compare-export.sh [FILE.pdf ...]   (default: every benchmark document)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/measure.sh"
bench_files "$@"
set -- "${files[@]}"
require_tools mutool pdftotext python3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

print_comparison_header
for file in "$@"; do
  print_comparison_row "$file" "'$probe' export '$file' '$out/folvo.txt'" "pdftotext -q '$file' '$out/poppler.txt'" \
    "mutool draw -q -F txt -o '$out/mutool.txt' '$file'"
done

echo
echo "reading order against pdftotext, share of words in order per page: pages, Folvo median and lowest, mutool median and lowest"
for file in "$@"; do
  rm -rf "$out/pages" && mkdir "$out/pages"
  "$probe" export "$file" "$out/pages" --file-per-page >/dev/null 2>&1
  mutool draw -q -F txt -o "$out/mutool.txt" "$file" >/dev/null 2>&1
  printf '%s %s\n' "$(basename "$file")" "$(python3 "$top/bench/reading_agreement.py" "$file" "$out/pages" "$out/mutool.txt")"
done
