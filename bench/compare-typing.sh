#!/usr/bin/env bash
# Types 200 characters one keystroke at a time into a paragraph of each
# benchmark document (`fvprobe edit`, each keystroke re-flowing the story
# and recorded for undo), then saves: milliseconds per keystroke, median
# and worst (the aim: under 16 ms, so that typing keeps up with a 60 Hz
# screen), and the save's milliseconds.
# Usage: bench/compare-typing.sh [PAGE [CARET]]
#   (default: page 2, the caret 40 characters into the page's first story);
# FOLVO_PROBE names another fvprobe than the release build's (the documents
# then in FOLVO_BENCH_DIR, by default the shared folder beside the checkout).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${FOLVO_PROBE:-}" ]; then
  probe=$FOLVO_PROBE
  bench_files() { files=("${FOLVO_BENCH_DIR:-$top/../shared/bench}"/*.pdf); }
else
  source "$top/bench/measure.sh"
fi
bench_files
page=${1:-2}
caret=${2:-1:40}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
text=$(printf 'typing one key at a time %.0s' $(seq 8) | cut -c1-200)

printf "%-18s %5s %11s %10s %9s %8s\n" file page keystrokes median_ms worst_ms save_ms
for file in "${files[@]}"; do
  if ! "$probe" edit "$file" "$out/out.pdf" --page "$page" --timings "caret=$caret" "type=$text" >"$out/report" 2>/dev/null
  then
    printf "%-18s %5s %11s\n" "$(basename "$file")" "$page" failed
    continue
  fi
  read -r n median worst save < <(awk -F'[ =]' '/^keystrokes=/{print $2, $4, $6, $8}' "$out/report")
  printf "%-18s %5s %11s %10s %9s %8s\n" "$(basename "$file")" "$page" "$n" "$median" "$worst" "$save"
done
