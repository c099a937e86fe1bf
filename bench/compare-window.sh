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
release=${FOLVO_BUILD:-$top/build/release}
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
require_tools pdftotext pdfinfo import convert identify compare rsvg-convert
find_picture="$top/tests/app/windows/find_picture.py"
# Where a picture stands in the window ($window): "x y", waiting for it.
in_window() {
  for _ in $(seq 30); do
    import -window "${window%% *}" "$work/shot.png"
    python3 "$find_picture" "$work/shot.png" "$1" 2>/dev/null && return 0
    sleep 1
  done
  return 1
}
# The Text tool's button on the tool bar, found by its artwork: "x y".
text_button() {
  local background
  import -window "${window%% *}" "$work/shot.png"
  background=$(convert "$work/shot.png" -format '%[pixel:p{2,40}]' info:)
  rsvg-convert -w 16 -h 16 "$top/app/wx/frame/tool_art/text.svg" -o "$work/text-art.png"
  convert "$work/text-art.png" -background "$background" -flatten "$work/text-art-flat.png"
  convert "$work/shot.png" -crop 1200x130+0+0 +repage "$work/bars.png"
  # compare ends its line without a newline, and with status 1 when the
  # pictures differ at all.
  { compare -metric RMSE -subimage-search "$work/bars.png" "$work/text-art-flat.png" null: 2>&1 || true; echo; } |
    sed -n 's/.*@ \([0-9]*\),\([0-9]*\).*/\1 \2/p' | { read -r x y; echo "$((x + 8)) $((y + 8))"; }
}
# The caret's place: just inside the left edge of the word cut out as
# $work/word.png (from 4 points into it), at its line's middle.
word_place() {
  read -r fx fy < <(in_window "$work/word.png") || return 1
  echo "$((fx - 3)) $((fy + crop_h / 2))"
}
printf "%-16s %9s %10s %9s %10s\n" file word screen_ms worst_ms layout_ms
for file in "$@"; do
  name=$(basename "$file")
  cp "$file" "$work/$name"
  # The first word of five letters or more below the page's top inch.
  read -r word wx0 wy0 wx1 wy1 < <(pdftotext -bbox -f 1 -l 1 "$file" - |
    sed -n 's/.*xMin="\([0-9.]*\)" yMin="\([0-9.]*\)" xMax="\([0-9.]*\)" yMax="\([0-9.]*\)">\([A-Za-z]\{5,\}\)<.*/\5 \1 \2 \3 \4/p' |
    awk '$3 > 72' | head -1)
  [ -n "${word:-}" ] || { printf "%-16s %9s\n" "$name" "no word"; continue; }
  # The middle of the word as the view paints page 1 at actual size: the
  # word is found by it in the window, where the text bars that editing
  # brings have moved the page down (and its top out of sight).
  read -r page_left page_top < <("$probe" view "$file" "$work/page.png" --page 1 --zoom 1 --size 1200x1400 |
    sed -n 's/.*page=\[\([0-9-]*\) \([0-9-]*\) .*/\1 \2/p')
  read -r crop_x crop_y crop_w crop_h < <(awk -v l="$page_left" -v t="$page_top" -v x0="$wx0" -v y0="$wy0" -v x1="$wx1" -v y1="$wy1" \
    'BEGIN { w = x1 - x0 - 8; if (w > 48) w = 48; printf "%d %d %d %d\n", l + x0 + 4, t + y0 + 3, w, y1 - y0 - 6 }')
  convert "$work/page.png" -crop "${crop_w}x${crop_h}+${crop_x}+${crop_y}" +repage "$work/word.png"
  "$folvo" "$work/$name" >/dev/null 2>&1 &
  folvo_pid=$!
  window=$("$xwin" wait "$name - Folvo" 60) || { kill "$folvo_pid"; printf "%-16s %9s\n" "$name" "no window"; continue; }
  "$xwin" key "$name - Folvo" ctrl+1 >/dev/null
  # Page 1 shown at actual size before the tool bar is looked at.
  "$probe" view "$file" "$work/top.png" --page 1 --zoom 1 --size 300x200 >/dev/null
  in_window "$work/top.png" >/dev/null || { kill "$folvo_pid"; printf "%-16s %9s\n" "$name" "not shown"; continue; }
  read -r bx by < <(text_button)
  "$xwin" click "$name - Folvo" "$bx" "$by" >/dev/null
  # The first click begins editing, and the text bars it brings move the
  # page down: the word is clicked again where it stands once it moved.
  read -r cx cy < <(word_place) || cx=
  [ -n "$cx" ] || { kill "$folvo_pid"; printf "%-16s %9s\n" "$name" "no word shown"; continue; }
  "$xwin" click "$name - Folvo" "$cx" "$cy" >/dev/null
  first="$cx $cy"
  for _ in $(seq 30); do
    sleep 1
    read -r cx cy < <(word_place) || break
    [ "$cx $cy" = "$first" ] || break
  done
  "$xwin" click "$name - Folvo" "$cx" "$cy" >/dev/null
  sleep 2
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
