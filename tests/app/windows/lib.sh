# shellcheck shell=bash
# What the program's window tests share: each area's script (shell.sh,
# view.sh, text.sh, notes.sh, pages.sh, objects.sh, export.sh) sources it
# and runs one case on an X display (ctest starts each under xvfb-run -a).
# A script's usage: AREA.sh CASE FOLVO XWINDOWS PDF [PROBE]
# Each case runs folvo with its own configuration and state folders.
# GTK and fontconfig keep allocations for the life of the process, so the
# leak check is off for the program here (the headless suites keep it).
set -euo pipefail
case_name=$1 folvo=$2 xwin=$3 pdf=$4 probe=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# GTK's settings stay in memory (no session bus under Xvfb to keep them).
export GSETTINGS_BACKEND=memory
config="$XDG_CONFIG_HOME/Tarvel/Folvo"
fail() { echo "FAIL: $*" >&2; exit 1; }
# Waits until the program has handled what was done to window TEXT (a
# title's part or an id) and the window has painted it; a window gone has
# nothing left to wait for. Usage: settled TEXT
settled() { "$xwin" settle "$1" 60 || fail "the window '$1' is still busy after a minute"; }
# Whether the output of COMMAND has a line PATTERN (grep's) matches. The
# output is taken whole first: grep -q at the end of a pipe stops reading at
# its first match, and the command writing into the pipe then dies of
# SIGPIPE, which fails the pipe under pipefail. -E reads PATTERN as an
# extended expression. Usage: output_has [-E] PATTERN COMMAND...
output_has() {
  local extended=() out
  if [ "$1" = -E ]; then extended=(-E); shift; fi
  out=$("${@:2}") || return 1
  grep -q "${extended[@]}" -- "$1" <<< "$out"
}
# Whether a shown window's "<id> <title>" matches PATTERN (-E: an extended
# expression). Usage: listed [-E] PATTERN
listed() { output_has "$@" "$xwin" list; }

# Runs folvo in the background with the arguments; its pid lands in $pid.
start() { "$folvo" "$@" & pid=$!; }
# Waits for folvo to end; its exit code lands in $rc.
finish() { rc=0; wait "$pid" || rc=$?; }
# Opens a copy of the PDF as NAME in the scratch folder (the current
# folder from then on) and confirms Export As on the format it opens on.
# STORED, when given, is the format stored as chosen last
# ("Export"/"Format"); without it none is stored.
# Usage: confirm_export_as NAME [STORED]
confirm_export_as() {
  [ -f "$pdf" ] || { echo "no $pdf: skipped"; exit 77; }
  mkdir -p "$config"
  rm -f "$config/Folvo.ini"
  if [ -n "${2:-}" ]; then printf '[Export]\nFormat=%s\n' "$2" > "$config/Folvo.ini"; fi
  cp "$pdf" "$work/$1"
  cd "$work"
  start "$work/$1"
  "$xwin" wait "$1 - Folvo" 60 >/dev/null || fail "no window"
  "$xwin" key "$1 - Folvo" ctrl+e || fail "keys not typed"
  "$xwin" wait "Export As" 30 >/dev/null || fail "no Export As dialog"
  "$xwin" key "Export As" Return || fail "Export As not confirmed"
}
# confirm_export_as with FORMAT stored (Plain Text, 0, unless given), then
# the save dialog's proposal confirmed. Usage: export_plain_text NAME [FORMAT]
export_plain_text() {
  confirm_export_as "$1" "${2:-0}"
  "$xwin" wait "Save Content As" 30 >/dev/null || fail "no save dialog"
  settled "Save Content As"
  "$xwin" key "Save Content As" Return || fail "save not confirmed"
}
# Fails with MESSAGE unless the window ($window) shows page PAGE at ZOOM
# (1.5 unless given) times its size from its top left corner, as the probe
# paints it. Usage: shows_page PAGE MESSAGE [ZOOM]
shows_page() {
  settled "${window%% *}"
  import -window "${window%% *}" "$work/shot-$1.png"
  "$probe" view "$pdf" "$work/page-$1.png" --page "$1" --zoom "${3:-1.5}" --size 300x200 >/dev/null || fail "probe view"
  python3 "$here/find_picture.py" "$work/shot-$1.png" "$work/page-$1.png" || fail "$2"
}

# Starts folvo in a main window of WIDTH x HEIGHT at the screen's corner,
# on a copy of the test's PDF named NAME ("doc.pdf" when not given) in the
# scratch folder, USER stored as the user's name when given; waits for its
# window: its title lands in $title, "<id> <title>" in $window.
# Usage: open_copy WIDTH HEIGHT [NAME [USER]]
open_copy() {
  local copy="$work/${3:-doc.pdf}"
  [ -f "$pdf" ] || { echo "no $pdf: skipped"; exit 77; }
  mkdir -p "$config"
  {
    if [ -n "${4:-}" ]; then printf '[GeneralInfo]\nUserName=%s\n' "$4"; fi
    printf '[Window Positions]\nMain=0 0 %s %s\n' "$1" "$2"
  } > "$config/Folvo.ini"
  cp "$pdf" "$copy"
  start "$copy"
  title="$(basename "$copy") - Folvo"
  window=$("$xwin" wait "$title" 60) || fail "no window titled '$title'"
}

# Check Spelling (F7) on $work/doc.pdf under en_US, the personal word list
# in the folder SPELL, what the program says going to $work/said: the
# Spelling window's "<id> <title>" lands in $spelling. Usage: start_spelling SPELL
start_spelling() {
  : > "$work/said"
  LANG=en_US.UTF-8 XDG_DATA_HOME="$1" "$folvo" "$work/doc.pdf" 2> "$work/said" &
  pid=$!
  "$xwin" wait "doc.pdf - Folvo" 60 >/dev/null || fail "no window"
  settled "doc.pdf - Folvo"
  "$xwin" key "doc.pdf - Folvo" F7 || fail "keys not typed"
  spelling=$("$xwin" wait "=Spelling" 30) || fail "no Spelling window"
}

# $work/pages.pdf: three pages of a line each, "Alpha one marker", "Beta
# two" and "Gamma three marker", and a main window of 1000 x 900 stored.
three_pages() {
  command -v qpdf >/dev/null || { echo "no qpdf: skipped"; exit 77; }
  mkdir -p "$config"
  printf '[Window Positions]\nMain=0 0 1000 900\n' > "$config/Folvo.ini"
  python3 "$here/text_page.py" "$work/p1.pdf" "Alpha one marker" || fail "no page made"
  python3 "$here/text_page.py" "$work/p2.pdf" "Beta two" || fail "no page made"
  python3 "$here/text_page.py" "$work/p3.pdf" "Gamma three marker" || fail "no page made"
  qpdf --empty --pages "$work/p1.pdf" "$work/p2.pdf" "$work/p3.pdf" -- "$work/pages.pdf" || fail "qpdf"
}

# Ctrl+S on doc.pdf (its backup shows the save ended), then the window
# closed and the program's end awaited: it exits with 0.
save_and_close() {
  "$xwin" key "doc.pdf - Folvo" ctrl+s || fail "keys not typed"
  for _ in $(seq 30); do [ -f "$work/Backup of doc.pdf" ] && break; sleep 1; done
  [ -f "$work/Backup of doc.pdf" ] || fail "not saved"
  settled "doc.pdf - Folvo"
  "$xwin" close "doc.pdf - Folvo" || fail "no window to close"
  finish
  [ "$rc" -eq 0 ] || fail "exit code $rc"
}
# The rectangles (re operators) in a file's content. Usage: rects PDF
rects() { qpdf --qdf --object-streams=disable "$1" - 2>/dev/null | grep -ac ' re$\| re ' || true; }

# Prints where PICTURE stands in a screenshot of the window ($window),
# taking shots for up to 20 seconds while the window is still painting;
# fails when it never shows. Usage: find_in_window PICTURE SHOT
find_in_window() {
  for _ in $(seq 20); do
    import -window "${window%% *}" "$2"
    python3 "$here/find_picture.py" "$2" "$1" 2>/dev/null && return 0
    sleep 1
  done
  return 1
}

# The window ($window) into the picture FILE. Usage: shot FILE
# The id and title of a window titled TITLE other than window ID, waited
# for TRIES times PAUSE seconds; fails when none shows. Usage:
# other_window TITLE ID TRIES PAUSE
other_window() {
  local found
  for _ in $(seq "$3"); do
    found=$("$xwin" list | grep " $1\$" | grep -v "^$2 " | sed -n 1p || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep "$4"
  done
  return 1
}

shot() { import -window "${window%% *}" "$1"; }
# How many pixels of two pictures of one size differ. Usage: differing A B
# Opens dialog DIALOG by KEY in window TITLE, takes its picture to PNG and
# cancels it: dialog_shot TITLE KEY DIALOG PNG.
dialog_shot() {
  "$xwin" key "$1" "$2" || fail "keys not typed"
  window=$("$xwin" wait "$3" 30) || fail "$1: no dialog $3"
  settled "${window%% *}"
  shot "$4"
  "$xwin" key "$3" Escape || fail "$3 not cancelled"
  "$xwin" none "$3" 30 || fail "$3 stays"
}

differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
# The region of PICTURE WxH+X+Y into OUT. Usage: crop PICTURE GEOMETRY OUT
crop() { convert "$1" -crop "$2" +repage "$3"; }
# The X key names that type TEXT (letters, digits, "/", ".", "-", "_", ":", " ").
# Usage: key_names TEXT
key_names() {
  local text=$1 names=() i c
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case "$c" in
      /) names+=(slash) ;; .) names+=(period) ;; -) names+=(minus) ;; _) names+=(shift+underscore) ;;
      :) names+=(shift+colon) ;; " ") names+=(space) ;;
      [A-Z]) names+=("shift+$c") ;; *) names+=("$c") ;;
    esac
  done
  echo "${names[@]}"
}
# Opens a copy of the PDF in the scratch folder at actual size with the
# user's name stored, then types KEYS; "$x $y" is where page 1's top left
# corner stands in the window ($window). Usage: open_page_one KEYS...
open_page_one() {
  command -v qpdf >/dev/null || { echo "no qpdf: skipped"; exit 77; }
  name=$(basename "$pdf")
  open_copy 1200 970 "$name" Tester
  "$xwin" key "$name - Folvo" ctrl+1 "$@" || fail "keys not typed"
  "$probe" view "$pdf" "$work/top.png" --page 1 --zoom 1 --size 300x200 >/dev/null || fail "probe view"
  corner=$(find_in_window "$work/top.png" "$work/shot.png") || fail "page 1 is not shown"
  read -r x y <<< "$corner"
}
# Opens page one in the Article mode (open_page_one), draws two beads one
# under the other and finishes the article (Escape) with TITLE typed into
# Article Properties (empty: the title offered kept). Usage: draw_article TITLE
draw_article() {
  python3 "$here/page_boxes.py" threads "$pdf" 0 "" || fail "the original is not as this test expects"
  open_page_one a
  "$xwin" drag "$name - Folvo" $((x + 50)) $((y + 100)) $((x + 500)) $((y + 300)) || fail "no drag"
  "$xwin" drag "$name - Folvo" $((x + 50)) $((y + 350)) $((x + 500)) $((y + 550)) || fail "no drag"
  "$xwin" key "$name - Folvo" Escape || fail "keys not typed"
  "$xwin" wait "Article Properties" 30 >/dev/null || fail "no Article Properties"
  local keys=(Return)
  # shellcheck disable=SC2207
  [ -z "$1" ] || keys=(ctrl+a $(key_names "$1") Return)
  "$xwin" key "Article Properties" "${keys[@]}" || fail "dialog keys not typed"
  "$xwin" none "Article Properties" 30 || fail "Article Properties stays"
}
# Saves the document in place (Ctrl+S), waits until CHECK passes on the
# file, closes the window and checks CHECK again. Usage: save_and_check CHECK...
save_and_check() {
  "$xwin" key "$name - Folvo" ctrl+s || fail "keys not typed"
  for _ in $(seq 30); do
    [ -f "$work/Backup of $name" ] && "$@" >/dev/null 2>&1 && break
    sleep 1
  done
  "$xwin" close "$name - Folvo" || fail "no window to close"
  finish
  [ "$rc" -eq 0 ] || fail "exit code $rc"
  "$@" || fail "the saved file: $*"
  qpdf --check "$work/$name" >/dev/null || fail "qpdf finds the saved file damaged"
}
# The words of page 1 of FILE, one a line. Hyphens inside words are left
# out: re-flowing a column may break a word at another place (and the
# editing engine still draws a soft hyphen that re-flow moved off a line's
# end). Usage: page_words FILE
page_words() { pdftotext -f 1 -l 1 "$1" - | sed 's/\([a-z]\)-\([a-z]\)/\1\2/g' | tr -s ' \n' '\n\n'; }
# The words of page 1 that FILE changed against the test's PDF, as diff
# marks them ("< old > new "). Usage: words_changed FILE
words_changed() { diff <(page_words "$pdf") <(page_words "$1") | grep '^[<>]' | tr '\n' ' ' || true; }
# The words of page 1 that FILE changed against the test's PDF, whatever
# their order (re-flow may carry words to other lines), as diff marks them
# and sorted ("< old < old > new "). Usage: word_bag_changed FILE
word_bag_changed() {
  diff <(page_words "$pdf" | sort) <(page_words "$1" | sort) | grep '^[<>]' | LC_ALL=C sort | tr '\n' ' ' || true
}
# Page 1's top left corner in the window ($window), "x y", found by the top
# of the page above its first paragraph (the heading; the text tool's
# frames and edits stand lower). Usage: heading_corner
heading_corner() {
  [ -f "$work/head.png" ] ||
    "$probe" view "$pdf" "$work/head.png" --page 1 --zoom 1 --size 300x90 >/dev/null || fail "probe view"
  find_in_window "$work/head.png" "$work/shot.png"
}
# Where WORD of page 1 stands in the window ($word_x $word_y), from the
# page's corner ($x $y). Usage: word_at WORD
word_at() {
  read -r word_x word_y <<< "$(pdftotext -bbox -f 1 -l 1 "$pdf" - |
    sed -n "s/.*xMin=\"\\([0-9.]*\\)\" yMin=\"\\([0-9.]*\\)\" xMax=\"[0-9.]*\" yMax=\"\\([0-9.]*\\)\">$1<.*/\\1 \\2 \\3/p" |
    head -1 | awk -v x="$x" -v y="$y" '{ printf "%d %d", x + $1 + 1, y + ($2 + $3) / 2 }')"
  [ -n "$word_y" ] || fail "no word '$1' on page 1"
}
# With page 1 shown at actual size (open_page_one), chooses the Text tool
# and sets word_x and word_y just inside the left edge of the first WORD of
# page 1 (where pdftotext places it). Usage: text_tool_at WORD
text_tool_at() {
  local bx by
  word_at "$1"
  read -r bx by _ <<< "$(locate_buttons "$work/shot.png" text)"
  "$xwin" click "$title" "$bx" "$by" || fail "no click on the Text tool"
  settled "$title"
}
# The Text tool's caret placed before WORD (text_tool_at). Usage: click_before WORD
click_before() {
  text_tool_at "$1"
  "$xwin" click "$title" "$word_x" "$word_y" || fail "no click into the text"
  settled "$title"
}
# Whether WORD stands on page 1 of PDF inside the box from (X0, Y0) to
# (X1, Y1) (points from the page's top left corner, as pdftotext measures).
# Usage: word_within PDF WORD X0 X1 Y0 Y1
word_within() {
  pdftotext -bbox -f 1 -l 1 "$1" - |
    sed -n 's/.*xMin="\([0-9.]*\)" yMin="\([0-9.]*\)" xMax="\([0-9.]*\)" yMax="\([0-9.]*\)">'"$2"'<.*/\1 \2 \3 \4/p' |
    awk -v x0="$3" -v x1="$4" -v y0="$5" -v y1="$6" \
      '$1 >= x0 && $3 <= x1 && $2 >= y0 && $4 <= y1 { found = 1 } END { exit !found }'
}
# Opens page 1 (open_page_one), selects WORD by a double click with the
# Text tool and takes a screenshot of the window with the format bar into
# $work/bar.png. Usage: select_word_with_bar WORD
select_word_with_bar() {
  open_page_one
  text_tool_at "$1"
  # The first click into text begins editing: the format bar and the ruler
  # appear and move the page down, so the word is found again before the
  # double click (else its second click may land on the line above).
  "$xwin" click "$title" "$word_x" "$word_y" || fail "no click into the text"
  settled "${window%% *}"
  corner=$(find_in_window "$work/top.png" "$work/shot.png") || fail "page 1 is not shown"
  read -r x y <<< "$corner"
  word_at "$1"
  "$xwin" dblclick "$title" $((word_x + 4)) "$word_y" || fail "no double click on the word"
  settled "${window%% *}"
  shot "$work/bar.png"
}
# The tool-bar artwork's SVG files.
art="$here/../../../app/wx/frame/tool_art"
# Where the buttons showing each NAME's artwork stand in SHOT: "x y score"
# a line each, in their order, their centres and how far the best place
# differs from librsvg's drawing of the SVG on the bar's colour (0 the same,
# 1 nothing alike). Usage: locate_buttons SHOT NAME...
locate_buttons() {
  local background shot=$1 name flats=() places
  shift
  background=$(convert "$shot" -format '%[pixel:p{2,40}]' info:)
  for name in "$@"; do
    rsvg-convert -w 16 -h 16 "$art/$name.svg" -o "$work/art-$name.png"
    convert "$work/art-$name.png" -background "$background" -flatten "$work/art-$name-flat.png"
    flats+=("$work/art-$name-flat.png")
  done
  crop "$shot" "${bars_geometry:-1200x130+0+0}" "$work/bars.png"
  places=$(python3 "$here/best_match.py" "$work/bars.png" "${flats[@]}") || return 1
  awk '{ print $1 + 8, $2 + 8, $3 }' <<< "$places"
}
# The look of the button at "x y" of SHOT (the 30 pixels square around it).
# Usage: button_look SHOT "X Y" OUT
button_look() { local x y; read -r x y <<< "$2"; crop "$1" "30x30+$((x - 15))+$((y - 15))" "$3"; }

# The page's top left corner in the window ($window) at actual size in the
# Select mode: "x y", read from a screenshot against the probe's picture of
# page PAGE (1 unless given). Usage: page_corner [PAGE]
page_corner() {
  "$xwin" key "${window#* }" ctrl+1 v || fail "keys not typed"
  "$probe" view "$pdf" "$work/top.png" --page "${1:-1}" --zoom 1 --size 300x200 >/dev/null || fail "probe view"
  find_in_window "$work/top.png" "$work/shot.png" || fail "the page is not shown at actual size"
}
# Saves the document of window TEXT (Control+S) and waits until FILE is
# written anew. Usage: save_and_wait TEXT FILE
save_and_wait() {
  local before
  before=$(stat -c %Y.%s "$2")
  "$xwin" key "$1" ctrl+s || fail "Control+S not typed"
  for _ in $(seq 60); do
    [ "$(stat -c %Y.%s "$2")" != "$before" ] && [ -f "$work/Backup of $(basename "$2")" ] && { settled "$1"; return 0; }
    sleep 0.5
  done
  fail "$2 was not saved"
}
# Closes window TEXT and waits for the program to end well.
# Usage: close_window TEXT
close_window() {
  "$xwin" close "$1" || fail "no window '$1' to close"
  finish
  [ "$rc" -eq 0 ] || fail "exit code $rc"
}
# Closes window TEXT, answering Don't Save when the program asks, and
# waits for the program to end well. Usage: leave_unsaved TEXT
leave_unsaved() {
  "$xwin" close "$1" || fail "no window '$1' to close"
  for _ in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || break
    if listed -E '^0x[0-9a-f]+ Folvo$'; then "$xwin" key "=Folvo" alt+n || true; fi
    sleep 0.2
  done
  finish
  [ "$rc" -eq 0 ] || fail "exit code $rc"
}
# Fails unless pdffonts lists FONT (behind a subset tag or not) among the
# fonts of FILE, every one embedded, and qpdf finds FILE sound. Usage:
# sound_with_font FILE FONT
sound_with_font() {
  pdffonts "$1" > "$work/fonts.txt" || fail "pdffonts cannot read the saved file"
  grep -qE "^([A-Z]{6}\+)?$2 " "$work/fonts.txt" || fail "the new font is not in the file: $(cat "$work/fonts.txt")"
  awk 'NR > 2 && $(NF - 4) != "yes" { bad = 1 } END { exit bad }' "$work/fonts.txt" ||
    fail "a font is not embedded: $(cat "$work/fonts.txt")"
  qpdf --check "$1" >/dev/null || fail "qpdf finds the saved file damaged"
}
# How many paths page 1 of FILE fills or strokes. Usage: painted FILE
painted() { mutool trace "$1" 1 | grep -cE '<(fill|stroke)_path' || true; }
# Fails unless page 1 of FILE strokes one path more than the PDF's (a line
# under or through a word), keeps its words and is sound for qpdf.
# Usage: one_line_more FILE
one_line_more() {
  local strokes before after changed
  strokes() { mutool trace "$1" 1 | grep -c '<stroke_path' || true; }
  before=$(strokes "$pdf") after=$(strokes "$1")
  qpdf --check "$1" >/dev/null || fail "qpdf finds the saved file damaged"
  changed=$(words_changed "$1")
  [ -z "$changed" ] || fail "the page's words changed: $changed"
  [ "$after" -eq $((before + 1)) ] || fail "page 1 strokes $after paths, the source $before"
}
# Fails with MESSAGE unless page 1 of FILE renders as the PDF's does.
# Usage: renders_as_source FILE MESSAGE
renders_as_source() {
  pdftoppm -r 72 -png "$pdf" "$work/source" && pdftoppm -r 72 -png "$1" "$work/rendered" || fail "pdftoppm"
  [ "$(differing "$work/source-1.png" "$work/rendered-1.png")" -eq 0 ] || fail "$2"
}

# The note of page 1 at actual size (open_page_one): opened by a double
# click, " ok" typed at the end of its text; its menu's Properties... given
# the title "Plan", the author "Bea" and blue from the colour dialog's
# palette. entries prints a file's note as note_entries.py reads it.
edit_note() {
  nm=70005126-4575-4e8b-ab5c-8be3e95d5d74
  entries() { python3 "$here/note_entries.py" "$1" "$nm"; }
  [ "$(entries "$pdf")" = "links are not working|1 1 0|Sticky Note||/Comment" ] ||
    fail "the original is not as this test expects"
  open_page_one
  icon_x=$((x + 95)) icon_y=$((y + 519))
  "$xwin" dblclick "$name - Folvo" "$icon_x" "$icon_y" || fail "no double click"
  # Its window's text: the window's top left corner at (612, 277.3).
  "$xwin" click "$name - Folvo" $((x + 700)) $((y + 575)) || fail "no click"
  "$xwin" key "$name - Folvo" End space o k || fail "keys not typed"
  # The menu: Close Note, Delete, Properties...
  "$xwin" rclick "$name - Folvo" "$icon_x" "$icon_y" || fail "no right click"
  settled "$name - Folvo"
  "$xwin" key "$name - Folvo" Down Down Down Return || fail "menu keys not typed"
  "$xwin" wait "Note Properties" 30 >/dev/null || fail "no Note Properties"
  "$xwin" key "Note Properties" ctrl+a shift+p l a n Tab shift+b e a || fail "dialog keys not typed"
  # The colour button, then blue in the palette and Select.
  "$xwin" click "Note Properties" 105 67 || fail "no click on the colour button"
  "$xwin" wait "Choose Fill Colour" 30 >/dev/null || fail "no colour dialog"
  "$xwin" click "Choose Fill Colour" 327 212 || fail "no click on the palette"
  "$xwin" click "Choose Fill Colour" 600 275 || fail "no click on Select"
  "$xwin" none "Choose Fill Colour" 30 || fail "the colour dialog stays"
  "$xwin" click "Note Properties" 269 217 || fail "no click on OK"
  "$xwin" none "Note Properties" 30 || fail "Note Properties stays"
}

# The texts dialogs showed (the program, run with FOLVO_TEST set and its
# standard error in $work/said, writes them as each dialog shows:
# app/wx/frame/shown_texts.h), those of dialog TITLE without the title.
# Usage: shown_texts TITLE
shown_texts() { grep -F "[$1] " "$work/said" | sed "s/^\[$1\] //" || true; }
