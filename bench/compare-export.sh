#!/usr/bin/env bash
# Times the plain-text export of every page of each benchmark document
# (`fvprobe export FILE OUT`: every pass of the analysis, reading order and
# the text file) against poppler's `pdftotext` and `mutool draw -F txt` on
# the same files in the same run: the best wall time of a few runs (the
# mean through hyperfine when it is installed), pages per second, and the
# largest resident set size of each. The aim: at or below pdftotext's time.
# Then how closely each export reads as pdftotext does
# (bench/reading_agreement.py): per page the share of pdftotext's words
# that stand in the same order, its median and lowest, for Folvo and for
# mutool. Then the HTML export (HTML 4 with CSS, one file, no pictures)
# against poppler's `pdftohtml -s -i` (one file, no pictures) in time and
# memory; the aim: at or below it.
# Usage: bench/compare-export.sh [FILE.pdf ...]   (default: every benchmark document)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/measure.sh"
bench_files "$@"
set -- "${files[@]}"
require_tools mutool pdftotext pdftohtml python3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

print_comparison_header
for file in "$@"; do
  print_comparison_row "$file" "'$probe' export '$file' '$out/folvo.txt' --overwrite" "pdftotext -q '$file' '$out/poppler.txt'" \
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

html_format="%-16s %5s %9s %12s %9s %12s %9s %12s\n"
echo
printf "$html_format" file pages folvo_s pdftohtml_s folvo_p/s pdftohtml_p/s folvo_MB pdftohtml_MB
for file in "$@"; do
  pages=$("$probe" info "$file" | awk '/^pages:/{print $2}')
  times=() sizes=()
  for command in "'$probe' export '$file' '$out/folvo.html' --type html4css --overwrite" \
    "pdftohtml -q -s -i '$file' '$out/poppler'"; do
    read -r seconds kb < <(eval "measure $command")
    times+=("$(mean_time "$seconds" "$command")")
    sizes+=("$(megabytes "$kb")")
  done
  printf "$html_format" "$(basename "$file")" "$pages" "${times[@]}" "$(pages_per_second "$pages" "${times[0]}")" \
    "$(pages_per_second "$pages" "${times[1]}")" "${sizes[@]}"
done
