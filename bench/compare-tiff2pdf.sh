#!/usr/bin/env bash
# Times the TIFF import (`fvprobe tiff2pdf IN.tif OUT.pdf`) against
# libtiff's `tiff2pdf -o OUT.pdf IN.tif` on the same pictures in the same
# run: the best wall time of a few runs (the mean through hyperfine when it
# is installed), the largest resident set size of each and the size of
# each PDF. The pictures are made once into build/bench with ImageMagick's
# `convert`: RGB, 8 bits a sample, LZW with the horizontal predictor, a
# smooth gradient (which compresses well) and a fractal plasma (which
# compresses little), or the TIFF files given. The aim: at or under
# libtiff's time.
# Usage: bench/compare-tiff2pdf.sh [FILE.tif ...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/measure.sh"
require_tools tiff2pdf
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  require_tools convert
  made="$top/build/bench"
  mkdir -p "$made"
  [ -f "$made/gradient-rgb-lzw.tif" ] ||
    convert -size 6000x4000 gradient:red-blue -depth 8 -type TrueColor -compress lzw "$made/gradient-rgb-lzw.tif"
  [ -f "$made/plasma-rgb-lzw.tif" ] ||
    convert -size 3000x2000 plasma:fractal -depth 8 -type TrueColor -compress lzw "$made/plasma-rgb-lzw.tif"
  files=("$made/gradient-rgb-lzw.tif" "$made/plasma-rgb-lzw.tif")
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

format="%-22s %10s %9s %11s %9s %11s %9s %11s\n"
printf "$format" file tiff_MB folvo_s libtiff_s folvo_MB libtiff_MB pdf_MB libtiff_pdf_MB
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  folvo="'$probe' tiff2pdf '$file' '$out/folvo.pdf'"
  libtiff="tiff2pdf -o '$out/libtiff.pdf' '$file'"
  read -r ftime frss < <(eval "measure $folvo")
  read -r ltime lrss < <(eval "measure $libtiff")
  ftime=$(mean_time "$ftime" "$folvo")
  ltime=$(mean_time "$ltime" "$libtiff")
  printf "$format" "$(basename "$file")" "$(megabytes $(($(stat -c %s "$file") / 1024)))" "$ftime" "$ltime" \
    "$(megabytes "$frss")" "$(megabytes "$lrss")" "$(megabytes $(($(stat -c %s "$out/folvo.pdf") / 1024)))" \
    "$(megabytes $(($(stat -c %s "$out/libtiff.pdf") / 1024)))"
done
