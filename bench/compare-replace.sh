#!/usr/bin/env bash
# Times Replace All of a common word across each benchmark document
# (`fvprobe replace FILE OUT WORD REPLACEMENT --all`: every match found,
# replaced, its paragraph re-flowed and the document saved) against
# reading the document's text with `pdftotext` in the same run, and a
# search for a word no page holds (`--all` of a word that is not there:
# every page read and searched, nothing replaced): the best wall time of a
# few runs (the mean through hyperfine when it is installed), pages per
# second and the largest resident set size of each. The aim: time linear
# in the pages, memory bounded by the largest page.
# Usage: bench/compare-replace.sh [FILE.pdf ...]   (default: every benchmark document)
#        WORD (default "the") and REPLACEMENT (default "THE") in the environment.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/measure.sh"
bench_files "$@"
set -- "${files[@]}"
require_tools pdftotext
word=${WORD:-the}
replacement=${REPLACEMENT:-THE}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

format="%-16s %5s %8s %10s %10s %11s %11s %10s %10s %12s\n"
printf "$format" file pages matches replace_s search_s pdftotext_s replace_p/s replace_MB search_MB pdftotext_MB
for file in "$@"; do
  pages=$("$probe" info "$file" | awk '/^pages:/{print $2}')
  matches=$("$probe" replace "$file" "$out/replaced.pdf" "$word" "$replacement" --all 2>/dev/null | tail -1 || true)
  replace="'$probe' replace '$file' '$out/replaced.pdf' '$word' '$replacement' --all"
  search="'$probe' replace '$file' '$out/searched.pdf' 'qxzjv' 'x' --all"
  poppler="pdftotext -q '$file' '$out/poppler.txt'"
  times=() sizes=()
  for command in "$replace" "$search" "$poppler"; do
    read -r seconds kb < <(eval "measure $command")
    times+=("$(mean_time "$seconds" "$command")")
    sizes+=("$(megabytes "$kb")")
  done
  printf "$format" "$(basename "$file")" "$pages" "$matches" "${times[@]}" \
    "$(pages_per_second "$pages" "${times[0]}")" "${sizes[@]}"
done
