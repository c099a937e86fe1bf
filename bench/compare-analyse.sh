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

printf "%-16s %5s %9s %11s %9s %9s %11s %9s %9s %11s %9s\n" file pages folvo_s pdftotext_s mutool_s \
  folvo_p/s pdftotext_p/s mutool_p/s folvo_MB pdftotext_MB mutool_MB
for file in "$@"; do
  pages=$("$probe" info "$file" | awk '/^pages:/{print $2}')
  read -r ftime frss < <(measure "$probe" analyse "$file")
  read -r ptime prss < <(measure pdftotext -q "$file" /dev/null)
  read -r mtime mrss < <(measure mutool draw -q -F stext -o /dev/null "$file")
  ftime=$(mean_time "$ftime" "'$probe' analyse '$file'")
  ptime=$(mean_time "$ptime" "pdftotext -q '$file' /dev/null")
  mtime=$(mean_time "$mtime" "mutool draw -q -F stext -o /dev/null '$file'")
  printf "%-16s %5s %9s %11s %9s %9s %11s %9s %9s %11s %9s\n" "$(basename "$file")" "$pages" "$ftime" "$ptime" \
    "$mtime" "$(pages_per_second "$pages" "$ftime")" "$(pages_per_second "$pages" "$ptime")" \
    "$(pages_per_second "$pages" "$mtime")" "$(megabytes "$frss")" "$(megabytes "$prss")" "$(megabytes "$mrss")"
done
