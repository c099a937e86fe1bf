#!/usr/bin/env bash
# Re-flows every paragraph of every page of a long text document
# (`fvprobe reflow`, each paragraph justified again in its galley) at width
# scale 1.0 and 0.8: paragraphs per second of the justification itself, the
# slowest paragraph, how many stopped at the search's time limit (the aim:
# none, and every paragraph under 10 ms) and the largest resident set size.
# Usage: bench/compare-reflow.sh [FILE.pdf [PAGES]]
#   (default: fancyhdr.pdf of the benchmark documents, all its pages);
# FOLVO_PROBE names another fvprobe than the release build's.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${FOLVO_PROBE:-}" ]; then
  source "$top/bench/measure.sh"
else
  probe=$FOLVO_PROBE
fi
if [ $# -gt 0 ]; then
  file=$1
else
  bench_files
  file=$(dirname "${files[0]}")/fancyhdr.pdf
fi
pages=${2:-$("$probe" info "$file" | awk '/^pages:/{print $2}')}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

printf "%-16s %5s %6s %10s %12s %11s %12s %8s\n" file pages scale paragraphs paragraphs/s longest_ms time_limited peak_MB
for scale in 1.0 0.8; do
  paragraphs=0 seconds=0 longest=0 limited=0 rss=0
  for page in $(seq "$pages"); do
    /usr/bin/time -o "$out/time" -f "%M" "$probe" reflow "$file" "$out/out.pdf" --page "$page" --width-scale "$scale" \
      >"$out/report" 2>/dev/null || continue
    read -r p s l k < <(awk -F'[ =]' '/^reflowed:/{print $3, $5, $7, $9}' "$out/report")
    paragraphs=$((paragraphs + p)) limited=$((limited + k))
    seconds=$(awk "BEGIN{print $seconds + $s}")
    longest=$(awk "BEGIN{print ($l > $longest) ? $l : $longest}")
    kb=$(tail -1 "$out/time")
    [ "$kb" -gt "$rss" ] && rss=$kb
  done
  printf "%-16s %5s %6s %10s %12s %11s %12s %8s\n" "$(basename "$file")" "$pages" "$scale" "$paragraphs" \
    "$(awk "BEGIN{printf \"%.0f\", ($seconds > 0 ? $paragraphs / $seconds : 0)}")" \
    "$(awk "BEGIN{printf \"%.2f\", $longest * 1000}")" "$limited" "$(awk "BEGIN{printf \"%.1f\", $rss / 1024}")"
done
