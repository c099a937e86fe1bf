#!/usr/bin/env bash
# Times the probe's page commands on the crafted pages of
# bench/gen-scale-pdf.py (made into build/bench at their default sizes),
# whose work outgrows their few kilobytes: one long string, deeply nested
# clips, a million path operators, images whose codecs claim far more than
# their data hold, and mesh shadings of each type across the page (these
# also rendered into CMYK in 1 KB bands, some 800 of them: `bands`). Each
# command once, with its wall time and largest resident set, beside `mutool
# draw` of the same page. A run past TIMEOUT seconds (default 120) is cut
# and shown as such; mutool's address space is capped at 4 GB (it takes
# over 12 GB on some of these pages).
# Usage: bench/compare-scale.sh [KIND ...]   (default: every kind)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/measure.sh"
limit=${TIMEOUT:-120}
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(long-string nested-clips many-paths image-flate image-jpeg image-ccitt image-jbig2 image-jpx
                                 mesh-free mesh-lattice mesh-coons mesh-tensor)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$top/build/bench"

# "seconds MB status" of one run of the command.
run() {
  local status=0
  timeout "$limit" /usr/bin/time -f "%e %M" -o "$out/time" "$@" >/dev/null 2>&1 || status=$?
  # time writes "Command exited with non-zero status N" first when it failed.
  read -r seconds kb < <(tail -n 1 "$out/time") || true
  printf "%s %d %s" "${seconds:-?}" $(( ${kb:-0} / 1024 )) "$([ $status -eq 124 ] && echo cut || echo $status)"
}

printf "%-13s %-8s %8s %7s %6s\n" kind command seconds MB status
for kind in "${kinds[@]}"; do
  file="$top/build/bench/scale-$kind.pdf"
  [ -f "$file" ] && [ "$file" -nt "$top/bench/gen-scale-pdf.py" ] || python3 "$top/bench/gen-scale-pdf.py" "$kind" "$file"
  commands=(parse render lines select objedit)
  [[ $kind != mesh-* ]] || commands+=(bands)
  for command in "${commands[@]}"; do
    case $command in
      render) args=(render "$file" 1 "$out/page.png") ;;
      bands) args=(render "$file" 1 "$out/page.tif" --device cmyk --format tiff --budget 1) ;;
      lines) args=(lines "$file" --page 1) ;;
      select) args=(select "$file" --page 1 --all) ;;
      objedit) args=(objedit "$file" "$out/edited.pdf" --page 1 select=all move=5,5) ;;
      *) args=(parse "$file") ;;
    esac
    read -r seconds mb status <<<"$(run "$probe" "${args[@]}")"
    printf "%-13s %-8s %8s %7s %6s\n" "$kind" "$command" "$seconds" "$mb" "$status"
  done
  if command -v mutool >/dev/null; then
    read -r seconds mb status <<<"$( (ulimit -v 4194304; run mutool draw -q -o "$out/mutool.png" -r 72 "$file" 1))"
    printf "%-13s %-8s %8s %7s %6s\n" "$kind" mutool "$seconds" "$mb" "$status"
  fi
done
