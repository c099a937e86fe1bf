#!/usr/bin/env bash
# Times rendering every page of each benchmark document, of the
# vector-heavy documents of the test corpus and of a long text document
# whose fonts have no programs (bench/gen-standard-fonts-pdf.py, made into
# build/bench), at 72 and 150 dpi into PNG files with Folvo's probe
# (`fvprobe render FILE OUT --dpi D`) against `mutool draw` and poppler's
# `pdftoppm` on the same pages at the same resolution in the same run: the
# best wall time of a few runs (the mean through hyperfine when it is
# installed), Folvo's time over mutool's, and the largest resident set size
# of each.
# Usage: bench/compare-render.sh [FILE.pdf ...]   (default: every benchmark
# document, the corpus's vector-heavy ones and the standard-fonts document)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/measure.sh"
given=$#
bench_files "$@"
# The text document set in the standard fonts, none of them embedded: made
# again when the generator changed.
standard_fonts_file() {
  local made="$top/build/bench/standard-fonts.pdf" generator="$top/bench/gen-standard-fonts-pdf.py"
  if [ ! -f "$made" ] || [ "$generator" -nt "$made" ]; then
    mkdir -p "$(dirname "$made")"
    python3 "$generator" "$made"
  fi
  files+=("$made")
}
if [ "$given" -eq 0 ]; then
  vector_files
  standard_fonts_file
fi
set -- "${files[@]}"
require_tools mutool pdftoppm
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

printf "%-18s %4s %9s %9s %10s %9s %9s %9s %10s\n" file dpi folvo_s mutool_s pdftoppm_s vs_mutool folvo_MB mutool_MB \
  pdftoppm_MB
for file in "$@"; do
  for dpi in 72 150; do
    # The probe fails when it leaves nodes out; its pictures are written all the same.
    read -r ftime frss < <(measure sh -c "'$probe' render '$file' '$out/f-%d.png' --dpi $dpi || true")
    read -r mtime mrss < <(measure mutool draw -q -r "$dpi" -F png -o "$out/m-%d.png" "$file")
    read -r ptime prss < <(measure pdftoppm -png -r "$dpi" "$file" "$out/p")
    ftime=$(mean_time "$ftime" "sh -c \"'$probe' render '$file' '$out/f-%d.png' --dpi $dpi || true\"")
    mtime=$(mean_time "$mtime" "mutool draw -q -r $dpi -F png -o '$out/m-%d.png' '$file'")
    ptime=$(mean_time "$ptime" "pdftoppm -png -r $dpi '$file' '$out/p'")
    printf "%-18s %4s %9s %9s %10s %9s %9s %9s %10s\n" "$(basename "$file")" "$dpi" "$ftime" "$mtime" "$ptime" \
      "$(awk "BEGIN{printf \"%.2f\", $ftime / ($mtime > 0 ? $mtime : 0.001)}")" \
      "$(megabytes "$frss")" "$(megabytes "$mrss")" "$(megabytes "$prss")"
    rm -f "$out"/*
  done
done
