#!/usr/bin/env bash
# Checks that a change to the export's speed left its output alone: two
# probes (say one built before the change, one after) export the same
# documents, and every file they write must be the same byte for byte.
# The benchmark documents are exported as plain text, HTML 4 with a style
# sheet and layout text; with --corpus, every file of the test corpus
# under 3 MB as plain text too (a file both probes refuse counts as
# agreeing). Prints each differing export and a count; exits 1 when any
# differ.
# Usage: bench/compare-export-output.sh OLD_FVPROBE NEW_FVPROBE [--corpus] [FILE.pdf ...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 2 ] || { echo "usage: $0 OLD_FVPROBE NEW_FVPROBE [--corpus] [FILE.pdf ...]" >&2; exit 2; }
old=$1 new=$2
shift 2
corpus=0
if [ "${1:-}" = --corpus ]; then corpus=1; shift; fi
source "$top/bench/measure.sh"
bench_files "$@"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
differing=0 compared=0

# Usage: compare_export LABEL FILE [export options...]
compare_export() {
  local label=$1 file=$2
  shift 2
  rm -rf "$out/old" "$out/new"
  "$old" export "$file" "$out/old" "$@" >/dev/null 2>&1 || true
  "$new" export "$file" "$out/new" "$@" >/dev/null 2>&1 || true
  compared=$((compared + 1))
  if ! diff -rq "$out/old" "$out/new" >/dev/null 2>&1; then
    [ -e "$out/old" ] || [ -e "$out/new" ] || return 0
    echo "differs: $label $(basename "$file")"
    differing=$((differing + 1))
  fi
}

for file in "${files[@]}"; do
  compare_export text "$file"
  compare_export html4css "$file" --type html4css
  compare_export layout "$file" --layout
done
if [ "$corpus" = 1 ]; then
  dir=${FOLVO_CORPUS:-}
  up=$top
  while [ -z "$dir" ] && [ "$up" != / ]; do
    up=$(dirname "$up")
    [ -d "$up/shared/corpus" ] && dir=$up/shared/corpus
  done
  [ -n "$dir" ] || { echo "no corpus found (set FOLVO_CORPUS)" >&2; exit 1; }
  while IFS= read -r file; do
    compare_export text "$file"
  done < <(find "$dir" -name '*.pdf' -size -3M | sort)
fi
echo "exports compared: $compared, differing: $differing"
[ "$differing" = 0 ]
