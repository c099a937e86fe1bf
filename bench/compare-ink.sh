#!/usr/bin/env bash
# Compares the ink of every page of each benchmark document, rendered at
# 150 dpi in grey by Folvo's probe (`fvprobe render FILE OUT --dpi 150
# --device grey --format raw`) and by poppler's pdftoppm, as the rendering
# tests compare the corpus's text pages: each one's ink within a pixel of
# the other's. Pages that are rotated, carry annotations or draw more than
# text (images, patterns, shadings, calibrated colours) are left out.
# Prints each differing page with what differs and, per document, the pages
# compared, agreeing and left out and the pages that differ.
# Usage: bench/compare-ink.sh [FILE.pdf ...]   (default: every benchmark document)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/measure.sh"
compare="$top/build/release/bench/folvo_compare_ink"
[ -x "$compare" ] || "$top/scripts/build.sh" release >/dev/null
bench_files "$@"
set -- "${files[@]}"
command -v pdftoppm >/dev/null || { echo "pdftoppm is not installed" >&2; exit 1; }
options=$("$compare" --poppler-options)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
jobs=${JOBS:-4}

for file in "$@"; do
  pages=$(pdfinfo "$file" | awk '/^Pages:/ { print $2 }')
  # The probe fails when it leaves nodes out; its pictures are written all the same.
  "$probe" render "$file" "$out/f-%d.raw" --dpi 150 --device grey --format raw >/dev/null 2>&1 || true
  # pdftoppm in a few ranges of pages side by side.
  step=$(((pages + jobs - 1) / jobs))
  for ((first = 1; first <= pages; first += step)); do
    # shellcheck disable=SC2086
    pdftoppm $options -f "$first" -l $((first + step - 1)) "$file" "$out/p" &
  done
  wait
  "$compare" "$file" "$out"
  rm -f "$out"/*
done
