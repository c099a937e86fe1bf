#!/usr/bin/env bash
# Times where the user waits in the window, each beside its peer in the
# same run (the best of RUNS runs, default 5):
#  - the program's start to its first page painted in the window
#    (`folvo FILE`, the release build, on the X display, or on one started
#    by xvfb-run when there is none; bench/window/window_start.cpp), its
#    wall and CPU time, beside `mutool draw` of that first page at 96 dpi
#    (its start counted too);
#  - the document's own share and a page flip in the page view
#    (folvo_view_bench: FirstPageLinks, the document opened and page 1
#    painted into a 1280 x 1024 window with its links gathered, and
#    PageDownStep), beside `mutool draw` of the same window;
#  - a probe command's fixed cost, wall and CPU, beside a program that does
#    nothing (/bin/true): `fvprobe info` on a one-page file beside `mutool
#    info`, its text exported beside `mutool draw -F txt`, and `fvprobe
#    render` of it beside `mutool draw`, its text in Helvetica (a built-in
#    substitute) and in Arial Bold (not embedded: an installed font
#    fontconfig matches);
#  - a page of 32,768 annotations (bench/gen-many-annots-pdf.py: links and
#    check boxes) rendered at 72 dpi by `fvprobe render` beside `mutool draw`;
#  - a keystroke's time to the screen with the Text tool in the window
#    (bench/window/window_keystroke.cpp: a key typed as the keyboard does,
#    until the caret's line changes on the screen; page 1 at actual size,
#    the caret before a word of its body), median and worst of 24 keys,
#    beside the layout's own time per keystroke at that word (`fvprobe edit
#    --timings`, median).
# Usage: bench/compare-window.sh [FILE.pdf ...]   (default: source2e.pdf and
# hyperref.pdf of the benchmark documents)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/measure.sh"
release="$top/build/release"
starter="$release/bench/folvo_window_start" folvo="$release/app/folvo" viewbench="$release/bench/folvo_view_bench"
keystroke="$release/bench/folvo_window_keystroke" xwin="$release/tools/xwindows/folvo-xwindows"
[ -x "$starter" ] && [ -x "$folvo" ] && [ -x "$viewbench" ] && [ -x "$keystroke" ] && [ -x "$xwin" ] ||
  "$top/scripts/build.sh" release >/dev/null
if [ $# -eq 0 ]; then
  bench_files
  set -- $(printf '%s\n' "${files[@]}" | grep -E '/(source2e|hyperref)\.pdf$')
fi
require_tools mutool
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$@"; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" GSETTINGS_BACKEND=memory
mkdir -p "$XDG_CONFIG_HOME/Tarvel/Folvo"
printf '[Window Positions]\nMain=0 0 1280 1024\n' > "$XDG_CONFIG_HOME/Tarvel/Folvo/Folvo.ini"

best_of() { sort -n | head -1; }
seconds_to_ms() { awk "BEGIN{printf \"%.0f\", $1 * 1000}"; }
# Best wall time of `runs` runs of a command in milliseconds, to a tenth.
best_ms() {
  local start end
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(((end - start) / 100000))
  done | best_of | awk '{printf "%.1f", $1 / 10}'
}

# The best CPU time (user and system) of `runs` runs of a command in milliseconds.
best_cpu_ms() {
  local report
  report=$(mktemp)
  for _ in $(seq "$runs"); do
    /usr/bin/time -o "$report" -f "%U %S" "$@" >/dev/null 2>&1 || true
    tail -1 "$report" | awk '{printf "%.0f\n", ($1 + $2) * 1000}'
  done | best_of
  rm -f "$report"
}

echo "The program's start to its first page painted (ms, best of $runs; wall, then CPU)"
printf "%-16s %6s %12s %10s %7s %10s\n" file pages folvo_window folvo_cpu mutool mutool_cpu
for file in "$@"; do
  cp "$file" "$work/$(basename "$file")"
  shown=$(for _ in $(seq "$runs"); do "$starter" "$folvo" "$work/$(basename "$file")" "$(basename "$file") - Folvo" 60; done)
  read -r mtime _ < <(measure mutool draw -q -r 96 -o "$work/m.png" "$file" 1)
  printf "%-16s %6s %12s %10s %7s %10s\n" "$(basename "$file")" "$("$probe" info "$file" | awk '/^pages:/{print $2}')" \
    "$(awk '{print $1}' <<<"$shown" | best_of)" "$(awk '{print $2}' <<<"$shown" | best_of)" "$(seconds_to_ms "$mtime")" \
    "$(best_cpu_ms mutool draw -q -r 96 -o "$work/m.png" "$file" 1)"
done

echo
echo "The page view: first page with its links, a page flip, mutool's first window (ms)"
filter=$(printf '%s|' "$@" | sed 's|[^|]*/||g; s/|$//')
FOLVO_BENCH_DIR=$(dirname "$1") "$viewbench" --benchmark_filter="(FirstPageLinks|PageDownStep|MutoolDrawFirstWindow)/($filter)" \
  --benchmark_min_time=0.5 2>/dev/null | awk '/^(First|Page|Mutool)/{printf "%-40s %8s %s\n", $1, $2, $3}'

echo
echo "A probe command on a one-page file (ms, best of $((runs * 4)), taking turns; wall, then CPU)"
python3 "$top/bench/gen-many-annots-pdf.py" "$work/one.pdf" 0
python3 "$top/bench/gen-many-annots-pdf.py" "$work/installed.pdf" 0 "TrueType/Arial,Bold"
# A program that does nothing (/bin/true) shows the start every process pays.
python3 "$top/bench/best_of.py" $((runs * 4)) \
  true /bin/true -- \
  f.info "$probe" info "$work/one.pdf" -- m.info mutool info "$work/one.pdf" -- \
  f.text "$probe" export "$work/one.pdf" "$work/f.txt" --overwrite -- \
  m.text mutool draw -q -F txt -o "$work/m.txt" "$work/one.pdf" 1 -- \
  f.draw "$probe" render "$work/one.pdf" "$work/f.png" --dpi 72 -- \
  m.draw mutool draw -q -r 72 -o "$work/m.png" "$work/one.pdf" 1 -- \
  f.installed "$probe" render "$work/installed.pdf" "$work/f.png" --dpi 72 -- \
  m.installed mutool draw -q -r 72 -o "$work/m.png" "$work/installed.pdf" 1 >"$work/probe.txt"
awk '{wall[$1] = $2; cpu[$1] = $3}
  END {
    printf "%-18s %9s %9s %9s %9s\n", "command", "folvo", "folvo_cpu", "mutool", "mutool_cpu"
    printf "%-18s %9s %9s\n", "nothing (true)", wall["true"], cpu["true"]
    split("info text draw installed", rows, " ")
    split("info|text|render, draw|render, installed", names, "|")
    for (i = 1; i <= 4; i++)
      printf "%-18s %9s %9s %9s %9s\n", names[i], wall["f." rows[i]], cpu["f." rows[i]], wall["m." rows[i]], cpu["m." rows[i]]
  }' "$work/probe.txt"

echo
echo "A page of 32,768 annotations rendered at 72 dpi (s, best of $runs; MB)"
python3 "$top/bench/gen-many-annots-pdf.py" "$work/annots.pdf"
read -r ftime frss < <(measure sh -c "'$probe' render '$work/annots.pdf' '$work/f.png' --dpi 72 || true")
read -r mtime mrss < <(measure mutool draw -q -r 72 -o "$work/m.png" "$work/annots.pdf" 1)
printf "%9s %9s %9s %9s %9s\n" folvo_s mutool_s vs_mutool folvo_MB mutool_MB
printf "%9s %9s %9s %9s %9s\n" "$ftime" "$mtime" "$(awk "BEGIN{printf \"%.2f\", $ftime / ($mtime > 0 ? $mtime : 0.001)}")" \
  "$(megabytes "$frss")" "$(megabytes "$mrss")"

echo
echo "A keystroke to the screen with the Text tool, page 1 at actual size (ms, 24 keys), beside the layout's own time"
require_tools pdftotext pdfinfo import convert identify
find_picture="$top/tests/app/windows/find_picture.py"
# Where page 1's top left corner stands in the window: "x y".
page_corner() {
  for _ in $(seq 30); do
    import -window "${window%% *}" "$work/shot.png"
    python3 "$find_picture" "$work/shot.png" "$work/top.png" 2>/dev/null && return 0
    sleep 1
  done
  return 1
}
printf "%-16s %9s %10s %9s %10s\n" file word screen_ms worst_ms layout_ms
for file in "$@"; do
  name=$(basename "$file")
  cp "$file" "$work/$name"
  # The first word of five letters or more below the page's top inch.
  read -r word wx0 wy0 wy1 < <(pdftotext -bbox -f 1 -l 1 "$file" - |
    sed -n 's/.*xMin="\([0-9.]*\)" yMin="\([0-9.]*\)" xMax="[0-9.]*" yMax="\([0-9.]*\)">\([A-Za-z]\{5,\}\)<.*/\4 \1 \2 \3/p' |
    awk '$3 > 72' | head -1)
  [ -n "${word:-}" ] || { printf "%-16s %9s\n" "$name" "no word"; continue; }
  "$folvo" "$work/$name" >/dev/null 2>&1 &
  folvo_pid=$!
  window=$("$xwin" wait "$name - Folvo" 60) || { kill "$folvo_pid"; printf "%-16s %9s\n" "$name" "no window"; continue; }
  "$probe" view "$file" "$work/top.png" --page 1 --zoom 1 --size 300x200 >/dev/null
  "$xwin" key "$name - Folvo" ctrl+1 t >/dev/null
  # The first click begins editing, and the text bars it brings move the
  # page down: the word is clicked again where it stands then.
  for _ in 1 2; do
    read -r cx cy < <(page_corner) || break
    cx=$(awk -v c="$cx" -v w="$wx0" 'BEGIN { printf "%d", c + w + 1 }')
    cy=$(awk -v c="$cy" -v a="$wy0" -v b="$wy1" 'BEGIN { printf "%d", c + (a + b) / 2 }')
    "$xwin" click "$name - Folvo" "$cx" "$cy" >/dev/null
    sleep 2
  done
  read -r median worst unchanged < <("$keystroke" "$name - Folvo" $((cx - 4)) $((cy - 14)) 420 28 \
    a b c d e f g h i j k l m n o p q r s t u v w x) || median=failed
  kill "$folvo_pid" 2>/dev/null || true
  wait "$folvo_pid" 2>/dev/null || true
  height=$(pdfinfo -f 1 -l 1 "$file" | awk '/^Page +1 size:/ { print $6 }')
  at=$(awk -v x="$wx0" -v a="$wy0" -v b="$wy1" -v h="$height" 'BEGIN { printf "%.1f,%.1f", x + 1, h - (a + b) / 2 }')
  layout=$("$probe" edit "$file" "$work/edited.pdf" --page 1 --timings "caret-at=$at" type=abcdefghijklmnopqrstuvwx \
    2>/dev/null | sed -n 's/^keystrokes=[0-9]* median-ms=\([0-9.]*\).*/\1/p')
  printf "%-16s %9s %10s %9s %10s\n" "$name" "$word" "$median" "${worst:-}" "${layout:-failed}"
  [ "${unchanged:-0}" = 0 ] || echo "  ($unchanged keys showed nothing within 5 s)"
done
