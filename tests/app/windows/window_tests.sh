#!/usr/bin/env bash
# The program's window tests, run on an X display (ctest starts each under
# xvfb-run -a). Usage: window_tests.sh CASE FOLVO XWINDOWS PDF [PROBE]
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
  sleep 1
  "$xwin" key "Save Content As" Return || fail "save not confirmed"
}
# Fails with MESSAGE unless the window ($window) shows page PAGE at ZOOM
# (1.5 unless given) times its size from its top left corner, as the probe
# paints it. Usage: shows_page PAGE MESSAGE [ZOOM]
shows_page() {
  sleep 2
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
  sleep 1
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
  sleep 2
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
    found=$("$xwin" list | grep " $1\$" | grep -v "^$2 " | head -1 || true)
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
  sleep 1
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
  read -r bx by _ <<< "$(locate_button "$work/shot.png" text)"
  "$xwin" click "$title" "$bx" "$by" || fail "no click on the Text tool"
  sleep 1
}
# The Text tool's caret placed before WORD (text_tool_at). Usage: click_before WORD
click_before() {
  text_tool_at "$1"
  "$xwin" click "$title" "$word_x" "$word_y" || fail "no click into the text"
  sleep 2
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
  sleep 2
  corner=$(find_in_window "$work/top.png" "$work/shot.png") || fail "page 1 is not shown"
  read -r x y <<< "$corner"
  word_at "$1"
  "$xwin" dblclick "$title" $((word_x + 4)) "$word_y" || fail "no double click on the word"
  sleep 2
  shot "$work/bar.png"
}
# The tool-bar artwork's SVG files.
art="$here/../../../app/wx/frame/tool_art"
# Where the button showing NAME's artwork stands in SHOT: "x y score", its
# centre and how far the best place differs from librsvg's drawing of the
# SVG on the bar's colour (0 the same, 1 nothing alike). Usage: locate_button SHOT NAME
locate_button() {
  local background
  background=$(convert "$1" -format '%[pixel:p{2,40}]' info:)
  rsvg-convert -w 16 -h 16 "$art/$2.svg" -o "$work/art-$2.png"
  convert "$work/art-$2.png" -background "$background" -flatten "$work/art-$2-flat.png"
  crop "$1" "${bars_geometry:-1200x130+0+0}" "$work/bars.png"
  python3 "$here/best_match.py" "$work/bars.png" "$work/art-$2-flat.png" |
    { read -r x y score; echo "$((x + 8)) $((y + 8)) $score"; }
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
    [ "$(stat -c %Y.%s "$2")" != "$before" ] && [ -f "$work/Backup of $(basename "$2")" ] && { sleep 1; return 0; }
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
  sleep 1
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

case "$case_name" in
  type-text)
    # The Text tool on a real two-column page: a click before the word
    # "Proin" (click_before), "Quite " typed and the document saved in
    # place: pdftotext reads the page's words as before with "Quite" alone
    # added before "Proin" (and, with xclip, "Sed" pasted from another
    # program after it), qpdf finds the file sound, and the pages the edit
    # did not touch render as before.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    open_page_one
    click_before Proin
    "$xwin" key "$title" shift+Q u i t e space || fail "keys not typed"
    phrase="Quite Proin" expected="> Quite "
    # The word typed, selected by Shift and copied, is another program's
    # clipboard text; text that program puts there pastes in after it.
    if command -v xclip >/dev/null; then
      "$xwin" key "$title" shift+Left shift+Left shift+Left shift+Left shift+Left shift+Left ctrl+c ||
        fail "keys not typed"
      sleep 1
      copied=$(xclip -o -selection clipboard) || fail "nothing on the clipboard"
      [ "$copied" = "Quite " ] || fail "the clipboard holds '$copied'"
      printf 'Sed ' | xclip -i -selection clipboard
      "$xwin" key "$title" Right ctrl+v || fail "keys not typed"
      phrase="Quite Sed Proin" expected="> Quite > Sed "
    fi
    "$xwin" key "$title" ctrl+s || fail "keys not typed"
    for _ in $(seq 30); do
      pdftotext -f 1 -l 1 "$work/$name" - 2>/dev/null | grep -q "$phrase" && break
      sleep 1
    done
    "$xwin" close "$title" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    pdftotext -f 1 -l 1 "$work/$name" - | grep -q "$phrase" || fail "'$phrase' is not in the saved page"
    added=$(words_changed "$work/$name")
    [ "$added" = "$expected" ] || fail "the page's words changed otherwise: $added"
    qpdf --check "$work/$name" >/dev/null || fail "qpdf finds the saved file damaged"
    for page in 2 3; do
      "$probe" view "$pdf" "$work/before-$page.png" --page "$page" --zoom 1 --size 600x845 >/dev/null || fail "probe view"
      "$probe" view "$work/$name" "$work/after-$page.png" --page "$page" --zoom 1 --size 600x845 >/dev/null ||
        fail "probe view of the saved file"
      [ "$(differing "$work/before-$page.png" "$work/after-$page.png")" -eq 0 ] || fail "page $page changed"
    done
    ;;
  context-underline)
    # The context menu over a word selected with the Text tool on a real
    # two-column page ends with the text items, Underline second to last:
    # chosen, the word is underlined. Saved in place: page 1 strokes one
    # path more than the source (the line under the word), pdftotext reads
    # the same words and qpdf finds the file sound.
    command -v pdftotext >/dev/null && command -v mutool >/dev/null || { echo "no poppler or mutool: skipped"; exit 77; }
    open_page_one
    text_tool_at Proin
    "$xwin" dblclick "$title" $((word_x + 4)) "$word_y" || fail "no double click on the word"
    sleep 2
    "$xwin" rclick "$title" $((word_x + 4)) "$word_y" || fail "no right click"
    sleep 1
    "$xwin" key "$title" Up Up Return || fail "menu keys not typed"
    sleep 2
    save_and_wait "$title" "$work/$name"
    close_window "$title"
    one_line_more "$work/$name"
    ;;
  format-text)
    # The format bar on a real two-column page: "Proin" selected by a
    # double click with the Text tool, 18 typed into the bar's size box and
    # "DejaVu Sans Bold" (an installed font the paper does not use) into
    # its font box, the document saved in place: pdffonts lists every font
    # embedded (the new one among them), qpdf finds the file sound and
    # pdftotext still reads the word. On a fresh copy the same two changes
    # undone (Control+Z twice) and saved: page 1 renders as the source.
    command -v pdftotext >/dev/null && command -v pdffonts >/dev/null || { echo "no poppler: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    fc-list : fullname | grep -x ':fullname=DejaVu Sans Bold' >/dev/null || { echo "no DejaVu Sans Bold: skipped"; exit 77; }
    format_word() {
      select_word_with_bar Proin
      read -r ax ay _ <<< "$(bars_geometry=1200x200+0+0 locate_button "$work/bar.png" align-left)"
      [ -n "$ax" ] || fail "no format bar"
      # The size box stands just left of the alignment buttons, the font
      # box left of it.
      "$xwin" click "$title" $((ax - 90)) "$ay" || fail "no click into the size box"
      "$xwin" key "$title" ctrl+a 1 8 Return || fail "keys not typed"
      sleep 2
      "$xwin" click "$title" $((ax - 250)) "$ay" || fail "no click into the font box"
      "$xwin" key "$title" ctrl+a $(key_names "DejaVu Sans Bold") Return || fail "keys not typed"
      sleep 3
    }
    format_word
    save_and_wait "$title" "$work/$name"
    close_window "$title"
    sound_with_font "$work/$name" "DejaVu Sans Bold"
    pdftotext -f 1 -l 1 "$work/$name" - | grep -q 'Proin' || fail "the word is gone"
    rm -f "$work/Backup of $name"
    format_word
    "$xwin" key "$title" ctrl+z ctrl+z || fail "keys not typed"
    sleep 1
    save_and_wait "$title" "$work/$name"
    close_window "$title"
    qpdf --check "$work/$name" >/dev/null || fail "qpdf finds the file saved after Undo damaged"
    renders_as_source "$work/$name" "page 1 after Undo does not render as the source"
    ;;
  ruler-indent)
    # The ruler on a real two-column page: a click into the paragraph of
    # "Fusce" (to "feugiat", the column's foot line, whose sentence goes on
    # from "Curabitur a" and whose text goes on at the next page) with
    # the Text tool shows the ruler over the page (the screenshot shows its
    # scale and markers above the column); its
    # left-indent marker dragged half an inch (36 pixels at actual size) to
    # the right and the document saved in place: pdftotext -bbox reads that
    # paragraph's lines after its first starting half an inch further in,
    # its first line where it was, its words and every word of the page
    # kept, the lines of the other paragraphs where they stood, and qpdf
    # finds the file sound.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    open_page_one
    click_before Fusce
    # The format bar and the ruler moved the page down: its corner again
    # (the top of the page holds no text of the story edited).
    corner=$(find_in_window "$work/top.png" "$work/ruler.png") || fail "page 1 is not shown"
    read -r x y <<< "$corner"
    [ -z "${FOLVO_KEEP_SHOTS:-}" ] || cp "$work/ruler.png" "$FOLVO_KEEP_SHOTS/"
    marker=$(python3 "$here/ruler_marker.py" "$work/ruler.png" "$x" "$y" 310.6) || fail "no ruler drawn over the column"
    read -r mx my <<< "$marker"
    "$xwin" drag "$title" "$mx" "$my" $((mx + 36)) "$my" || fail "no drag"
    sleep 2
    [ -z "${FOLVO_KEEP_SHOTS:-}" ] || shot "$FOLVO_KEEP_SHOTS/dragged.png"
    save_and_wait "$title" "$work/$name"
    close_window "$title"
    [ -z "${FOLVO_KEEP_SHOTS:-}" ] || cp "$work/$name" "$FOLVO_KEEP_SHOTS/"
    qpdf --check "$work/$name" >/dev/null || fail "qpdf finds the saved file damaged"
    python3 "$here/paragraph_lines.py" "$pdf" "$work/$name" Fusce feugiat 36 || fail "the paragraph did not re-flow as dragged"
    ;;
  ruler-line)
    # The ruler over a line of its own limits on a real two-column page:
    # the caret placed before "Proin" with the Text tool, the ruler's
    # left-indent marker found over the column, the line's width fixed
    # from the context menu (Fix Line Widths, fourth from its foot), that
    # marker dragged half an inch (36 pixels at actual size) to the right
    # and the document saved in place: pdftotext -bbox reads "Proin" half
    # an inch further right and the line under it still starting at the
    # column's left (the paragraph's indent unchanged), the page's words
    # kept in their order, and qpdf finds the file sound.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    proin_left() {
      pdftotext -bbox -f 1 -l 1 "$1" - | sed -n 's/.*xMin="\([0-9.]*\)".*>Proin<.*/\1/p' | head -1
    }
    # The left of the right column's line under "Proin".
    next_line_left() {
      pdftotext -bbox -f 1 -l 1 "$1" - |
        sed -n 's/.*xMin="\([0-9.]*\)" yMin="\([0-9.]*\)".*>\(.*\)<.*/\1 \2 \3/p' |
        awk '$3 == "Proin" && !y { y = $2 } { x[NR] = $1; t[NR] = $2 }
             END { for (i in x) if (x[i] > 300 && t[i] > y + 3 && t[i] < y + 20 && (!m || x[i] < m)) m = x[i]; print m }'
    }
    open_page_one
    click_before Proin
    corner=$(find_in_window "$work/top.png" "$work/ruler.png") || fail "page 1 is not shown"
    read -r x y <<< "$corner"
    marker=$(python3 "$here/ruler_marker.py" "$work/ruler.png" "$x" "$y" 310.6) || fail "no ruler drawn over the column"
    read -r mx my <<< "$marker"
    word_at Proin
    "$xwin" rclick "$title" $((word_x + 4)) "$word_y" || fail "no right click"
    sleep 1
    "$xwin" key "$title" Up Up Up Up Return || fail "menu keys not typed"
    sleep 2
    "$xwin" drag "$title" "$mx" "$my" $((mx + 36)) "$my" || fail "no drag"
    sleep 2
    [ -z "${FOLVO_KEEP_SHOTS:-}" ] || shot "$FOLVO_KEEP_SHOTS/line-dragged.png"
    save_and_wait "$title" "$work/$name"
    close_window "$title"
    qpdf --check "$work/$name" >/dev/null || fail "qpdf finds the saved file damaged"
    before=$(proin_left "$pdf") after=$(proin_left "$work/$name")
    [ -n "$after" ] || fail "'Proin' is not in the saved page"
    awk -v b="$before" -v a="$after" 'BEGIN { exit !(a - b > 35 && a - b < 37) }' ||
      fail "'Proin' moved from $before to $after, not half an inch"
    below=$(next_line_left "$work/$name")
    awk -v b="$before" -v n="$below" 'BEGIN { exit !(n != "" && n - b < 1 && b - n < 1) }' ||
      fail "the line under 'Proin' starts at $below, not at the column's left $before"
    changed=$(words_changed "$work/$name")
    [ -z "$changed" ] || fail "the page's words changed: $changed"
    ;;
  format-spacing)
    # A field of the format bar on a real two-column page: "Proin" selected
    # by a double click with the Text tool, 50 (thousandths of an em)
    # typed into the letter spacing field beside its picture and Enter, the
    # document saved in place: pdftotext -bbox reads "Proin" wider by its
    # four letter gaps of half a point (10-point text), every word of the
    # page kept, and qpdf finds the file sound.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    proin_width() {
      pdftotext -bbox -f 1 -l 1 "$1" - | sed -n 's/.*xMin="\([0-9.]*\)" yMin="[0-9.]*" xMax="\([0-9.]*\)".*>Proin<.*/\1 \2/p' |
        head -1 | awk '{ print $2 - $1 }'
    }
    before=$(proin_width "$pdf")
    select_word_with_bar Proin
    read -r lx ly score <<< "$(bars_geometry=1200x200+0+0 locate_button "$work/bar.png" letter-spacing)"
    awk -v s="$score" 'BEGIN { exit !(s < 0.2) }' || fail "no letter spacing field on the format bar ($score)"
    "$xwin" click "$title" $((lx + 30)) "$ly" || fail "no click into the letter spacing field"
    "$xwin" key "$title" ctrl+a 5 0 Return || fail "keys not typed"
    sleep 2
    [ -z "${FOLVO_KEEP_SHOTS:-}" ] || shot "$FOLVO_KEEP_SHOTS/spaced.png"
    save_and_wait "$title" "$work/$name"
    close_window "$title"
    qpdf --check "$work/$name" >/dev/null || fail "qpdf finds the saved file damaged"
    after=$(proin_width "$work/$name")
    awk -v b="$before" -v a="$after" 'BEGIN { exit !(a - b > 1.7 && a - b < 2.3) }' ||
      fail "'Proin' is $after points wide, was $before"
    changed=$(words_changed "$work/$name")
    [ -z "$changed" ] || fail "the page's words changed: $changed"
    ;;
  strike-word)
    # Strikethrough Options (Control+Alt+S) over "Proin", selected by a
    # double click with the Text tool: Enable ticked (Alt+E) and OK, the
    # document saved in place: page 1 strokes one path more than the
    # source (the line through the word), pdftotext reads the same words
    # and qpdf finds the file sound.
    command -v pdftotext >/dev/null && command -v mutool >/dev/null || { echo "no poppler or mutool: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    select_word_with_bar Proin
    "$xwin" key "$title" ctrl+alt+s || fail "keys not typed"
    "$xwin" wait "Strikethrough Options" 30 >/dev/null || fail "no Strikethrough Options dialog"
    "$xwin" key "Strikethrough Options" alt+e || fail "Enable not ticked"
    sleep 1
    "$xwin" key "Strikethrough Options" Return || fail "OK not pressed"
    "$xwin" none "Strikethrough Options" 30 || fail "the dialog stays"
    sleep 1
    save_and_wait "$title" "$work/$name"
    close_window "$title"
    one_line_more "$work/$name"
    ;;
  replace-format)
    # Replace (Control+H) "nonsense" by "rubbish" with a replace format:
    # "DejaVu Sans Bold" (an installed font the paper does not use) and 14
    # points typed into Replace Format (For&mat...), then Replace All (its
    # question answered OK) and the document saved in place: pdffonts lists the new font embedded,
    # mutool trace shows text in it at 14 points,
    # pdftotext reads every "nonsense" of page 1 as "rubbish" and nothing
    # else changed, and qpdf finds the file sound.
    command -v pdftotext >/dev/null && command -v pdffonts >/dev/null || { echo "no poppler: skipped"; exit 77; }
    fc-list : fullname | grep -x ':fullname=DejaVu Sans Bold' >/dev/null || { echo "no DejaVu Sans Bold: skipped"; exit 77; }
    name=$(basename "$pdf")
    open_copy 1200 970 "$name" Tester
    "$xwin" key "$title" ctrl+h || fail "keys not typed"
    replace_window=$("$xwin" wait "Replace" 30) || fail "no Replace window"
    # shellcheck disable=SC2046
    "$xwin" key "Replace" $(key_names nonsense) || fail "keys not typed"
    # Replace again: the find text is there, so the replacement box has the keys.
    "$xwin" key "$title" ctrl+h || fail "keys not typed"
    sleep 1
    # shellcheck disable=SC2046
    "$xwin" key "Replace" $(key_names rubbish) alt+m || fail "keys not typed"
    "$xwin" wait "Replace Format" 30 >/dev/null || fail "no Replace Format dialog"
    # shellcheck disable=SC2046
    "$xwin" key "Replace Format" ctrl+a $(key_names "DejaVu Sans Bold") Tab Tab ctrl+a 1 4 Return ||
      fail "format keys not typed"
    "$xwin" none "Replace Format" 30 || fail "Replace Format stays"
    "$xwin" key "${replace_window%% *}" alt+a || fail "Replace All not pressed"
    # Replace All asks first (Return: OK), then tells the count.
    for message in question count; do
      told=$(other_window Replace "${replace_window%% *}" 60 1) || fail "Replace All showed no $message"
      "$xwin" key "${told%% *}" Return || fail "message keys not typed"
      sleep 1
    done
    "$xwin" key "${replace_window%% *}" Escape || fail "Escape not typed"
    save_and_wait "$title" "$work/$name"
    close_window "$title"
    sound_with_font "$work/$name" "DejaVu Sans Bold"
    if command -v mutool >/dev/null; then
      mutool trace "$work/$name" 1 > "$work/trace.xml" || fail "mutool cannot read the saved file"
      grep -q '<span font="[^"]*DejaVu[^"]*"[^>]*trm="14 0 0 14"' "$work/trace.xml" ||
        fail "no text of page 1 in DejaVu Sans Bold at 14 points"
    fi
    old=$(page_words "$pdf" | grep -cx nonsense || true)
    [ "$old" -gt 0 ] || fail "no 'nonsense' on page 1 of the source"
    expected=$(for _ in $(seq "$old"); do printf '< nonsense '; done; for _ in $(seq "$old"); do printf '> rubbish '; done)
    changed=$(words_changed "$work/$name")
    [ "$(tr ' ' '\n' <<< "$changed" | sort | tr -d '\n')" = "$(tr ' ' '\n' <<< "$expected" | sort | tr -d '\n')" ] ||
      fail "page 1's words changed otherwise: $changed"
    ;;
  click-type-*)
    # A click before a word of page 1 with the Text tool and a new word
    # typed there (on the Word-made file the old word then deleted, so that
    # its one-line paragraph keeps its width), saved in place: pdftotext
    # reads page 1 with just that change, and qpdf finds the file sound.
    # (Each file's word uses letters its subset font holds.)
    command -v pdftotext >/dev/null || { echo "no poppler: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    case $case_name in
      click-type-paper) before=Kjift new=Kraft deletes=0 expected="> Kraft " ;;
      click-type-word) before=simple new=tame deletes=7 expected="< simple > tame " ;;
      *) fail "no words for $case_name" ;;
    esac
    open_page_one
    click_before "$before"
    keys=()
    for ((i = 0; i < deletes; i++)); do keys+=(Delete); done
    # shellcheck disable=SC2046
    "$xwin" key "$title" $(key_names "$new ") "${keys[@]}" || fail "keys not typed"
    edited() {
      local changed
      changed=$(words_changed "$work/$name")
      [ "$changed" = "$expected" ] || { echo "page 1's words changed: $changed" >&2; return 1; }
    }
    save_and_check edited
    ;;
  redo-text)
    # A word typed at a click with the Text tool, each of its characters
    # undone (Control+Z: the page shows as after the click, the caret where
    # it stood) and redone
    # (Control+Shift+Z, since in the Text tool Control+Y is a text command:
    # the word shows again), then saved in place: pdftotext reads page 1
    # with the word typed, and qpdf finds the file sound. (A save reopens
    # the document, which starts a new history.)
    command -v pdftotext >/dev/null || { echo "no poppler: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    open_page_one
    click_before Kjift
    # The click brought the text bars, which moved the page down, and the
    # frame's outline: the word's place again from the paragraph's first
    # lines, inside the outline and above the caret. Undo keeps the caret
    # and the bars.
    crop "$work/top.png" 200x25+95+90 "$work/lines.png"
    corner=$(find_in_window "$work/lines.png" "$work/shot.png") || fail "page 1 is not shown"
    read -r x y <<< "$corner"
    x=$((x - 95)) y=$((y - 90))
    word_at Kjift
    area=300x40+$((word_x - 100))+$((word_y - 20))
    look() { shot "$work/shot.png"; crop "$work/shot.png" "$area" "$work/$1.png"; }
    look before
    # shellcheck disable=SC2046
    "$xwin" key "$title" $(key_names "Kraft ") || fail "keys not typed"
    "$xwin" key "$title" 'ctrl+z*6' || fail "Control+Z not typed"
    # A busy machine takes a while over six steps and their repaints.
    for _ in $(seq 30); do
      sleep 1
      look undone
      [ "$(differing "$work/before.png" "$work/undone.png")" -eq 0 ] && break
    done
    [ "$(differing "$work/before.png" "$work/undone.png")" -eq 0 ] || fail "Undo did not give the page back"
    "$xwin" key "$title" 'ctrl+shift+z*6' || fail "Control+Shift+Z not typed"
    for _ in $(seq 30); do
      sleep 1
      look redone
      [ "$(differing "$work/before.png" "$work/redone.png")" -gt 0 ] && break
    done
    [ "$(differing "$work/before.png" "$work/redone.png")" -gt 0 ] || fail "Redo did not bring the word back"
    redone() {
      local changed
      changed=$(words_changed "$work/$name")
      [ "$changed" = "> Kraft " ] || { echo "page 1's words changed: $changed" >&2; return 1; }
    }
    save_and_check redone
    ;;
  symbols-paper)
    # "€" and "Ω", which the paper's subset font lacks, typed with the Text
    # tool before "Kjift" (the keys put on the keyboard's map first), and
    # "€" again composed (Compose, "=", "e"): each comes from an installed
    # font that has it. Saved, pdftotext reads "€Ω€ Kjift", nothing else
    # changed, and qpdf finds the file sound.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    "$xwin" keys EuroSign Greek_OMEGA Multi_key || fail "the keys are not on the keyboard"
    open_page_one
    click_before Kjift
    "$xwin" key "$title" EuroSign Greek_OMEGA Multi_key equal e space || fail "keys not typed"
    symbols() {
      local changed
      changed=$(words_changed "$work/$name")
      [ "$changed" = "> €Ω€ " ] || { echo "page 1's words changed: $changed" >&2; return 1; }
    }
    save_and_check symbols
    ;;
  find-type-*)
    # Find (Ctrl+F) a word of page 1, Enter in the find field, Escape to
    # close the Find window, and a new word typed: the word found was the
    # Text tool's selection, so the new word takes its place. Saved in
    # place, pdftotext reads page 1 with that one word changed, and qpdf
    # finds the file sound. (Each file's words use letters its subset font
    # holds.)
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    case $case_name in
      find-type-paper) old=nonsense new=sense ;;
      find-type-word) old=simple new=tame ;;
      *) fail "no words for $case_name" ;;
    esac
    name=$(basename "$pdf")
    open_copy 1200 970 "$name" Tester
    "$xwin" key "$title" ctrl+f || fail "keys not typed"
    "$xwin" wait "Find" 30 >/dev/null || fail "no Find window"
    # shellcheck disable=SC2046
    "$xwin" key "Find" $(key_names "$old") Return || fail "keys not typed"
    sleep 2
    "$xwin" key "Find" Escape || fail "Escape not typed"
    "$xwin" none "Find" 30 || fail "the Find window stays"
    sleep 1
    # shellcheck disable=SC2046
    "$xwin" key "$title" $(key_names "$new") || fail "keys not typed"
    replaced() {
      local changed
      changed=$(words_changed "$work/$name")
      [ "$changed" = "< $old > $new " ] || { echo "page 1's words changed: $changed" >&2; return 1; }
    }
    save_and_check replaced
    ;;
  text-box)
    # A drag with the Text tool in the empty top margin of a real page makes
    # a text box with the caret in it; the words typed there are the saved
    # page's, inside the band, and qpdf finds the file sound.
    command -v pdftotext >/dev/null || { echo "no poppler: skipped"; exit 77; }
    open_page_one t
    "$xwin" drag "$name - Folvo" $((x + 100)) $((y + 50)) $((x + 400)) $((y + 115)) || fail "no drag"
    # The new box's font is found and embedded first (slow on a busy machine).
    sleep 4
    "$xwin" key "$name - Folvo" shift+B o x e d space w o r d s || fail "keys not typed"
    save_and_check word_within "$work/$name" Boxed 99 401 49 116
    word_within "$work/$name" words 99 401 49 116 || fail "'words' is not in the box"
    ;;
  link-blocks | connect-undo)
    # The Connect Text Blocks tool on a two-column page whose columns come
    # as one story: picked and parted by Select None, then the right column
    # linked after the left one; words typed at the end of the left
    # column's full last line open the right column (parted, the left
    # column would grow down the page instead). connect-undo: the link
    # undone (Ctrl+Z), the left column is picked again, drawn on the page
    # as before the link, so that a click on the right column links it
    # once more.
    command -v pdftotext >/dev/null || { echo "no poppler: skipped"; exit 77; }
    open_page_one shift+T
    left_x=$((x + 150)) left_y=$((y + 842 - 400)) right_x=$((x + 420))
    "$xwin" click "$name - Folvo" "$left_x" "$left_y" || fail "no click on the left column"
    "$xwin" key "$name - Folvo" alt+e n || fail "menu keys not typed"
    sleep 1
    "$xwin" click "$name - Folvo" "$left_x" "$left_y" || fail "no click on the left column"
    # The columns' part of the window into PNG (the bars change with the
    # undo). Usage: page_shot PNG
    page_shot() {
      sleep 1
      shot "$work/shot.png"
      crop "$work/shot.png" "595x400+$x+$((y + 200))" "$1"
    }
    [ "$case_name" = link-blocks ] || page_shot "$work/left.png"
    "$xwin" click "$name - Folvo" "$right_x" "$left_y" || fail "no click on the right column"
    if [ "$case_name" = connect-undo ]; then
      page_shot "$work/linked.png"
      "$xwin" key "$name - Folvo" ctrl+z || fail "keys not typed"
      page_shot "$work/undone.png"
      [ "$(differing "$work/linked.png" "$work/undone.png")" -gt 0 ] || fail "the link is not undone on the page"
      [ "$(differing "$work/left.png" "$work/undone.png")" -eq 0 ] || fail "the left column is not picked again"
      "$xwin" click "$name - Folvo" "$right_x" "$left_y" || fail "no click on the right column"
    fi
    "$xwin" key "$name - Folvo" t || fail "keys not typed"
    sleep 1
    # Editing begins at the picked column: the text bars that come with it
    # move the page down the window.
    corner=$(find_in_window "$work/top.png" "$work/shot.png") || fail "page 1 is not shown"
    read -r x y <<< "$corner"
    "$xwin" click "$name - Folvo" $((x + 290)) $((y + 842 - 172)) || fail "no click into the last line"
    sleep 1
    # shellcheck disable=SC2046
    "$xwin" key "$name - Folvo" End $(key_names " mollitia dolorem tempora ultimo carpe noctem") ||
      fail "keys not typed"
    save_and_check word_within "$work/$name" noctem 305 545 240 290
    word_within "$work/$name" mollitia 305 545 240 290 || fail "the first word typed is not in the right column"
    ;;
  block-caret)
    # A block picked with the Connect Text Blocks tool is where the Text
    # tool's caret starts: the right column picked, the Text tool chosen by
    # its key and a word typed, the word opens the right column.
    command -v pdftotext >/dev/null || { echo "no poppler: skipped"; exit 77; }
    open_page_one shift+T
    "$xwin" click "$name - Folvo" $((x + 420)) $((y + 842 - 400)) || fail "no click on the right column"
    "$xwin" key "$name - Folvo" t || fail "keys not typed"
    sleep 1
    # shellcheck disable=SC2046
    "$xwin" key "$name - Folvo" $(key_names "Quite ") || fail "keys not typed"
    save_and_check word_within "$work/$name" Quite 305 345 240 262
    ;;
  start-and-close)
    # A preference stored in an older form is read and written back in the
    # program's own form when the window closes.
    mkdir -p "$config"
    printf 'TARVEL PREFS\r\nOWNER:FOLVO\r\nVERSION:100\r\n\r\n[PREFS]\r\nAuto Save Interval = 5;\r\nSubset Fonts =0;\r\n[-- END --]\r\n' \
      > "$config/Folvo.cfg"
    name=$(basename "$pdf")
    start "$pdf"
    window=$("$xwin" wait "$name - Folvo" 60) || fail "no window titled '$name - Folvo'"
    import -window "${window%% *}" "$work/shot.png"
    [ -s "$work/shot.png" ] || fail "no screenshot"
    place=$("$xwin" place "$name - Folvo")
    "$xwin" close "$name - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    grep -q 'Auto Save Interval =5;' "$config/Folvo.cfg" || fail "Folvo.cfg: $(cat "$config/Folvo.cfg")"
    grep -q 'Subset Fonts =0;' "$config/Folvo.cfg" || fail "Folvo.cfg lost Subset Fonts"
    grep -q "^Main=$place$" "$config/Folvo.ini" || fail "main window at $place stored as: $(cat "$config/Folvo.ini")"
    ;;
  view)
    # The page view after moving to page 3 at 1.5 times its size shows what
    # the probe paints of that page at that zoom (its top left corner: the
    # page is larger than the window, so no margin moves it).
    [ -f "$pdf" ] || { echo "no $pdf: skipped"; exit 77; }
    name=$(basename "$pdf")
    start "$pdf"
    window=$("$xwin" wait "$name - Folvo" 60) || fail "no window titled '$name - Folvo'"
    "$xwin" key "$name - Folvo" ctrl+1 ctrl+equal ctrl+Next ctrl+Next || fail "keys not typed"
    shows_page 3 "page 3 at zoom 1.5 is not shown"
    "$xwin" close "$name - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ;;
  cut-file)
    # A copy cut short before its last cross-reference table (as an
    # interrupted download leaves it, the trailer and startxref gone) opens:
    # at 1.5 times its size page 3 shows as the probe paints the whole
    # file's. A page turned and saved in place writes a complete file: qpdf
    # checks it, counts the whole file's pages and finds page 1's text.
    [ -f "$pdf" ] || { echo "no $pdf: skipped"; exit 77; }
    name="cut-$(basename "$pdf")"
    table=$(grep -abo '^xref' "$pdf" | tail -1 | cut -d: -f1)
    [ -n "$table" ] || fail "no table in $pdf"
    head -c "$table" "$pdf" > "$work/$name"
    mkdir -p "$config"
    printf '[GeneralInfo]\nUserName=Tester\n' > "$config/Folvo.ini"
    cd "$work"
    start "$work/$name"
    window=$("$xwin" wait "$name - Folvo" 60) || fail "the cut file does not open"
    "$xwin" key "$name - Folvo" ctrl+1 ctrl+equal ctrl+Next ctrl+Next || fail "keys not typed"
    shows_page 3 "page 3 of the cut file is not shown"
    "$xwin" key "$name - Folvo" ctrl+r || fail "keys not typed"
    "$xwin" wait "Rotate Pages" 30 >/dev/null || fail "no Rotate Pages dialog"
    "$xwin" key "Rotate Pages" Return || fail "dialog keys not typed"
    "$xwin" wait "*$name - Folvo" 30 >/dev/null || fail "the title does not mark the change"
    "$xwin" key "*$name - Folvo" ctrl+s || fail "keys not typed"
    for _ in $(seq 30); do "$xwin" list | grep -q " $name - Folvo\$" && break; sleep 1; done
    "$xwin" list | grep -q " $name - Folvo\$" || fail "not saved: the title still marks the change"
    "$xwin" close "$name - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    qpdf --check "$work/$name" >/dev/null 2>&1 || [ $? -eq 3 ] || fail "the saved file fails qpdf --check"
    [ "$(qpdf --show-npages "$work/$name")" = "$(qpdf --show-npages "$pdf")" ] || fail "pages lost in the save"
    [ "$(pdftotext -f 1 -l 1 "$work/$name" -)" = "$(pdftotext -f 1 -l 1 "$pdf" -)" ] || fail "page 1's text differs"
    ;;
  follow-link)
    # A click on a go-to link shows the page it leads to at its zoom (page 3
    # at 1.5 times its size, its top left corner at the window's); Back
    # returns to page 1, scrolled back to its top.
    name=$(basename "$pdf")
    start "$pdf"
    window=$("$xwin" wait "$name - Folvo" 60) || fail "no window titled '$name - Folvo'"
    sleep 1
    "$xwin" click "$name - Folvo" 400 300 || fail "no click"
    shows_page 3 "the link did not show page 3"
    "$xwin" key "$name - Folvo" alt+Left || fail "keys not typed"
    shows_page 1 "Back did not show page 1"
    "$xwin" close "$name - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ;;
  arrow-pages)
    # The Right and Left keys turn to the next and the previous page when
    # the tool in use (the Hand) does not take them: Right twice from page
    # 1 shows page 3, Left then page 2.
    name=$(basename "$pdf")
    start "$pdf"
    window=$("$xwin" wait "$name - Folvo" 60) || fail "no window titled '$name - Folvo'"
    "$xwin" key "$name - Folvo" ctrl+1 ctrl+equal Right Right || fail "keys not typed"
    shows_page 3 "Right twice does not show page 3"
    "$xwin" key "$name - Folvo" Left || fail "keys not typed"
    shows_page 2 "Left does not show page 2"
    "$xwin" close "$name - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ;;
  start-page)
    # /page=3 opens the document at page 3: a page back and forward again
    # (at 1.5 times the size, each move showing the top left corner) lands
    # there; from page 1 it would land on page 2.
    name=$(basename "$pdf")
    start "$pdf" /page=3
    window=$("$xwin" wait "$name - Folvo" 60) || fail "no window titled '$name - Folvo'"
    "$xwin" key "$name - Folvo" ctrl+1 ctrl+equal ctrl+Prior ctrl+Next || fail "keys not typed"
    shows_page 3 "not opened at page 3"
    "$xwin" close "$name - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ;;
  rotate-page)
    # Rotate Pages (Ctrl+R) on the page shown, with the range and turn the
    # dialog offers (this page, clockwise 90 degrees), shows the page
    # turned: at 1.5 times its size the window shows what the probe paints
    # of the page turned by 90 degrees.
    [ -f "$pdf" ] || { echo "no $pdf: skipped"; exit 77; }
    name=$(basename "$pdf")
    cp "$pdf" "$work/$name"
    start "$work/$name"
    window=$("$xwin" wait "$name - Folvo" 60) || fail "no window titled '$name - Folvo'"
    "$xwin" key "$name - Folvo" ctrl+1 ctrl+equal ctrl+r || fail "keys not typed"
    "$xwin" wait "Rotate Pages" 30 >/dev/null || fail "no Rotate Pages dialog"
    "$xwin" key "Rotate Pages" Return || fail "dialog keys not typed"
    sleep 2
    import -window "${window%% *}" "$work/shot.png"
    "$probe" view "$pdf" "$work/turned.png" --page 1 --zoom 1.5 --rotate 90 --size 300x200 >/dev/null ||
      fail "probe view"
    python3 "$here/find_picture.py" "$work/shot.png" "$work/turned.png" || fail "the turned page is not shown"
    kill "$pid" 2>/dev/null || true
    finish
    ;;
  print-protected)
    # Print on a document whose security settings forbid printing says so
    # in a message box and prints nothing.
    command -v qpdf >/dev/null || { echo "no qpdf: skipped"; exit 77; }
    locked="$work/no-print.pdf"
    qpdf --allow-weak-crypto --encrypt '' owner 128 --print=none -- "$pdf" "$locked" || fail "qpdf"
    start "$locked"
    "$xwin" wait "no-print.pdf - Folvo" 60 >/dev/null || fail "no window"
    "$xwin" key "no-print.pdf - Folvo" ctrl+p || fail "keys not typed"
    for _ in $(seq 50); do
      if "$xwin" list | grep -Eq '^0x[0-9a-f]+ Folvo$'; then break; fi
      sleep 0.2
    done
    "$xwin" list | grep -Eq '^0x[0-9a-f]+ Folvo$' || fail "no message box"
    "$xwin" close "no-print.pdf - Folvo" >/dev/null || true
    "$xwin" close "Folvo" >/dev/null || true
    kill "$pid" 2>/dev/null || true
    finish
    ;;
  placed)
    # A second instance opens 50 pixels right of and below the window that
    # launched it, keeping its own size; the next start without options
    # returns to the place stored when it closed.
    name=$(basename "$pdf")
    start "$pdf" /wtop=100 /wleft=200
    "$xwin" wait "$name - Folvo" 60 >/dev/null || fail "no window"
    place=$("$xwin" place "$name - Folvo")
    [ "${place% * *}" = "250 150" ] || fail "placed at $place"
    "$xwin" close "$name - Folvo"
    finish
    grep -q '^Main=250 150 ' "$config/Folvo.ini" || fail "stored: $(cat "$config/Folvo.ini")"
    start "$pdf"
    "$xwin" wait "$name - Folvo" 60 >/dev/null || fail "no window the second time"
    place=$("$xwin" place "$name - Folvo")
    "$xwin" close "$name - Folvo"
    finish
    [ "${place% * *}" = "250 150" ] || fail "restored at $place"
    ;;
  move-note)
    # A note of page 1 dragged 100 pixels right and 50 down at actual size,
    # opened by a double click, typed into and saved in place: the saved
    # file's note has moved by 100 and -50 points (its /Rect) and holds the
    # text typed.
    open_page_one
    # The note's icon: its top left corner at (90.87, 277.7) of the 792-point page.
    from_x=$((x + 95)) from_y=$((y + 519))
    "$xwin" drag "$name - Folvo" "$from_x" "$from_y" $((from_x + 100)) $((from_y + 50)) || fail "no drag"
    "$xwin" dblclick "$name - Folvo" $((from_x + 100)) $((from_y + 50)) || fail "no double click"
    # Its window's text: the window's top left corner at (612, 277.3).
    "$xwin" click "$name - Folvo" $((x + 700)) $((y + 575)) || fail "no click"
    "$xwin" key "$name - Folvo" End space o k || fail "keys not typed"
    "$xwin" key "$name - Folvo" ctrl+s || fail "keys not typed"
    moved() {
      python3 "$here/note_rect.py" "$work/$name" 70005126-4575-4e8b-ab5c-8be3e95d5d74 190.87 227.7 18 18 \
        "links are not working ok"
    }
    for _ in $(seq 20); do moved 2>/dev/null && break; sleep 1; done
    "$xwin" close "$name - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    [ -f "$work/Backup of $name" ] || fail "not saved: no backup copy"
    moved || fail "the note did not move or keep its text"
    python3 "$here/note_rect.py" "$pdf" 70005126-4575-4e8b-ab5c-8be3e95d5d74 90.87 277.7 18 18 ||
      fail "the original is not as this test expects"
    ;;
  note-properties)
    # The note edited (edit_note), saved in place: the saved note (qpdf)
    # holds the text, the colour, the title (/Subj) and the author (/T), its
    # icon kept, and the file passes qpdf's check.
    edit_note
    saved() { [ "$(entries "$work/$name")" = "links are not working ok|0 0 1|Plan|Bea|/Comment" ]; }
    save_and_check saved
    ;;
  note-undo)
    # The note edited (edit_note), then Ctrl+Z twice (Note Properties, then
    # the typing) and Ctrl+Shift+Z once (Ctrl+Y is a text key while the
    # note's text has the keyboard): saved in place, the note (qpdf) holds
    # the text typed with its own colour, title and author again.
    edit_note
    "$xwin" key "$name - Folvo" ctrl+z ctrl+z ctrl+shift+z || fail "keys not typed"
    saved() { [ "$(entries "$work/$name")" = "links are not working ok|1 1 0|Sticky Note||/Comment" ]; }
    save_and_check saved
    ;;
  link-box)
    # The Link tool: a frame dragged on page 1 at actual size opens Link
    # Properties; with the view moved on to page 2 and "Fixed" chosen, OK
    # makes a link on page 1 leading to page 2 at the zoom and place shown,
    # which the save keeps (qpdf reads an /XYZ destination to page 2).
    python3 "$here/page_boxes.py" link "$pdf" 1 2 /XYZ >/dev/null && fail "the original is not as this test expects"
    open_page_one l
    "$xwin" drag "$name - Folvo" $((x + 50)) $((y + 150)) $((x + 250)) $((y + 250)) || fail "no drag"
    "$xwin" wait "Link Properties" 30 >/dev/null || fail "no Link Properties"
    "$xwin" key "$name - Folvo" ctrl+Next || fail "keys not typed"
    sleep 1
    # The magnification list after the type list: down to "Fixed"; then
    # the buttons, Cancel before OK.
    "$xwin" key "Link Properties" Tab Tab Down Tab Tab space || fail "dialog keys not typed"
    "$xwin" none "Link Properties" 30 || fail "Link Properties stays"
    save_and_check python3 "$here/page_boxes.py" link "$work/$name" 1 2 /XYZ
    ;;
  web-link)
    # The Link tool with a web address: Link Properties set to "World Wide
    # Web Link", its address typed into Edit URL for Link; the save keeps a
    # link of page 1 whose URI action leads there.
    url="https://example.org/folvo-test"
    python3 "$here/page_boxes.py" uri "$pdf" 1 "$url" >/dev/null && fail "the original is not as this test expects"
    open_page_one l
    "$xwin" drag "$name - Folvo" $((x + 50)) $((y + 150)) $((x + 250)) $((y + 250)) || fail "no drag"
    "$xwin" wait "Link Properties" 30 >/dev/null || fail "no Link Properties"
    # The type list down to its third choice, then its button for the address.
    "$xwin" key "Link Properties" Tab Down Down Tab space || fail "dialog keys not typed"
    "$xwin" wait "Edit URL for Link" 30 >/dev/null || fail "no Edit URL for Link"
    # shellcheck disable=SC2046
    "$xwin" key "Edit URL for Link" $(key_names "$url") Return || fail "address not typed"
    "$xwin" none "Edit URL for Link" 30 || fail "Edit URL for Link stays"
    "$xwin" key "Link Properties" Tab Tab space || fail "dialog keys not typed"
    "$xwin" none "Link Properties" 30 || fail "Link Properties stays"
    save_and_check python3 "$here/page_boxes.py" uri "$work/$name" 1 "$url"
    ;;
  table-box|image-box)
    # The Table box (B) and Image box (I) tools: a frame dragged on page 1
    # makes a box (a table box with the note that it works once the
    # document is saved); a drag inside moves it and one from its bottom
    # right handle resizes it, the top left corner staying; the File menu
    # exports it. The save keeps it as a link of its kind where it was left
    # (qpdf reads it).
    if [ "$case_name" = table-box ]; then key=b kind="Tarvel Table Box"; else key=i kind="Tarvel Image Box"; fi
    cd "$work"  # where the export's save dialog starts
    open_page_one "$key"
    "$xwin" drag "$name - Folvo" $((x + 100)) $((y + 100)) $((x + 300)) $((y + 250)) || fail "no drag"
    if [ "$case_name" = table-box ]; then
      "$xwin" wait "=Folvo" 30 >/dev/null || fail "no note about saving"
      "$xwin" key "=Folvo" Return || fail "note keys not typed"
      "$xwin" none "=Folvo" 30 || fail "the note stays"
    fi
    "$xwin" drag "$name - Folvo" $((x + 200)) $((y + 175)) $((x + 250)) $((y + 205)) || fail "no move"
    "$xwin" drag "$name - Folvo" $((x + 345)) $((y + 275)) $((x + 395)) $((y + 315)) || fail "no resize"
    # File > Export Image Box or Export Table Box exports the box marked
    # under the name proposed: the document's, the page and the box's
    # number.
    if [ "$case_name" = table-box ]; then question="Copy table to file"; else question="Copy image to file"; fi
    "$xwin" key "$name - Folvo" alt+f "$key" || fail "menu keys not typed"
    "$xwin" wait "$question" 30 >/dev/null || fail "no '$question' dialog"
    sleep 1
    "$xwin" key "$question" Return || fail "the name proposed not taken"
    for _ in $(seq 60); do ls "$work" | grep -q "^${name%.pdf}01-01\." && break; sleep 0.5; done
    written=$(ls "$work" | grep "^${name%.pdf}01-01\." || true)
    [ -n "$written" ] && [ -s "$work/$written" ] || fail "the box was not exported: $(ls "$work")"
    save_and_check python3 "$here/page_boxes.py" box "$work/$name" 1 "$kind" 150 130 395 315
    ;;
  article-delete)
    # Two beads drawn and titled make an article; a click on the second
    # marks it, and Delete asks (Delete Article) whether the bead or the
    # whole article goes: "Entire Article" leaves the saved file without
    # threads.
    draw_article ""
    "$xwin" click "$name - Folvo" $((x + 250)) $((y + 450)) || fail "no click"
    "$xwin" key "$name - Folvo" Delete || fail "keys not typed"
    "$xwin" wait "Delete Article" 30 >/dev/null || fail "no Delete Article"
    # "&Box" (the default), then "Entire &Article".
    "$xwin" key "Delete Article" alt+a || fail "dialog keys not typed"
    "$xwin" none "Delete Article" 30 || fail "Delete Article stays"
    save_and_check python3 "$here/page_boxes.py" threads "$work/$name" 0 ""
    ;;
  article-beads)
    # The Article tool: two frames dragged on page 1 make one thread of two
    # beads; Escape asks for the article's properties, and the title typed
    # is the thread's; the save keeps the thread.
    draw_article "Reading order"
    save_and_check python3 "$here/page_boxes.py" threads "$work/$name" 2 "Reading order"
    ;;
  go-to-page)
    # Go to Page (Ctrl+N) refuses a page beyond the document's five with the
    # framework's range message and stays open; page 3 then shows page 3
    # (at 1.5 times its size, as the probe paints it). The dialog keeps the
    # place it was moved to.
    [ -f "$pdf" ] || { echo "no $pdf: skipped"; exit 77; }
    name=$(basename "$pdf")
    start "$pdf"
    window=$("$xwin" wait "$name - Folvo" 60) || fail "no window titled '$name - Folvo'"
    "$xwin" key "$name - Folvo" ctrl+1 ctrl+equal ctrl+n || fail "keys not typed"
    "$xwin" wait "Go to Page" 30 >/dev/null || fail "no Go to Page dialog"
    "$xwin" move "Go to Page" 300 200 || fail "the dialog did not move"
    "$xwin" key "Go to Page" ctrl+a 9 Return || fail "dialog keys not typed"
    "$xwin" wait "=Folvo" 30 >/dev/null || fail "page 9 of 5 was not refused"
    "$xwin" key "=Folvo" Return || fail "message keys not typed"
    "$xwin" none "=Folvo" 30 || fail "the message stays"
    "$xwin" wait "Go to Page" 5 >/dev/null || fail "the dialog closed on a page it refused"
    "$xwin" key "Go to Page" ctrl+a 3 Return || fail "dialog keys not typed"
    "$xwin" none "Go to Page" 30 || fail "the dialog stays"
    shows_page 3 "page 3 is not shown"
    "$xwin" close "$name - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    grep -q '^GoToPage=300 200 ' "$config/Folvo.ini" || fail "the dialog's place: $(cat "$config/Folvo.ini")"
    ;;
  resize-pages)
    # Resize Pages (Ctrl+Shift+R) tells a width that is no number with its
    # message and stays open; a width of 50 percent, the height kept in
    # proportion, on all pages, saved in place: pdfinfo reads every page at
    # half its size and qpdf finds the file sound. The dialog keeps the
    # place it was moved to.
    command -v pdfinfo >/dev/null && command -v qpdf >/dev/null || { echo "no pdfinfo or qpdf: skipped"; exit 77; }
    open_copy 1000 800 doc.pdf Tester
    pages=$(qpdf --show-npages "$pdf")
    "$xwin" key "$title" ctrl+shift+r || fail "keys not typed"
    "$xwin" wait "Resize Pages" 30 >/dev/null || fail "no Resize Pages dialog"
    "$xwin" move "Resize Pages" 300 200 || fail "the dialog did not move"
    "$xwin" key "Resize Pages" ctrl+a q || fail "dialog keys not typed"
    "$xwin" wait "=Folvo" 30 >/dev/null || fail "a width of q was not told"
    "$xwin" key "=Folvo" Return || fail "message keys not typed"
    "$xwin" none "=Folvo" 30 || fail "the message stays"
    "$xwin" wait "Resize Pages" 5 >/dev/null || fail "the dialog closed on a width it refused"
    sleep 1
    "$xwin" key "Resize Pages" ctrl+a 5 0 alt+a Return || fail "dialog keys not typed"
    "$xwin" none "Resize Pages" 30 || fail "the dialog stays"
    "$xwin" list | grep -Eq '^0x[0-9a-f]+ Folvo$' && fail "a message shown: $("$xwin" list)"
    save_and_close
    qpdf --check "$work/doc.pdf" >/dev/null || fail "qpdf finds the saved file damaged"
    pdfinfo -f 1 -l "$pages" "$pdf" | sed -n 's/^Page *\([0-9]*\) size: *\([0-9.]*\) x \([0-9.]*\).*/\1 \2 \3/p' \
      > "$work/before.txt"
    pdfinfo -f 1 -l "$pages" "$work/doc.pdf" | sed -n 's/^Page *\([0-9]*\) size: *\([0-9.]*\) x \([0-9.]*\).*/\1 \2 \3/p' \
      > "$work/after.txt"
    [ "$(wc -l < "$work/after.txt")" -eq "$pages" ] || fail "pages saved: $(cat "$work/after.txt")"
    paste -d ' ' "$work/before.txt" "$work/after.txt" |
      awk '{ if ($1 != $4 || ($5 - $2 / 2) ^ 2 > 0.01 || ($6 - $3 / 2) ^ 2 > 0.01) { print; bad = 1 } } END { exit bad }' ||
      fail "not every page at half its size"
    grep -q '^ResizePageDialog=300 200 ' "$config/Folvo.ini" || fail "the dialog's place: $(cat "$config/Folvo.ini")"
    ;;
  insert-page)
    # New Page (Document menu) asks where in "Insert New Page": page 0 is
    # refused with the range message and the dialog stays open; after the
    # last page, saved in place: qpdf counts one page more, the new last
    # page holds no text and the page before it the text it had. The
    # dialog keeps the place it was moved to.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no pdftotext or qpdf: skipped"; exit 77; }
    open_copy 1000 800 doc.pdf Tester
    pages=$(qpdf --show-npages "$pdf")
    "$xwin" key "$title" alt+d n || fail "menu keys not typed"
    "$xwin" wait "Insert New Page" 30 >/dev/null || fail "no Insert New Page dialog: $("$xwin" list)"
    "$xwin" move "Insert New Page" 320 220 || fail "the dialog did not move"
    "$xwin" key "Insert New Page" alt+p Tab ctrl+a 0 Return || fail "dialog keys not typed"
    "$xwin" wait "=Folvo" 30 >/dev/null || fail "page 0 was not refused"
    "$xwin" key "=Folvo" Return || fail "message keys not typed"
    "$xwin" none "=Folvo" 30 || fail "the message stays"
    "$xwin" wait "Insert New Page" 5 >/dev/null || fail "the dialog closed on a page it refused"
    sleep 1
    "$xwin" key "Insert New Page" alt+l Return || fail "dialog keys not typed"
    "$xwin" none "Insert New Page" 30 || fail "the dialog stays"
    save_and_close
    qpdf --check "$work/doc.pdf" >/dev/null || fail "qpdf finds the saved file damaged"
    [ "$(qpdf --show-npages "$work/doc.pdf")" -eq $((pages + 1)) ] || fail "pages: $(qpdf --show-npages "$work/doc.pdf")"
    [ -z "$(pdftotext -f $((pages + 1)) -l $((pages + 1)) "$work/doc.pdf" - | tr -d '[:space:]')" ] ||
      fail "the new last page holds text"
    pdftotext -f "$pages" -l "$pages" "$pdf" "$work/source.txt"
    pdftotext -f "$pages" -l "$pages" "$work/doc.pdf" "$work/saved.txt"
    [ -s "$work/source.txt" ] || fail "the original's last page has no text to compare"
    cmp -s "$work/source.txt" "$work/saved.txt" || fail "page $pages lost its text"
    grep -q '^InsertPagesDialog=320 220 ' "$config/Folvo.ini" || fail "the dialog's place: $(cat "$config/Folvo.ini")"
    ;;
  doc-properties)
    # Document Properties (Ctrl+D) opens on the Title, typed anew; OK and a
    # save in place: pdfinfo reads the new title. The dialog keeps the
    # place it was moved to.
    command -v pdfinfo >/dev/null && command -v qpdf >/dev/null || { echo "no pdfinfo or qpdf: skipped"; exit 77; }
    open_copy 1000 800 doc.pdf Tester
    "$xwin" key "$title" ctrl+d || fail "keys not typed"
    "$xwin" wait "Document Properties" 30 >/dev/null || fail "no Document Properties dialog"
    "$xwin" move "Document Properties" 280 180 || fail "the dialog did not move"
    # shellcheck disable=SC2046
    "$xwin" key "Document Properties" ctrl+a $(key_names "Typed Title") Return || fail "dialog keys not typed"
    "$xwin" none "Document Properties" 30 || fail "the dialog stays"
    save_and_close
    pdfinfo "$work/doc.pdf" | grep -q '^Title: *Typed Title$' || fail "title: $(pdfinfo "$work/doc.pdf" | grep Title)"
    qpdf --check "$work/doc.pdf" >/dev/null || fail "qpdf finds the saved file damaged"
    grep -q '^DocPropsDialog=280 180 ' "$config/Folvo.ini" || fail "the dialog's place: $(cat "$config/Folvo.ini")"
    ;;
  export-new-folder)
    # Export As into a folder made in the folder browser: "&New Folder..."
    # asks for its name, and "Create New Folder" refuses "a/b" with its
    # message and stays open; "pages" is made in the folder shown (where
    # the program started) and selected, and the export (HTML 4 CSS with
    # layout, of a file a page) writes its files there.
    confirm_export_as doc.pdf
    browser="Select folder into which content will be extracted."
    "$xwin" wait "$browser" 30 >/dev/null || fail "no folder browser"
    sleep 1
    "$xwin" key "$browser" alt+n || fail "New Folder not typed"
    "$xwin" wait "Create New Folder" 30 >/dev/null || fail "no Create New Folder dialog"
    # shellcheck disable=SC2046
    "$xwin" key "Create New Folder" $(key_names a/b) Return || fail "name keys not typed"
    "$xwin" wait "=Folvo" 30 >/dev/null || fail "a/b was not refused"
    "$xwin" key "=Folvo" Return || fail "message keys not typed"
    "$xwin" none "=Folvo" 30 || fail "the message stays"
    "$xwin" wait "Create New Folder" 5 >/dev/null || fail "the dialog closed on a name it refused"
    # shellcheck disable=SC2046
    "$xwin" key "Create New Folder" ctrl+a $(key_names pages) Return || fail "name keys not typed"
    "$xwin" none "Create New Folder" 30 || fail "Create New Folder stays"
    [ -d "$work/pages" ] || fail "no folder made: $(ls "$work")"
    [ ! -e "$work/a" ] || fail "a folder made of a refused name"
    sleep 1
    "$xwin" key "$browser" Return || fail "the browser not confirmed"
    "$xwin" none "$browser" 30 || fail "the browser stays"
    for _ in $(seq 100); do [ -n "$(ls "$work/pages")" ] && break; sleep 0.3; done
    "$xwin" none "Processing Document" 60 || fail "the progress dialog stays"
    ls "$work/pages" | grep -Eq '\.html?$' || fail "no page files in the new folder: $(ls "$work/pages")"
    "$xwin" close "doc.pdf - Folvo"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ;;
  feedback)
    # Help > Suggestions & Feedback opens the Feedback window, which says
    # where to send a suggestion; Close (Escape) closes it.
    name=$(basename "$pdf")
    start "$pdf"
    "$xwin" wait "$name - Folvo" 60 >/dev/null || fail "no window titled '$name - Folvo'"
    sleep 1
    "$xwin" key "$name - Folvo" alt+h s || fail "menu keys not typed"
    "$xwin" wait "Feedback" 30 >/dev/null || fail "no Feedback window: $("$xwin" list)"
    "$xwin" key "Feedback" Escape || fail "Escape not typed"
    "$xwin" none "Feedback" 30 || fail "the Feedback window stays"
    "$xwin" close "$name - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ;;
  hand-drag)
    # In the Hand mode a drag upward off links and notes moves the page
    # up under the pointer: at 1.5 times its size a band of page 1 stands
    # 150 pixels higher in the window after a drag of 150 pixels.
    open_copy 1200 970
    "$xwin" key "$title" ctrl+1 ctrl+equal ctrl+Next ctrl+Prior || fail "keys not typed"
    "$probe" view "$pdf" "$work/top.png" --page 1 --zoom 1.5 --size 300x400 >/dev/null || fail "probe view"
    convert "$work/top.png" -crop 300x200+0+200 +repage "$work/band.png"
    before=$(find_in_window "$work/band.png" "$work/before.png") || fail "page 1 is not shown"
    read -r x y <<< "$before"
    "$xwin" drag "$title" $((x + 15)) $((y + 150)) $((x + 15)) "$y" || fail "no drag"
    for _ in $(seq 20); do
      after=$(find_in_window "$work/band.png" "$work/after.png") || fail "the page is not shown after the drag"
      [ "$after" = "$x $((y - 150))" ] && break
      sleep 1
    done
    [ "$after" = "$x $((y - 150))" ] || fail "the band moved from $before to $after"
    "$xwin" close "$title" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ;;
  about)
    start /action=about
    "$xwin" wait "About Folvo" 60 >/dev/null || fail "no About box"
    if "$xwin" list | grep -Eq '^0x[0-9a-f]+ (.* - )?Folvo$'; then fail "the main window is shown"; fi
    "$xwin" close "About Folvo"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ;;
  hidden-job)
    rc=0
    timeout 60 "$folvo" "$pdf" /action=batch || rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    [ -f "$config/Folvo.cfg" ] || fail "Folvo.cfg not written"
    ;;
  crash-report)
    start "$pdf"
    "$xwin" wait "Folvo" 60 >/dev/null || fail "no window"
    kill -SEGV "$pid"
    finish
    [ "$rc" -ne 0 ] || fail "exit code 0 after SIGSEGV"
    log="$XDG_STATE_HOME/Tarvel/Folvo/ERRORLOG.TXT"
    [ -f "$log" ] || fail "no ERRORLOG.TXT"
    grep -q '^Error occurred at ' "$log" || fail "report: $(cat "$log")"
    grep -q '^Signal: 11$' "$log" || fail "report names no signal"
    grep -q 'MBytes physical memory\.$' "$log" || fail "report has no memory lines"
    ;;
  export-as)
    # File > Export As, confirmed as it opens. On a fresh installation, and
    # where the format stored as chosen last is none of the list's (9), it
    # opens on HTML 4 CSS with layout (4), whose output is a folder: the
    # folder question follows, and the format is stored even when that
    # question is cancelled.
    for stored in "" 9; do
      confirm_export_as doc.pdf "$stored"
      "$xwin" wait "Select folder into which content will be extracted." 30 >/dev/null ||
        fail "stored '$stored': no folder question: $("$xwin" list)"
      sleep 1
      "$xwin" key "Select folder into which content will be extracted." Escape || fail "folder question not cancelled"
      "$xwin" none "Select folder into which content will be extracted." 30 || fail "the folder question stays"
      "$xwin" close "doc.pdf - Folvo"
      finish
      [ "$rc" -eq 0 ] || fail "exit code $rc"
      grep -q '^Format=4$' "$config/Folvo.ini" || fail "stored '$stored': format not stored: $(cat "$config/Folvo.ini")"
      [ -z "$(ls "$work" | grep -v '^doc.pdf$' | grep -v '^config$' | grep -v '^state$')" ] || fail "written: $(ls "$work")"
    done
    # Where Plain Text (0) is stored, the dialog opens on it: the save
    # dialog proposes the document's name with ".txt" in the folder the
    # program started in, the progress dialog writes every page, as the
    # probe exports the same format, and the format stays stored.
    export_plain_text doc.pdf
    for _ in $(seq 100); do [ -s "$work/doc.txt" ] && break; sleep 0.3; done
    [ -s "$work/doc.txt" ] || fail "no doc.txt: $(ls "$work"; "$xwin" list)"
    "$xwin" none "Processing Document" 60 || fail "the progress dialog stays"
    "$xwin" list | grep -Eq '^0x[0-9a-f]+ Folvo$' && fail "a failure shown"
    "$probe" export "$work/doc.pdf" "$work/probe.txt" --preset 'Plain Text' >/dev/null 2>&1 || fail "probe export"
    cmp -s "$work/doc.txt" "$work/probe.txt" || fail "doc.txt differs from the probe's: $(head -c 300 "$work/doc.txt")"
    "$xwin" close "doc.pdf - Folvo"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    grep -q '^Format=0$' "$config/Folvo.ini" || fail "format not stored: $(cat "$config/Folvo.ini")"
    # Where RTF (5) is stored, the dialog opens on it: the document's name
    # with ".rtf" proposed, its pictures embedded, as the probe exports it.
    rm -f "$work/doc.pdf"
    export_plain_text doc.pdf 5
    for _ in $(seq 100); do [ -s "$work/doc.rtf" ] && break; sleep 0.3; done
    "$xwin" none "Processing Document" 60 || fail "the progress dialog stays"
    [ -s "$work/doc.rtf" ] || fail "no doc.rtf: $(ls "$work"; "$xwin" list)"
    "$probe" export "$work/doc.pdf" "$work/probe.rtf" --preset RTF >/dev/null 2>&1 || fail "probe export of RTF"
    cmp -s "$work/doc.rtf" "$work/probe.rtf" || fail "doc.rtf differs from the probe's: $(head -c 300 "$work/doc.rtf")"
    "$xwin" close "doc.pdf - Folvo"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    grep -q '^Format=5$' "$config/Folvo.ini" || fail "format not stored: $(cat "$config/Folvo.ini")"
    ;;
  export-to-box)
    # Export As on the document and on one of 1,200 pages (a four-digit
    # last page in the To box): the Page Range frame holds the To box, as a
    # screenshot of the dialog at its size shows.
    command -v qpdf >/dev/null || { echo "no qpdf: skipped"; exit 77; }
    [ -f "$pdf" ] || { echo "no $pdf: skipped"; exit 77; }
    mkdir -p "$config"
    # shellcheck disable=SC2046
    qpdf --empty --pages $(for _ in $(seq 240); do echo "$pdf"; done) -- "$work/long.pdf" || fail "qpdf"
    cp "$pdf" "$work/doc.pdf"
    for name in doc.pdf long.pdf; do
      start "$work/$name"
      "$xwin" wait "$name - Folvo" 60 >/dev/null || fail "$name: no window"
      dialog_shot "$name - Folvo" ctrl+e "=Export As" "$work/export-$name.png"
      python3 "$here/frame_inside.py" "$work/export-$name.png" >/dev/null || fail "$name: the To box sticks out of its frame"
      "$xwin" close "$name - Folvo"
      finish
      [ "$rc" -eq 0 ] || fail "$name: exit code $rc"
    done
    ;;
  search-range)
    # Three pages, "marker" on the first and the third. In Search Range
    # (from the Find window) the From and To fields are reached by Tab and
    # typed into, which chooses "Page:": Find Next then keeps to page 3,
    # where the navigation bar's counter shows as when the program starts
    # there, not as on page 1.
    three_pages
    # Each start's counter once two shots a second apart agree (and page
    # 3's differs from page 1's).
    for page in 1 3; do
      start "$work/pages.pdf" "/page=$page"
      window=$("$xwin" wait "pages.pdf - Folvo" 60) || fail "no window"
      read -r _ _ _ height <<< "$("$xwin" place "pages.pdf - Folvo")"
      counter="140x30+0+$((height - 30))"
      : > "$work/counter-$page.png"
      for _ in $(seq 30); do
        sleep 1
        shot "$work/start.png"
        crop "$work/start.png" "$counter" "$work/counter-now.png"
        if [ "$(differing "$work/counter-now.png" "$work/counter-$page.png")" = 0 ] &&
          { [ "$page" = 1 ] || [ "$(differing "$work/counter-now.png" "$work/counter-1.png")" != 0 ]; }; then
          break
        fi
        cp "$work/counter-now.png" "$work/counter-$page.png"
      done
      "$xwin" close "pages.pdf - Folvo"
      finish
    done
    [ "$(differing "$work/counter-1.png" "$work/counter-3.png")" != 0 ] || fail "page 3's counter looks like page 1's"
    start "$work/pages.pdf"
    window=$("$xwin" wait "pages.pdf - Folvo" 60) || fail "no window"
    "$xwin" key "pages.pdf - Folvo" ctrl+f || fail "keys not typed"
    "$xwin" wait "=Find" 30 >/dev/null || fail "no Find window"
    "$xwin" move "=Find" 600 300 || fail "the Find window did not move"
    "$xwin" key "=Find" m a r k e r alt+s || fail "keys not typed"
    "$xwin" wait "Search Range" 30 >/dev/null || fail "no Search Range dialog"
    sleep 1
    # All Pages by its key, then Tab into From.
    "$xwin" key "Search Range" alt+a Tab ctrl+a 3 Tab ctrl+a 3 Return || fail "dialog keys not typed"
    "$xwin" none "Search Range" 30 || fail "the dialog stays: $("$xwin" list)"
    "$xwin" key "=Find" alt+f || fail "Find Next not pressed"
    for _ in $(seq 20); do
      sleep 1
      shot "$work/found.png"
      crop "$work/found.png" "$counter" "$work/counter-found.png"
      [ "$(differing "$work/counter-found.png" "$work/counter-3.png")" = 0 ] && break
    done
    [ "$(differing "$work/counter-found.png" "$work/counter-3.png")" = 0 ] || fail "page 3 is not shown"
    "$xwin" close "pages.pdf - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ;;
  reorder-pages)
    # Re-order Pages (Document menu) on page 2 of three opens on "Page"
    # with page 2 for the pages and the target: OK as it opens is refused,
    # the target lying inside the pages moved ("Unable To reorder"), and the
    # dialog stays. Page 1 to 1 typed, after page 3 typed, OK, and saved:
    # pdftotext reads the pages in their new order, qpdf finds the file
    # sound.
    three_pages
    printf '[GeneralInfo]\nUserName=Tester\n' >> "$config/Folvo.ini"
    cp "$work/pages.pdf" "$work/doc.pdf"
    start "$work/doc.pdf" /page=2 2> "$work/said"
    window=$("$xwin" wait "doc.pdf - Folvo" 60) || fail "no window"
    sleep 1
    "$xwin" key "doc.pdf - Folvo" alt+d o || fail "menu keys not typed"
    "$xwin" wait "Re-order Pages" 30 >/dev/null || fail "no Re-order Pages dialog: $("$xwin" list)"
    sleep 1
    "$xwin" key "Re-order Pages" Return || fail "OK not pressed"
    "$xwin" wait "=Error" 30 >/dev/null || fail "a target inside the pages moved was not refused"
    grep -q '^Error: Unable To reorder Page/s' "$work/said" || fail "the refusal says: $(cat "$work/said")"
    "$xwin" key "=Error" Return || fail "message keys not typed"
    "$xwin" none "=Error" 30 || fail "the message stays"
    "$xwin" wait "Re-order Pages" 5 >/dev/null || fail "the dialog closed on a target it refused"
    sleep 1
    # OK has the focus, as when the dialog opened: Tab goes round to the
    # first page's field; "Page" by its key, then Tab into its field.
    "$xwin" key "Re-order Pages" Tab ctrl+a 1 Tab ctrl+a 1 alt+g Tab ctrl+a 3 Return || fail "dialog keys not typed"
    "$xwin" none "Re-order Pages" 30 || fail "the dialog stays: $("$xwin" list)"
    save_and_close
    qpdf --check "$work/doc.pdf" >/dev/null || fail "qpdf finds the saved file damaged"
    order=$(for page in 1 2 3; do pdftotext -f $page -l $page "$work/doc.pdf" - | tr -s '[:space:]' ' ' | sed 's/ $//'; echo; done)
    [ "$order" = "$(printf 'Beta two\nGamma three marker\nAlpha one marker')" ] || fail "pages saved in the order: $order"
    ;;
  change-log)
    # A page turned (Rotate Pages, Ctrl+R, as it opens) and saved under the
    # user's name: Change Log (File menu) lists that save on one row, the
    # date of this year shown whole in its column, the user's name and
    # page 1.
    export FOLVO_TEST=1
    open_copy 1000 800 doc.pdf Tester 2> "$work/said"
    "$xwin" key "$title" ctrl+r || fail "keys not typed"
    "$xwin" wait "Rotate Pages" 30 >/dev/null || fail "no Rotate Pages dialog"
    "$xwin" key "Rotate Pages" Return || fail "dialog keys not typed"
    "$xwin" none "Rotate Pages" 30 || fail "Rotate Pages stays"
    save_and_wait "$title" "$work/doc.pdf"
    # &Close comes before &Change Log on the File menu: C twice.
    "$xwin" key "$title" alt+f c c Return || fail "menu keys not typed"
    "$xwin" wait "Change Log" 30 >/dev/null || fail "no Change Log: $("$xwin" list)"
    "$xwin" key "Change Log" Return || fail "Change Log not closed"
    "$xwin" none "Change Log" 30 || fail "Change Log stays"
    close_window "$title"
    mapfile -t rows < <(shown_texts "Change Log" | grep '^row: ')
    [ "${#rows[@]}" -eq 1 ] || fail "rows: $(printf '%s / ' "${rows[@]}")"
    [[ "${rows[0]}" =~ ^row:\ [^\|]*$(date +%Y)[^\|]*\ \|\ Tester\ \|\ 1([^0-9]|$) ]] || fail "the row: ${rows[0]}"
    [[ "${rows[0]}" == *"(cut)"* ]] && fail "the row is cut: ${rows[0]}"
    ;;
  security-confirm)
    # Document Security reached by the File menu's keys: "Strong" chosen
    # with the arrow keys keeps its editing list inside the dialog; both
    # passwords required and typed. The confirmation of the master
    # password typed wrong comes back with "Not recognised", and is told
    # from the open password's confirmation by what it names;
    # both confirmed, the saved file opens with either password, the
    # master one as the owner's. The confirmations say so in words: the
    # second names the master password again and says "Not recognised".
    command -v qpdf >/dev/null || { echo "no qpdf: skipped"; exit 77; }
    export FOLVO_TEST=1
    open_copy 1000 800 doc.pdf Tester 2> "$work/said"
    sleep 1
    # Save is greyed while the document is unchanged: S is Security's.
    "$xwin" key "$title" alt+f s || fail "menu keys not typed"
    window=$("$xwin" wait "Document Security" 30) || fail "no Document Security dialog"
    sleep 1
    # The dialog opens with OK focused; Tab goes round to the level's list.
    "$xwin" key "Document Security" Tab Down Down || fail "level keys not typed"
    sleep 1
    shot "$work/strong.png"
    python3 "$here/right_margin.py" "$work/strong.png" 4 || fail "Strong's editing list is cut off"
    "$xwin" key "Document Security" Tab space Tab a b c d Tab space Tab w x y z Return || fail "dialog keys not typed"
    declare -A heights
    verify() {
      window=$("$xwin" wait "Verify New Password" 30) || fail "no confirmation ($1): $("$xwin" list)"
      sleep 1
      shot "$work/verify-$1.png"
      read -r _ _ _ "heights[$1]" <<< "$("$xwin" place "Verify New Password")"
      shift
      "$xwin" key "Verify New Password" "$@" Return || fail "confirmation not typed"
      sleep 1
    }
    verify master w x y q
    verify again w x y z
    verify open a b c d
    "$xwin" none "Verify New Password" 30 || fail "a confirmation stays"
    "$xwin" none "Document Security" 30 || fail "the dialog stays: $("$xwin" list)"
    [ "${heights[again]}" -eq "${heights[master]}" ] && [ "${heights[open]}" -eq "${heights[master]}" ] ||
      fail "the confirmations differ in size: ${heights[*]}"
    # The same question asked again differs only by its refusal.
    [ "$(differing "$work/verify-master.png" "$work/verify-again.png")" -gt 0 ] || fail "no refusal shown"
    [ "$(differing "$work/verify-master.png" "$work/verify-open.png")" -gt 0 ] ||
      fail "the confirmations do not say which password they confirm"
    mapfile -t said < <(shown_texts "Verify New Password")
    [ "${#said[@]}" -eq 4 ] && [ "${said[0]}" = "${said[1]}" ] && [ "${said[0]}" != "${said[3]}" ] &&
      [ "${said[2]}" = "text: Not recognised - please try again" ] ||
      fail "the confirmations say: $(printf '%s / ' "${said[@]}")"
    save_and_close
    qpdf --check --password=abcd "$work/doc.pdf" >/dev/null || fail "the open password does not open the file"
    qpdf --show-encryption --password=wxyz "$work/doc.pdf" | grep -q 'owner password' ||
      fail "the master password is not the owner's: $(qpdf --show-encryption --password=wxyz "$work/doc.pdf")"
    qpdf --check "$work/doc.pdf" >/dev/null 2>&1 && fail "the file opens without a password"
    ;;
  properties-path)
    # Document Properties of a document opened by its name in the current
    # folder shows it as it does opened by its whole path, with the margin
    # on the dialog's right kept: the path is shown whole.
    [ -f "$pdf" ] || { echo "no $pdf: skipped"; exit 77; }
    mkdir -p "$config"
    printf '[Window Positions]\nMain=0 0 1000 800\n' > "$config/Folvo.ini"
    cp "$pdf" "$work/doc.pdf"
    cd "$work"
    for name in "$work/doc.pdf" doc.pdf; do
      start "$name"
      "$xwin" wait "doc.pdf - Folvo" 60 >/dev/null || fail "$name: no window"
      dialog_shot "doc.pdf - Folvo" ctrl+d "Document Properties" "$work/properties-${#name}.png"
      "$xwin" close "doc.pdf - Folvo"
      finish
      [ "$rc" -eq 0 ] || fail "$name: exit code $rc"
    done
    named="$work/properties-7.png"
    [ "$(differing "$work/properties-$((${#work} + 8)).png" "$named")" = 0 ] ||
      fail "opened by its name, the dialog shows other than its path"
    python3 "$here/right_margin.py" "$named" 4 || fail "the path is cut off"
    ;;
  export-stop)
    # Escape in the progress dialog stops the export of a long document,
    # and so does its Stop button (Alt+S): the failure is shown (error 31)
    # and no output is left behind.
    for stop in Escape alt+s; do
      export_plain_text long.pdf
      "$xwin" wait "Processing Document" 60 >/dev/null || fail "no progress dialog"
      sleep 1
      "$xwin" key "Processing Document" "$stop" || fail "$stop not typed"
      for _ in $(seq 100); do
        if "$xwin" list | grep -Eq '^0x[0-9a-f]+ Folvo$'; then break; fi
        sleep 0.3
      done
      "$xwin" list | grep -Eq '^0x[0-9a-f]+ Folvo$' || fail "$stop: no failure shown: $("$xwin" list)"
      "$xwin" close "Folvo" >/dev/null || true
      [ -z "$(ls "$work" | grep -v '^long.pdf$' | grep -v '^config$' | grep -v '^state$')" ] ||
        fail "$stop: left behind: $(ls "$work")"
      "$xwin" close "long.pdf - Folvo" >/dev/null || true
      kill "$pid" 2>/dev/null || true
      finish
    done
    ;;
  prefs)
    # Preferences (Edit menu): ticking "Save a backup every:" puts the focus
    # on the minutes, typed as 25; OK, and the window's close writes both to
    # Folvo.cfg. The next start shows them: OK there without a change keeps them.
    mkdir -p "$config"
    printf 'TARVEL PREFS\r\nOWNER:FOLVO\r\nVERSION:100\r\n\r\n[PREFS]\r\nDo Auto Save =false;\r\n[-- END --]\r\n' \
      > "$config/Folvo.cfg"
    name=$(basename "$pdf")
    for round in 1 2; do
      start "$pdf"
      "$xwin" wait "$name - Folvo" 60 >/dev/null || fail "no window titled '$name - Folvo'"
      sleep 1
      "$xwin" key "$name - Folvo" alt+e e || fail "menu keys not typed"
      "$xwin" wait "Preferences" 30 >/dev/null || fail "no Preferences dialog (round $round)"
      if [ "$round" = 1 ]; then "$xwin" key "Preferences" alt+b 2 5 || fail "dialog keys not typed"; fi
      "$xwin" key "Preferences" Return || fail "OK not typed"
      "$xwin" none "Preferences" 30 || fail "the dialog stays"
      "$xwin" close "$name - Folvo" || fail "no window to close"
      finish
      [ "$rc" -eq 0 ] || fail "exit code $rc"
      grep -q 'Do Auto Save =true;' "$config/Folvo.cfg" || fail "round $round: $(cat "$config/Folvo.cfg")"
      grep -q 'Auto Save Interval =25;' "$config/Folvo.cfg" || fail "round $round: $(cat "$config/Folvo.cfg")"
    done
    ;;
  selection-page-change)
    # A rectangle drawn on page 1 (the Tools menu's Rectangle), Fit in
    # Window, the next page, a band selecting its objects, the Edit menu
    # opened and closed, Ctrl+PgUp, a click on page 1: the program keeps
    # running (the page left took its selection with it, and the menus'
    # enabling read its nodes after it went). The first change is in the
    # autosave copy a minute later, so a crash then loses nothing.
    open_copy 1000 800 doc.pdf Tester
    sleep 1
    # Alt+L opens Tools, where E marks Rectangle.
    "$xwin" key "doc.pdf - Folvo" alt+l e Return || fail "menu keys not typed"
    "$xwin" drag "doc.pdf - Folvo" 300 300 450 400 || fail "no drag on page 1"
    changed=$(date +%s)
    "$xwin" key "doc.pdf - Folvo" ctrl+0 ctrl+Next || fail "keys not typed"
    "$xwin" drag "doc.pdf - Folvo" 30 130 970 700 || fail "no band on page 2"
    "$xwin" key "doc.pdf - Folvo" alt+e || fail "Edit menu not opened"
    "$xwin" key "doc.pdf - Folvo" Escape Escape ctrl+Prior || fail "keys not typed"
    "$xwin" click "doc.pdf - Folvo" 500 400 || fail "no click on page 1"
    sleep 2
    kill -0 "$pid" 2>/dev/null || { finish; fail "the program ended (exit code $rc)"; }
    "$xwin" list | grep -q 'doc.pdf - Folvo' || fail "no window after the steps"
    copy="$work/doc(autosave).pdf"
    while [ $(($(date +%s) - changed)) -lt 45 ]; do
      [ -f "$copy" ] && fail "the autosave copy came before a minute"
      sleep 1
    done
    for _ in $(seq 60); do [ -f "$copy" ] && break; sleep 1; done
    [ -f "$copy" ] || fail "no autosave copy $(($(date +%s) - changed)) seconds after the change"
    sleep 2
    # A crash now: the copy holds the rectangle (page 1 had none).
    kill -KILL "$pid"
    finish
    qpdf --check "$copy" >/dev/null 2>&1 || fail "the autosave copy is no sound PDF"
    [ "$(rects "$copy")" -gt "$(rects "$pdf")" ] || fail "the autosave copy lacks the rectangle"
    [ ! -f "$XDG_STATE_HOME/Tarvel/Folvo/ERRORLOG.TXT" ] || fail "a crash report was written"
    ;;
  redo)
    # A rectangle drawn on page 1, taken back by Ctrl+Z and put back by
    # Ctrl+Y, then again by Ctrl+Z and Ctrl+Shift+Z (which no longer opens
    # Resize Pages); the page shows each step. Saved in place, the file
    # holds the rectangle.
    open_copy 1000 800 doc.pdf Tester
    sleep 1
    "$xwin" key "doc.pdf - Folvo" alt+o Right e Return || fail "menu keys not typed"
    "$xwin" drag "doc.pdf - Folvo" 300 300 450 400 || fail "no drag on page 1"
    sleep 1
    # The new rectangle is selected: Select None takes its tracker away, so
    # the picture holds the rectangle alone, as a redo shows it.
    "$xwin" key "doc.pdf - Folvo" alt+e n || fail "Select None not typed"
    sleep 1
    area=200x150+275+275
    look() { shot "$work/shot.png"; crop "$work/shot.png" "$area" "$work/$1.png"; }
    look drawn
    step=0
    for keys in ctrl+z ctrl+y ctrl+z ctrl+shift+z; do
      step=$((step + 1))
      "$xwin" key "doc.pdf - Folvo" "$keys" || fail "$keys not typed"
      sleep 1
      look "step-$step"
    done
    [ "$(differing "$work/drawn.png" "$work/step-1.png")" -gt 0 ] || fail "Ctrl+Z left the rectangle"
    [ "$(differing "$work/drawn.png" "$work/step-2.png")" -eq 0 ] || fail "Ctrl+Y did not bring the rectangle back"
    [ "$(differing "$work/step-1.png" "$work/step-3.png")" -eq 0 ] || fail "the second Ctrl+Z did not take it back"
    [ "$(differing "$work/drawn.png" "$work/step-4.png")" -eq 0 ] || fail "Ctrl+Shift+Z did not bring it back"
    "$xwin" list | grep -q 'Resize Pages' && fail "Ctrl+Shift+Z opened Resize Pages"
    save_and_close
    qpdf --check "$work/doc.pdf" >/dev/null 2>&1 || fail "the saved file is no sound PDF"
    [ "$(rects "$work/doc.pdf")" -eq $(($(rects "$pdf") + 1)) ] || fail "the saved file lacks the rectangle"
    pdftoppm -r 20 -f 1 -l 1 -png "$pdf" "$work/before" && pdftoppm -r 20 -f 1 -l 1 -png "$work/doc.pdf" "$work/after"
    [ "$(differing "$work/before-1.png" "$work/after-1.png")" -gt 0 ] || fail "no rectangle on the saved page"
    ;;
  sticky-note)
    # The Sticky note tool (S) on a fresh installation: the first click asks
    # for the user's name, then makes the note there, its window 200 x 200
    # pixels, its text taking the keys typed (bare letters are no tool keys
    # then); a click in that text makes no other note. Saved in place, the
    # file holds the one note with its author, text and window size.
    open_copy 1000 800
    sleep 1
    "$xwin" key "doc.pdf - Folvo" s || fail "keys not typed"
    "$xwin" click "doc.pdf - Folvo" 300 300 || fail "no click"
    "$xwin" wait "User Name" 30 >/dev/null || fail "no User Name dialog"
    "$xwin" key "User Name" t e s t e r Return || fail "name not typed"
    "$xwin" none "User Name" 30 || fail "the User Name dialog stays"
    sleep 1
    "$xwin" key "doc.pdf - Folvo" a b c || fail "keys not typed"
    # In the note's text, 100 pixels into its window.
    "$xwin" click "doc.pdf - Folvo" 400 400 || fail "no click in the note"
    "$xwin" key "doc.pdf - Folvo" End space d e f || fail "keys not typed"
    save_and_close
    notes=$(python3 "$here/saved_notes.py" "$work/doc.pdf") || fail "no notes read"
    [ "$notes" = "tester|abc def|200 200" ] || fail "the saved notes: [$notes]"
    grep -q "^UserName=tester$" "$config/Folvo.ini" || fail "the name is not kept"
    ;;
  run-command)
    # The run command's part on a display (scripts/capture-run.sh) ends on
    # every file: one that opens is captured with a status of 0; a missing,
    # damaged or foreign file ends with the program's message, its message
    # box captured, and a status that is not 0.
    capture="$here/../../../scripts/capture-run.sh"
    cp "$pdf" "$work/good.pdf"
    printf '%%PDF-1.4\n1 0 obj <<\n' > "$work/damaged.pdf"
    printf 'GIF89a not a document' > "$work/picture.gif"
    for file in good.pdf missing.pdf damaged.pdf picture.gif; do
      rc=0
      timeout 150 bash "$capture" "$folvo" "$xwin" "$work/out-$file" "$work/$file" > "$work/said" 2>&1 || rc=$?
      if [ "$file" = good.pdf ]; then
        [ "$rc" -eq 0 ] || fail "$file: status $rc: $(cat "$work/said")"
        [ -s "$work/out-$file/folvo-window.png" ] || fail "$file: no window captured"
        continue
      fi
      [ "$rc" -ne 0 ] && [ "$rc" -ne 124 ] || fail "$file: status $rc: $(cat "$work/said")"
      grep -A2 "^Folvo: " "$work/said" | grep -q "$file" || fail "$file: no message naming it: $(cat "$work/said")"
      [ -s "$work/out-$file/folvo-message-1.png" ] || fail "$file: no message box captured"
      [ ! -f "$work/out-$file/folvo-window.png" ] || fail "$file: a window captured"
    done
    ;;
  hidden-export)
    # A hidden job without a document ends at once: the refusal on the
    # standard error, no window, a status that is not 0. With a document the
    # job asks its questions in their dialogs while the main window stays
    # hidden: /action=export writes Plain Text where the save dialog
    # proposes it and ends with 0; /action=threads, cancelled at its
    # dialog, ends with 1.
    rc=0
    timeout 60 "$folvo" /action=export > "$work/out" 2> "$work/said" || rc=$?
    [ "$rc" -eq 1 ] || fail "exit code $rc: $(cat "$work/said")"
    grep -q '^Folvo: This document is copy-protected' "$work/said" || fail "said: $(cat "$work/said")"
    mkdir -p "$config"
    printf '[Export]\nFormat=0\n' > "$config/Folvo.ini"
    cp "$pdf" "$work/doc.pdf"
    cd "$work"
    start "$work/doc.pdf" /action=export
    "$xwin" wait "Export As" 60 >/dev/null || fail "no Export As dialog"
    "$xwin" list | grep -q 'doc.pdf - Folvo' && fail "the main window shows"
    "$xwin" key "Export As" Return || fail "Export As not confirmed"
    "$xwin" wait "Save Content As" 30 >/dev/null || fail "no save dialog"
    sleep 1
    "$xwin" key "Save Content As" Return || fail "save not confirmed"
    finish
    [ "$rc" -eq 0 ] || fail "export: exit code $rc"
    # The page holds no text: the export is there and reads as pdftotext reads the page.
    [ -f "$work/doc.txt" ] || fail "no doc.txt: $(ls "$work")"
    words() { tr -s '[:space:]\f' ' ' | xargs; }
    [ "$(words < "$work/doc.txt")" = "$(pdftotext "$work/doc.pdf" - | words)" ] || fail "doc.txt: $(cat "$work/doc.txt")"
    start "$work/doc.pdf" /action=threads
    "$xwin" wait "Export As" 60 >/dev/null || fail "threads: no Export As dialog"
    "$xwin" key "Export As" Escape || fail "Escape not typed"
    finish
    [ "$rc" -eq 1 ] || fail "threads: exit code $rc"
    ;;
  print-to-file)
    # Print (Ctrl+P), then the system's print dialog, which prints the pages
    # the program's dialog chose; its Print to File writes the file
    # (output.pdf in the folder the program started in): the current page
    # (page 2, the green one) alone, then every page, each in its colour.
    # Where that file cannot be written (a folder stands at its name), one
    # message, the program's, says that printing failed and why, and the
    # program goes on.
    command -v pdftoppm >/dev/null || { echo "no pdftoppm: skipped"; exit 77; }
    cd "$work"
    # The program's messages, also told on the standard error.
    exec 2> >(tee -a "$work/said" >&2)
    open_copy 1000 800
    "$xwin" key "doc.pdf - Folvo" ctrl+Next || fail "keys not typed"
    # Whether page N of the printed file shows the colour R G B (0 to 1) over
    # a twelfth of it at least.
    printed_in() {
      pdftoppm -r 20 -f "$1" -l "$1" -singlefile "$work/output.pdf" "$work/printed" || return 1
      local share
      share=$(convert "$work/printed.ppm" -fx "(abs(r-$2)<0.12 && abs(g-$3)<0.12 && abs(b-$4)<0.12) ? 1 : 0" \
        -format '%[fx:mean]' info:)
      python3 -c "import sys; sys.exit(0 if float('$share') > 0.08 else 1)"
    }
    for range in current all unwritable; do
      rm -f "$work/output.pdf"
      if [ "$range" = unwritable ]; then mkdir "$work/output.pdf"; fi
      "$xwin" key "doc.pdf - Folvo" ctrl+p || fail "keys not typed"
      ours=$("$xwin" wait "Print" 30) || fail "no Print dialog"
      if [ "$range" = current ]; then keys=(alt+u Return); else keys=(alt+a Return); fi
      "$xwin" key "${ours%% *}" "${keys[@]}" || fail "dialog keys not typed"
      system=$(other_window Print "${ours%% *}" 100 0.2) || fail "no system print dialog after the program's"
      sleep 1
      # Its first printer, Print to File, then Print.
      "$xwin" click "${system%% *}" 100 90 || fail "no click on the printer"
      sleep 1
      "$xwin" key "${system%% *}" alt+p Return || fail "Print not typed"
      if [ "$range" = unwritable ]; then
        # The printing system gives up on the folder in its own time: a busy
        # machine can take far longer than a quiet one.
        message=""
        for _ in $(seq 300); do
          message=$("$xwin" list | grep -E '^0x[0-9a-f]+ Folvo$' | head -1 || true)
          [ -n "$message" ] && break
          sleep 0.3
        done
        [ -n "$message" ] || fail "unwritable: no message"
        sleep 1
        [ "$(grep -c '^Folvo: Printing failed$' "$work/said")" = 1 ] || fail "unwritable: said: $(cat "$work/said")"
        grep -q 'a folder that cannot be written' "$work/said" || fail "unwritable: no reason: $(cat "$work/said")"
        "$xwin" list | grep -q ' Folvo Error$' && fail "unwritable: a second message, the printing system's"
        "$xwin" key "${message%% *}" Return || fail "message not closed"
        "$xwin" none "${message%% *}" 30 || fail "the message stays"
        kill -0 "$pid" 2>/dev/null || fail "the program ended"
        continue
      fi
      for _ in $(seq 100); do [ -s "$work/output.pdf" ] && break; sleep 0.3; done
      [ -s "$work/output.pdf" ] || fail "$range: no output.pdf: $(ls "$work")"
      sleep 1
      pages=$(pdfinfo "$work/output.pdf" | awk '/^Pages:/ {print $2}')
      if [ "$range" = current ]; then
        [ "$pages" = 1 ] || fail "current page: $pages pages printed"
        printed_in 1 0 0.6 0.2 || fail "current page: page 2 is not the page printed"
      else
        [ "$pages" = 3 ] || fail "all pages: $pages pages printed"
        printed_in 1 0.2 0.4 0.8 || fail "all pages: page 1 is not printed first"
        printed_in 2 0 0.6 0.2 || fail "all pages: page 2 is not printed second"
        printed_in 3 0.8 0.2 0.2 || fail "all pages: page 3 is not printed third"
        # The letter pages on the printer's A4 paper: every page, as the
        # first, has white paper above and below its picture.
        for page in 1 2 3; do
          pdftoppm -r 20 -f "$page" -l "$page" -singlefile "$work/output.pdf" "$work/margins" || fail "pdftoppm"
          for edge in North South; do
            white=$(convert "$work/margins.ppm" -gravity "$edge" -crop 100%x3%+0+0 +repage -colorspace gray \
              -format '%[fx:minima]' info:)
            python3 -c "import sys; sys.exit(0 if float('$white') > 0.9 else 1)" ||
              fail "all pages: page $page is not white at its $edge edge ($white)"
          done
        done
      fi
    done
    kill "$pid" 2>/dev/null || true
    finish
    ;;
  small-text)
    # Fit in Window on a page of 12-point text, 6.5 pixels high there: the
    # window shows the page as the headless view paints it (the probe's
    # view at the window's size), its lines drawn as text, not as grey
    # bars. Ticking "Show small text as grey bars" in Preferences makes
    # them bars, and the choice is kept.
    open_copy 1000 600
    "$xwin" key "$title" ctrl+0 || fail "keys not typed"
    sleep 2
    import -window "${window%% *}" "$work/shot.png"
    # The view's client area: the workspace left and right of the page, and
    # its last column and row, where GTK draws the window's edge.
    read -r x y w h <<< "$(python3 "$here/picture_area.py" box "$work/shot.png" 128 128 128)" ||
      fail "no workspace in the window"
    w=$((w + 1)) h=$((h + 1))
    painted=$("$probe" view "$pdf" "$work/fitted.png" --page 1 --fit page --size "${w}x$h") || fail "probe view"
    read -r left _ right _ <<< "$(sed 's/.*page=\[\([0-9 ]*\)\].*/\1/' <<< "$painted")"
    # Eleven lines of text inside the page, between the notes' icons, which
    # the probe leaves out.
    band=$((h * 22 / 100))
    convert "$work/fitted.png" -crop "$((right - left - 4))x$((h * 28 / 100))+$((left + 2))+$band" +repage \
      "$work/lines.png"
    at=$(python3 "$here/find_picture.py" "$work/shot.png" "$work/lines.png") || fail "the window is not the view's page"
    [ "$at" = "$((x + left + 2)) $((y + band))" ] || fail "the lines are at $at, in the view at $((x + left + 2)) $((y + band))"
    bars() { python3 "$here/picture_area.py" count "$1" "$x" "$y" "$w" "$h" 150 150 150; }
    [ "$(bars "$work/shot.png")" -lt 500 ] || fail "the text is drawn as grey bars"
    "$xwin" key "$title" alt+e e || fail "menu keys not typed"
    "$xwin" wait "Preferences" 30 >/dev/null || fail "no Preferences dialog"
    "$xwin" key "Preferences" alt+g Return || fail "dialog keys not typed"
    "$xwin" none "Preferences" 30 || fail "the dialog stays"
    sleep 2
    import -window "${window%% *}" "$work/greek.png"
    [ "$(bars "$work/greek.png")" -gt 5000 ] || fail "the preference draws no grey bars"
    "$xwin" close "$title" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    grep -q 'Greek Small Text =true;' "$config/Folvo.cfg" || fail "Folvo.cfg: $(cat "$config/Folvo.cfg")"
    ;;
  spelling-language)
    # With no language chosen, Check Spelling (F7) follows the locale where
    # a dictionary for it is installed: under en_US "colour" is the first
    # suspect (the Spelling window waits on it); under de_DE, with no German
    # dictionary installed, UK English finds nothing and says so. The
    # window names the language it checks in ("English (US)"), not by its
    # code.
    spell=$(mktemp -d)
    python3 "$here/text_page.py" "$work/colour.pdf" "The colour of the sea" || fail "no page made"
    for locale in en_US.UTF-8 de_DE.UTF-8; do
      : > "$work/said"
      LANG=$locale LC_ALL='' LC_MESSAGES='' XDG_DATA_HOME="$spell" FOLVO_TEST=1 "$folvo" "$work/colour.pdf" 2> "$work/said" &
      pid=$!
      "$xwin" wait "colour.pdf - Folvo" 60 >/dev/null || fail "no window"
      sleep 1
      "$xwin" key "colour.pdf - Folvo" F7 || fail "keys not typed"
      "$xwin" wait "Spelling" 30 >/dev/null || fail "$locale: no Spelling window"
      sleep 2
      if [ "$locale" = en_US.UTF-8 ]; then
        grep -q 'spelling check is complete' "$work/said" && fail "en_US: colour was not a suspect"
        shown_texts Spelling > "$work/texts.txt"
        grep -qx 'text: Language: English (US)' "$work/texts.txt" || fail "en_US: $(cat "$work/texts.txt")"
        grep -q 'en_US' "$work/texts.txt" && fail "en_US: the language shown by its code"
      else
        grep -q '^Spelling: The spelling check is complete' "$work/said" || fail "de_DE: $(cat "$work/said")"
      fi
      kill "$pid" 2>/dev/null || true
      finish
    done
    rm -rf "$spell"
    ;;
  drop-file)
    # A PDF dropped from outside (XDND, as a file manager drops one) on the
    # page view of an open document: the dropped-file dialog "New Document"
    # asks what to do, and its first choice, Open (Return), opens it.
    open_copy 1000 800
    cp "$pdf" "$work/dropped file.pdf"
    "$xwin" drop "$title" 500 450 "$work/dropped file.pdf" || fail "the drop was not taken"
    "$xwin" wait "New Document" 30 >/dev/null || fail "no dropped-file dialog"
    sleep 1
    "$xwin" key "New Document" Return || fail "Return not typed"
    "$xwin" wait "dropped file.pdf - Folvo" 30 >/dev/null || fail "the dropped file was not opened"
    close_window "dropped file.pdf - Folvo"
    ;;
  spelling-change)
    # Check Spelling (F7) on a page with one nonsense word: the Spelling
    # window waits on it with the focus in "Change To:", where "blue" is
    # typed; Change (Alt+C) puts it in place, the check ends ("The spelling
    # check is complete", answered with Return) and the document is saved:
    # pdftotext reads the new word in the line, qpdf finds the file sound.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    spell=$(mktemp -d)
    python3 "$here/text_page.py" "$work/doc.pdf" "The qzxwv of the sea" || fail "no page made"
    mkdir -p "$config"
    printf '[GeneralInfo]\nUserName=Tester\n' > "$config/Folvo.ini"
    start_spelling "$spell"
    sleep 2
    # shellcheck disable=SC2046
    "$xwin" key "${spelling%% *}" ctrl+a $(key_names blue) alt+c || fail "keys not typed"
    for _ in $(seq 30); do grep -q 'spelling check is complete' "$work/said" && break; sleep 1; done
    grep -q 'spelling check is complete' "$work/said" || fail "the check did not end: $(cat "$work/said")"
    sleep 1
    complete=$("$xwin" list | grep ' Spelling$' | grep -v "^${spelling%% *} " | head -1)
    [ -n "$complete" ] || fail "no message box"
    "$xwin" key "${complete%% *}" Return || fail "Return not typed"
    "$xwin" none "=Spelling" 30 || fail "the Spelling window stays"
    save_and_close
    rm -rf "$spell"
    line=$(pdftotext "$work/doc.pdf" - | tr -s '[:space:]' ' ' | sed 's/^ //; s/ $//')
    [ "$line" = "The blue of the sea" ] || fail "pdftotext reads '$line'"
    qpdf --check "$work/doc.pdf" >/dev/null || fail "qpdf finds the saved file damaged"
    ;;
  spelling-stop)
    # Check Spelling (F7) on 400 pages of known words: the Spelling window
    # opens on the search, which goes on in steps between its events;
    # Escape while it searches closes the window at once, the check never
    # reaching its end ("The spelling check is complete" is not said). The
    # program stays responsive: its window then closes without asking
    # anything (nothing was changed) and it exits with 0.
    command -v qpdf >/dev/null || { echo "no qpdf: skipped"; exit 77; }
    spell=$(mktemp -d)
    python3 "$here/word_pages.py" "$work/doc.pdf" 400 || fail "no pages made"
    start_spelling "$spell"
    sleep 2
    grep -q 'spelling check is complete' "$work/said" && fail "the search ended before Escape"
    "$xwin" key "${spelling%% *}" Escape || fail "Escape not typed"
    "$xwin" none "=Spelling" 10 || fail "the Spelling window stays while it searches"
    sleep 1
    "$xwin" close "doc.pdf - Folvo" || fail "no window to close"
    finish
    rm -rf "$spell"
    [ "$rc" -eq 0 ] || fail "exit code $rc: $(cat "$work/said")"
    if grep -q 'spelling check is complete' "$work/said"; then fail "the search went on to its end"; fi
    ;;
  menu-walk)
    # Every enabled item of the menus, chosen once from the keyboard on a
    # small document (tests/app/windows/menu_walk.py), does something: it
    # opens a window (closed again at once), tells a message or changes the
    # window; Exit, chosen last, ends the program with a status of 0.
    mkdir -p "$config"
    printf '[GeneralInfo]\nUserName=Tester\n[Window Positions]\nMain=0 0 1200 970\n' > "$config/Folvo.ini"
    cp "$pdf" "$work/doc.pdf"
    cd "$work"
    "$folvo" "$work/doc.pdf" 2> "$work/said" & pid=$!
    window=$("$xwin" wait "doc.pdf - Folvo" 60) || fail "no window"
    sleep 2
    "$xwin" point "doc.pdf - Folvo" 600 700 || fail "no pointer moved"
    # Edit, Tools from the last item (the drawing tools while their bar
    # shows, the Hand last), Document, Text, Object, View, Help, and File
    # from the last item, Exit after everything else.
    python3 "$here/menu_walk.py" "$xwin" "${window%% *}" "$work/said" 1:down 6:up 3:down 4:down 5:down 2:down 7:down \
      0:up-last || fail "the menu walk stopped"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ;;
  tool-bar)
    # Every tool-bar button runs its command on a click, and the mouse-mode
    # buttons of both bars are one radio group showing the view's mode: a
    # click on the Rectangle presses it and releases the Hand, a click on
    # the Selection releases the Rectangle; the buttons show our artwork,
    # each found where librsvg draws its SVG file alike. The rectangle
    # dragged on the page is saved by the Save button.
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    mkdir -p "$config"
    printf '[GeneralInfo]\nUserName=Tester\n[Window Positions]\nMain=0 0 1200 970\n' > "$config/Folvo.ini"
    cp "$pdf" "$work/doc.pdf"
    cd "$work"
    start "$work/doc.pdf"
    window=$("$xwin" wait "doc.pdf - Folvo" 60) || fail "no window"
    sleep 2
    shot "$work/start.png"
    # Each enabled button, in the order of its bar: a letter in a box scores
    # above 0.2; a pressed button's own background keeps it below 0.12. Save
    # is greyed until the document changes: it is found after the drag.
    declare -A at
    last_x=0 last_y=0
    for name in open print actual-size fit-window fit-width hand zoom crop note article image-box select \
                pencil rectangle lines circles pen; do
      read -r x y score <<< "$(locate_button "$work/start.png" "$name")"
      python3 -c "import sys; sys.exit(0 if float('$score') < 0.12 else 1)" ||
        fail "the $name button does not show its artwork (best match $score at $x $y)"
      [ "$y" -gt "$last_y" ] || [ "$x" -gt "$last_x" ] || fail "the $name button stands out of order at $x $y"
      at[$name]="$x $y"
      last_x=$x last_y=$y
    done
    for name in "${!at[@]}"; do button_look "$work/start.png" "${at[$name]}" "$work/start-$name.png"; done
    # The Rectangle pressed, the Hand released, every other button as it was.
    read -r x y <<< "${at[rectangle]}"
    "$xwin" click "doc.pdf - Folvo" "$x" "$y" || fail "no click"
    sleep 1
    shot "$work/rectangle.png"
    for name in "${!at[@]}"; do
      button_look "$work/rectangle.png" "${at[$name]}" "$work/rectangle-$name.png"
      changed=$(differing "$work/start-$name.png" "$work/rectangle-$name.png")
      case "$name" in
        rectangle|hand) [ "$changed" -gt 0 ] || fail "the $name button did not change with the Rectangle chosen" ;;
        *) [ "$changed" -eq 0 ] || fail "the $name button changed with the Rectangle chosen" ;;
      esac
    done
    # A rectangle dragged on the page, then the Selection tool: the
    # Rectangle shows as it did at first, the Hand as it did just now.
    "$xwin" drag "doc.pdf - Folvo" 400 400 600 550 || fail "no drag"
    read -r x y <<< "${at[select]}"
    "$xwin" click "doc.pdf - Folvo" "$x" "$y" || fail "no click"
    sleep 1
    shot "$work/select.png"
    for name in rectangle hand select; do button_look "$work/select.png" "${at[$name]}" "$work/select-$name.png"; done
    [ "$(differing "$work/start-rectangle.png" "$work/select-rectangle.png")" -eq 0 ] || fail "the Rectangle stays pressed"
    [ "$(differing "$work/rectangle-hand.png" "$work/select-hand.png")" -eq 0 ] || fail "the Hand pressed again"
    [ "$(differing "$work/start-select.png" "$work/select-select.png")" -gt 0 ] || fail "the Selection is not pressed"
    # Fit in Window takes the zoom group's press from Fit Width.
    read -r x y <<< "${at[fit-window]}"
    "$xwin" click "doc.pdf - Folvo" "$x" "$y" || fail "no click"
    sleep 1
    shot "$work/fit.png"
    for name in fit-window fit-width; do button_look "$work/fit.png" "${at[$name]}" "$work/fit-$name.png"; done
    [ "$(differing "$work/start-fit-window.png" "$work/fit-fit-window.png")" -gt 0 ] || fail "Fit in Window not pressed"
    [ "$(differing "$work/start-fit-width.png" "$work/fit-fit-width.png")" -gt 0 ] || fail "Fit Width still pressed"
    # The document changed, Save shows its artwork between Open and Print.
    read -r x y score <<< "$(locate_button "$work/fit.png" save)"
    python3 -c "import sys; sys.exit(0 if float('$score') < 0.12 else 1)" ||
      fail "the save button does not show its artwork once the page changed (best match $score at $x $y)"
    read -r ox _ <<< "${at[open]}"
    read -r px _ <<< "${at[print]}"
    [ "$x" -gt "$ox" ] && [ "$x" -lt "$px" ] || fail "the save button stands out of order at $x $y"
    at[save]="$x $y"
    # Open asks for a file; Save writes the rectangle into the file.
    read -r x y <<< "${at[open]}"
    "$xwin" click "doc.pdf - Folvo" "$x" "$y" || fail "no click"
    "$xwin" wait "Select PDF file to edit" 30 >/dev/null || fail "Open showed no file dialog"
    "$xwin" key "Select PDF file to edit" Escape || fail "Escape not typed"
    "$xwin" none "Select PDF file to edit" 30 || fail "the file dialog stays"
    read -r x y <<< "${at[save]}"
    "$xwin" click "doc.pdf - Folvo" "$x" "$y" || fail "no click"
    for _ in $(seq 30); do [ -f "$work/Backup of doc.pdf" ] && break; sleep 0.5; done
    [ -f "$work/Backup of doc.pdf" ] || fail "the Save button saved nothing"
    "$xwin" close "doc.pdf - Folvo"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    if command -v qpdf >/dev/null; then qpdf --check "$work/doc.pdf" >/dev/null || fail "qpdf --check"; fi
    if command -v pdftoppm >/dev/null; then
      pdftoppm -r 20 -f 1 -l 1 -png "$pdf" "$work/before" && pdftoppm -r 20 -f 1 -l 1 -png "$work/doc.pdf" "$work/after"
      [ "$(differing "$work/before-1.png" "$work/after-1.png")" -gt 0 ] || fail "no rectangle on the saved page"
    fi
    ;;
  save-changes)
    # A changed document (its name marked "*" in the title) is not lost
    # unasked: Close, the window's close button and File > Open of another
    # file each ask Save, Don't Save or Cancel, and Cancel keeps it open and
    # the file as it was; Don't Save at the close button ends the program
    # leaving the file alone; Save at Close writes it.
    mkdir -p "$config"
    printf '[GeneralInfo]\nUserName=Tester\n[Window Positions]\nMain=0 0 1200 970\n' > "$config/Folvo.ini"
    cp "$pdf" "$work/doc.pdf"
    cp "$pdf" "$work/other.pdf"
    cd "$work"
    # Rotate Pages on the page shown: a change.
    change() {
      "$xwin" key "doc.pdf - Folvo" ctrl+r || fail "keys not typed"
      "$xwin" wait "Rotate Pages" 30 >/dev/null || fail "no Rotate Pages dialog"
      "$xwin" key "Rotate Pages" Return || fail "dialog keys not typed"
      "$xwin" wait "*doc.pdf - Folvo" 30 >/dev/null || fail "the title does not mark the change"
    }
    # Answers the save-changes question with KEY. Usage: answer KEY
    answer() {
      "$xwin" wait "Folvo" 30 >/dev/null
      for _ in $(seq 50); do "$xwin" list | grep -Eq '^0x[0-9a-f]+ Folvo$' && break; sleep 0.2; done
      "$xwin" list | grep -Eq '^0x[0-9a-f]+ Folvo$' || fail "no save-changes question"
      "$xwin" key "Folvo" "$1" || fail "answer not typed"
      sleep 1
    }
    kept() {
      "$xwin" list | grep -q ' \*doc.pdf - Folvo$' || fail "$1: the changed document is gone"
      cmp -s "$pdf" "$work/doc.pdf" || fail "$1: the file was written"
    }
    start "$work/doc.pdf"
    "$xwin" wait "doc.pdf - Folvo" 60 >/dev/null || fail "no window"
    change
    "$xwin" key "*doc.pdf - Folvo" ctrl+F4 || fail "keys not typed"
    answer Escape
    kept "Close, Cancel"
    "$xwin" close "*doc.pdf - Folvo" || fail "no window to close"
    answer Escape
    kept "close button, Cancel"
    "$xwin" key "*doc.pdf - Folvo" ctrl+o || fail "keys not typed"
    "$xwin" wait "Select PDF file to edit" 30 >/dev/null || fail "no file dialog"
    sleep 1
    "$xwin" key "Select PDF file to edit" o t h e r period p d f || fail "file name not typed"
    sleep 1  # the file name's completion settles first
    "$xwin" key "Select PDF file to edit" Return || fail "Return not typed"
    answer Escape
    kept "Open, Cancel"
    "$xwin" close "*doc.pdf - Folvo" || fail "no window to close"
    answer alt+n
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    cmp -s "$pdf" "$work/doc.pdf" || fail "Don't Save wrote the file"
    # Once more: Close and Save.
    start "$work/doc.pdf"
    "$xwin" wait "doc.pdf - Folvo" 60 >/dev/null || fail "no window the second time"
    change
    "$xwin" key "*doc.pdf - Folvo" ctrl+F4 || fail "keys not typed"
    answer alt+s
    "$xwin" wait "Folvo" 30 >/dev/null || fail "no window after the close"
    "$xwin" list | grep -q 'doc.pdf' && fail "the document is still open after Save"
    [ -f "$work/Backup of doc.pdf" ] || fail "Save wrote nothing"
    cmp -s "$pdf" "$work/doc.pdf" && fail "Save left the file as it was"
    "$xwin" close "Folvo"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    if command -v pdfinfo >/dev/null; then
      pdfinfo -f 1 -l 1 "$work/doc.pdf" | grep -Eq '^Page +1 rot: +90$' || fail "the page is not saved turned"
    fi
    ;;
  zoom)
    # The zoom box takes a zoom typed into it ("300", "250 %") and shows the
    # view's zoom; Control and the wheel zoom about the pointer, the page
    # point under it staying there.
    [ -f "$pdf" ] || { echo "no $pdf: skipped"; exit 77; }
    mkdir -p "$config"
    printf '[Window Positions]\nMain=0 0 600 900\n' > "$config/Folvo.ini"
    name=$(basename "$pdf")
    start "$pdf"
    window=$("$xwin" wait "$name - Folvo" 60) || fail "no window titled '$name - Folvo'"
    read -r _ _ width height <<< "$("$xwin" place "$name - Folvo")"
    top_left() { "$xwin" key "$name - Folvo" ctrl+Next ctrl+Prior || fail "keys not typed"; }
    "$xwin" key "$name - Folvo" ctrl+1 || fail "keys not typed"
    top_left
    sleep 2
    shot "$work/actual.png"
    "$xwin" key "$name - Folvo" ctrl+equal || fail "keys not typed"
    top_left
    sleep 2
    shot "$work/larger.png"
    # The zoom box's text: the first thing from the left along the window's
    # bottom that changed (the Back button right of it may have too).
    read -r left top _ bottom <<< "$(python3 "$here/changed_box.py" "$work/actual.png" "$work/larger.png" \
      0 $((height - 30)) "$width" "$height")" || fail "the zoom box shows no other zoom"
    box_x=$((left + 2)) box_y=$(((top + bottom) / 2))
    for typed in "3 0 0:3" "2 5 0 space shift+percent:2.5"; do
      keys=${typed%%:*} zoom=${typed##*:}
      "$xwin" click "$name - Folvo" "$box_x" "$box_y" || fail "no click"
      # shellcheck disable=SC2086
      "$xwin" key "$name - Folvo" ctrl+a BackSpace $keys Return || fail "zoom not typed"
      top_left
      shows_page 1 "the zoom typed ($keys) is not applied" "$zoom"
    done
    # Control and the wheel at a point of page 1 at its actual size.
    "$xwin" key "$name - Folvo" ctrl+1 || fail "keys not typed"
    top_left
    "$probe" view "$pdf" "$work/band.png" --page 1 --zoom 1 --size 300x200 >/dev/null || fail "probe view"
    read -r x y <<< "$(find_in_window "$work/band.png" "$work/at-1.png")" || fail "page 1 is not shown"
    px=$((x + 200)) py=$((y + 150))
    "$xwin" wheel "$name - Folvo" "$px" "$py" 1 ctrl || fail "no wheel"
    "$probe" view "$pdf" "$work/larger-page.png" --page 1 --zoom 1.5 --size 700x500 >/dev/null || fail "probe view"
    crop "$work/larger-page.png" 160x80+220+185 "$work/around.png"
    read -r ax ay <<< "$(find_in_window "$work/around.png" "$work/wheel.png")" ||
      fail "the page is not shown at 1.5 times its size after the wheel"
    dx=$((ax + 80 - px)) dy=$((ay + 40 - py))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "the point under the pointer moved by $dx $dy"
    "$xwin" close "$name - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ;;
  page-counter)
    # Deleting the last page while the first is shown: the navigation bar
    # counts the pages left ("1/4"), as it does for a copy of the document
    # without that page.
    [ -f "$pdf" ] || { echo "no $pdf: skipped"; exit 77; }
    command -v qpdf >/dev/null || { echo "no qpdf: skipped"; exit 77; }
    mkdir -p "$config"
    printf '[Window Positions]\nMain=0 0 800 900\n' > "$config/Folvo.ini"
    cp "$pdf" "$work/doc.pdf"
    qpdf "$pdf" --pages "$pdf" 1-4 -- "$work/four.pdf" || fail "qpdf"
    start "$work/four.pdf"
    window=$("$xwin" wait "four.pdf - Folvo" 60) || fail "no window"
    read -r _ _ width height <<< "$("$xwin" place "four.pdf - Folvo")"
    sleep 2
    shot "$work/four-1.png"
    "$xwin" key "four.pdf - Folvo" ctrl+Next || fail "keys not typed"
    sleep 2
    shot "$work/four-2.png"
    # The page buttons and the counter: what changed from the bottom's left.
    read -r _ top right bottom <<< "$(python3 "$here/changed_box.py" "$work/four-1.png" "$work/four-2.png" \
      0 $((height - 30)) $((width / 2)) "$height")" || fail "the counter did not move with the page"
    counter="$((right + 30))x$((bottom - top))+0+$top"
    "$xwin" close "four.pdf - Folvo"
    finish
    start "$work/doc.pdf"
    window=$("$xwin" wait "doc.pdf - Folvo" 60) || fail "no window"
    sleep 1
    shot "$work/five.png"
    "$xwin" key "doc.pdf - Folvo" alt+d d || fail "menu keys not typed"
    "$xwin" wait "Delete Pages" 30 >/dev/null || fail "no Delete Pages dialog"
    sleep 1
    "$xwin" key "Delete Pages" Tab ctrl+a 5 Tab ctrl+a 5 Return || fail "dialog keys not typed"
    "$xwin" none "Delete Pages" 30 || fail "the dialog stays"
    sleep 2
    shot "$work/deleted.png"
    for picture in four-1 five deleted; do crop "$work/$picture.png" "$counter" "$work/counter-$picture.png"; done
    [ "$(differing "$work/counter-four-1.png" "$work/counter-five.png")" -gt 0 ] || fail "1/5 looks like 1/4"
    [ "$(differing "$work/counter-four-1.png" "$work/counter-deleted.png")" -eq 0 ] ||
      fail "the counter does not count the pages left"
    kill "$pid" 2>/dev/null || true
    finish
    ;;
  find-beside)
    # Find Next shows the word found on the page, and the Find window, put
    # over where the word stands, steps aside so that the word shows.
    [ -f "$pdf" ] || { echo "no $pdf: skipped"; exit 77; }
    command -v pdftotext >/dev/null || { echo "no pdftotext: skipped"; exit 77; }
    mkdir -p "$config"
    printf '[Window Positions]\nMain=0 0 1000 900\n' > "$config/Folvo.ini"
    name=$(basename "$pdf")
    start "$pdf"
    window=$("$xwin" wait "$name - Folvo" 60) || fail "no window titled '$name - Folvo'"
    "$xwin" key "$name - Folvo" ctrl+1 ctrl+Next ctrl+Prior || fail "keys not typed"
    "$probe" view "$pdf" "$work/band.png" --page 1 --zoom 1 --size 300x200 >/dev/null || fail "probe view"
    read -r x y <<< "$(find_in_window "$work/band.png" "$work/page.png")" || fail "page 1 is not shown"
    # The first "testing" of page 1 in points from its top left corner:
    # pixels from the page's corner at its actual size.
    read -r left top right bottom <<< "$(pdftotext -bbox -f 1 -l 1 "$pdf" - |
      sed -n 's/.*xMin="\([0-9.]*\)" yMin="\([0-9.]*\)" xMax="\([0-9.]*\)" yMax="\([0-9.]*\)">testing<.*/\1 \2 \3 \4/p' |
      head -1 | awk -v x="$x" -v y="$y" '{ printf "%d %d %d %d", x + $1, y + $2, x + $3 + 1, y + $4 + 1 }')"
    [ -n "$bottom" ] || fail "no word 'testing' on page 1"
    "$xwin" key "$name - Folvo" ctrl+f || fail "keys not typed"
    "$xwin" wait "Find" 30 >/dev/null || fail "no Find window"
    "$xwin" move "Find" $((left - 20)) $((top - 10)) || fail "the Find window did not move"
    "$xwin" key "Find" t e s t i n g Return || fail "keys not typed"
    sleep 2
    read -r fx fy fw fh <<< "$("$xwin" place "Find")"
    [ "$fx" -lt "$right" ] && [ "$left" -lt $((fx + fw)) ] && [ "$fy" -lt "$bottom" ] && [ "$top" -lt $((fy + fh)) ] &&
      fail "the Find window ($fx $fy $fw $fh) covers the word found ($left $top $right $bottom)"
    # The word is marked where it stands: inverted, it differs from the page.
    shot "$work/found.png"
    crop "$work/found.png" "$((right - left))x$((bottom - top))+$left+$top" "$work/word-found.png"
    crop "$work/page.png" "$((right - left))x$((bottom - top))+$left+$top" "$work/word-page.png"
    [ "$(differing "$work/word-found.png" "$work/word-page.png")" -gt 0 ] || fail "the word found is not marked"
    "$xwin" close "$name - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ;;
  image-repaint)
    # A picture inserted on the page (Document > Insert Image) shows in the
    # window's repaints while a modal dialog (Document Properties) is open
    # and moved over it and away, as it did before the dialog.
    mkdir -p "$config"
    printf '[Window Positions]\nMain=0 0 1000 900\n' > "$config/Folvo.ini"
    cp "$pdf" "$work/doc.pdf"
    convert -size 120x80 xc:red -fill blue -draw "rectangle 20,20 100,60" "$work/picture.png" || fail "convert"
    start "$work/doc.pdf"
    window=$("$xwin" wait "doc.pdf - Folvo" 60) || fail "no window"
    read -r _ _ width height <<< "$("$xwin" place "doc.pdf - Folvo")"
    sleep 2
    shot "$work/before.png"
    "$xwin" key "doc.pdf - Folvo" alt+d i i Return || fail "menu keys not typed"
    "$xwin" wait "Select image file" 30 >/dev/null || fail "no file dialog"
    sleep 1
    # shellcheck disable=SC2046
    "$xwin" key "Select image file" $(key_names "$work/picture.png") || fail "file name not typed"
    sleep 1  # the file name's completion settles first
    "$xwin" key "Select image file" Return || fail "Return not typed"
    "$xwin" none "Select image file" 30 || fail "the file dialog stays"
    sleep 2
    shot "$work/inserted.png"
    read -r left top right bottom <<< "$(python3 "$here/changed_box.py" "$work/before.png" "$work/inserted.png" \
      0 150 "$width" $((height - 60)))" || fail "no picture inserted"
    picture="$((right - left))x$((bottom - top))+$left+$top"
    "$xwin" key "*doc.pdf - Folvo" ctrl+d || fail "keys not typed"
    "$xwin" wait "Document Properties" 30 >/dev/null || fail "no Document Properties dialog"
    "$xwin" move "Document Properties" $(((left + right) / 2 - 50)) $(((top + bottom) / 2 - 50)) || fail "no move"
    "$xwin" move "Document Properties" $((width - 100)) $((height - 100)) || fail "no move"
    sleep 2
    shot "$work/repainted.png"
    crop "$work/inserted.png" "$picture" "$work/picture-inserted.png"
    crop "$work/repainted.png" "$picture" "$work/picture-repainted.png"
    [ "$(differing "$work/picture-inserted.png" "$work/picture-repainted.png")" -eq 0 ] ||
      fail "the picture is not repainted while the dialog is open"
    "$xwin" key "Document Properties" Escape || fail "Escape not typed"
    kill "$pid" 2>/dev/null || true
    finish
    ;;
  look)
    # Without a stored place the window opens centred on the screen, four
    # fifths of its width and nine tenths of its height. The status bar
    # tells what a tool button does while the pointer is over it and what a
    # menu item does while it is highlighted, and says "Ready" again after.
    name=$(basename "$pdf")
    start "$pdf"
    window=$("$xwin" wait "$name - Folvo" 60) || fail "no window titled '$name - Folvo'"
    import -window root "$work/screen.png"
    read -r screen_width screen_height <<< "$(identify -format '%w %h' "$work/screen.png")"
    read -r x y width height <<< "$("$xwin" place "$name - Folvo")"
    [ "$width" -eq $((screen_width * 4 / 5)) ] && [ "$height" -eq $((screen_height * 9 / 10)) ] ||
      fail "the window is $width x $height on a screen of $screen_width x $screen_height"
    [ "$x" -eq $(((screen_width - width) / 2)) ] && [ "$y" -eq $(((screen_height - height) / 2)) ] ||
      fail "the window stands at $x $y"
    status="$((width * 2 / 5))x30+$((width * 3 / 5))+$((height - 30))"
    sleep 2
    shot "$work/idle.png"
    read -r bx by _ <<< "$(locate_button "$work/idle.png" zoom)"
    "$xwin" point "$name - Folvo" "$bx" "$by" || fail "the pointer did not move"
    sleep 1
    shot "$work/over-tool.png"
    "$xwin" point "$name - Folvo" $((width / 2)) $((height / 2)) || fail "the pointer did not move"
    sleep 1
    shot "$work/left-tool.png"
    "$xwin" key "$name - Folvo" alt+f Down || fail "menu keys not typed"
    sleep 1
    shot "$work/in-menu.png"
    "$xwin" key "$name - Folvo" Escape Escape || fail "Escape not typed"
    sleep 1
    shot "$work/menu-closed.png"
    for picture in idle over-tool left-tool in-menu menu-closed; do
      crop "$work/$picture.png" "$status" "$work/status-$picture.png"
    done
    [ "$(differing "$work/status-idle.png" "$work/status-over-tool.png")" -gt 0 ] || fail "no prompt over the tool"
    [ "$(differing "$work/status-idle.png" "$work/status-left-tool.png")" -eq 0 ] || fail "the tool's prompt stays"
    [ "$(differing "$work/status-idle.png" "$work/status-in-menu.png")" -gt 0 ] || fail "no prompt in the menu"
    [ "$(differing "$work/status-over-tool.png" "$work/status-in-menu.png")" -gt 0 ] || fail "one prompt for all"
    [ "$(differing "$work/status-idle.png" "$work/status-menu-closed.png")" -eq 0 ] || fail "the menu's prompt stays"
    "$xwin" close "$name - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    grep -q "^Main=$x $y $width $height$" "$config/Folvo.ini" || fail "stored: $(cat "$config/Folvo.ini")"
    ;;
  recover)
    # A newer autosave copy is offered when the file opens; Yes opens it as
    # "doc(recovered).pdf", marked as changed, and GTK has nothing to say
    # about the window's pieces on the way.
    cp "$pdf" "$work/doc.pdf"
    cp "$pdf" "$work/doc(autosave).pdf"
    touch -d '+1 minute' "$work/doc(autosave).pdf"
    "$folvo" "$work/doc.pdf" 2> "$work/errors.txt" & pid=$!
    for _ in $(seq 300); do "$xwin" list | grep -Eq '^0x[0-9a-f]+ Folvo$' && break; sleep 0.2; done
    "$xwin" list | grep -Eq '^0x[0-9a-f]+ Folvo$' || fail "no offer of the autosave copy"
    "$xwin" key "Folvo" Return || fail "Return not typed"
    "$xwin" wait "*doc(recovered).pdf - Folvo" 60 >/dev/null || fail "the copy is not open: $("$xwin" list)"
    [ -f "$work/doc(recovered).pdf" ] && [ ! -f "$work/doc(autosave).pdf" ] || fail "files: $(ls "$work")"
    sleep 2
    "$xwin" close "*doc(recovered).pdf - Folvo" || fail "no window to close"
    for _ in $(seq 50); do "$xwin" list | grep -Eq '^0x[0-9a-f]+ Folvo$' && break; sleep 0.2; done
    "$xwin" key "Folvo" alt+n || fail "Don't Save not typed"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ! grep -E 'Gtk-(CRITICAL|WARNING)' "$work/errors.txt" || fail "GTK complained"
    ;;
  nudge-object)
    # The red square of a corpus page (a path, its top left corner at 85, 113
    # from the page's top left) selected by a click and nudged with
    # Shift+Right held for three presses: one undo step, which Undo takes
    # back whole (the page saved then draws as the source does); nudged
    # again and saved, it stands 30 points to the right and nothing else
    # moved (mutool trace of the two files).
    open_copy 1200 970 a.pdf Tester
    read -r x y <<< "$(page_corner)"
    "$xwin" click "a.pdf - Folvo" $((x + 100)) $((y + 130)) || fail "no click"
    "$xwin" key "a.pdf - Folvo" 'shift+Right*3' ctrl+z || fail "keys not typed"
    save_and_wait "a.pdf - Folvo" "$work/a.pdf"
    renders_as_source "$work/a.pdf" "Undo did not bring the page back"
    "$xwin" key "a.pdf - Folvo" v || fail "keys not typed"
    "$xwin" click "a.pdf - Folvo" $((x + 100)) $((y + 130)) || fail "no click"
    "$xwin" key "a.pdf - Folvo" 'shift+Right*3' || fail "keys not typed"
    save_and_wait "a.pdf - Folvo" "$work/a.pdf"
    python3 "$here/trace_boxes.py" "$pdf" "$work/a.pdf" 1 0,1 30 0 || fail "not moved 30 points right alone"
    qpdf --check "$work/a.pdf" >/dev/null || fail "qpdf --check"
    close_window "a.pdf - Folvo"
    ;;
  scale-image)
    # The picture of a corpus page (300 x 200 pixels at 72 dpi, its top
    # right corner at 447.6, 229.3 from the page's top left) scaled by that
    # corner's handle 150 pixels to the right at actual size: saved, it
    # spans 450 points, 48 pixels an inch across and 72 up (pdfimages -list).
    open_copy 1200 970 a.pdf Tester
    read -r x y <<< "$(page_corner)"
    "$xwin" click "a.pdf - Folvo" $((x + 300)) $((y + 330)) || fail "no click"
    "$xwin" drag "a.pdf - Folvo" $((x + 447)) $((y + 229)) $((x + 597)) $((y + 229)) || fail "no drag"
    save_and_wait "a.pdf - Folvo" "$work/a.pdf"
    pdfimages -list "$work/a.pdf" | awk 'NR == 3 {print $4, $5, $13, $14}' > "$work/images.txt"
    [ "$(cat "$work/images.txt")" = "300 200 48 72" ] || fail "pdfimages -list: $(cat "$work/images.txt")"
    qpdf --check "$work/a.pdf" >/dev/null || fail "qpdf --check"
    close_window "a.pdf - Folvo"
    ;;
  image-properties)
    # The right button on the picture of a corpus page in the Select mode:
    # the context menu ends with the picture's items, Image Properties...
    # and Replace Image...; the first shows the picture's attributes until
    # OK, and the dialog's place is kept for the next time.
    export FOLVO_TEST=1
    open_copy 1200 970 a.pdf Tester 2> "$work/said"
    read -r x y <<< "$(page_corner)"
    "$xwin" rclick "a.pdf - Folvo" $((x + 300)) $((y + 330)) || fail "no right click"
    sleep 1
    "$xwin" key "a.pdf - Folvo" Up Up Return || fail "menu keys not typed"
    "$xwin" wait "Image Properties" 30 >/dev/null || fail "no Image Properties"
    "$xwin" key "Image Properties" Return || fail "Image Properties not confirmed"
    "$xwin" none "Image Properties" 30 || fail "Image Properties stays"
    close_window "a.pdf - Folvo"
    grep -q "^ImagePropsDialog=" "$config/Folvo.ini" || fail "the dialog's place is not kept"
    # The picture has no OPI dictionary: the list says so on a row of its
    # own, and every row is shown whole.
    shown_texts "Image Properties" > "$work/rows.txt"
    grep -qx 'row: No OPI information found | ' "$work/rows.txt" || fail "rows: $(cat "$work/rows.txt")"
    grep -qx 'row: Size(pixels) | 300x200 px' "$work/rows.txt" || fail "rows: $(cat "$work/rows.txt")"
    grep -q '(cut)' "$work/rows.txt" && fail "a row is cut: $(cat "$work/rows.txt")"
    ;;
  scale-image-shift)
    # The same corner dragged 150 pixels right and 100 up with Shift held:
    # the smaller move, 100 up, decides, and the width follows in
    # proportion; saved, the picture spans 450 by 300 points, 48 pixels an
    # inch both ways.
    open_copy 1200 970 a.pdf Tester
    read -r x y <<< "$(page_corner)"
    "$xwin" click "a.pdf - Folvo" $((x + 300)) $((y + 330)) || fail "no click"
    "$xwin" drag "a.pdf - Folvo" $((x + 447)) $((y + 229)) $((x + 597)) $((y + 129)) shift || fail "no drag"
    save_and_wait "a.pdf - Folvo" "$work/a.pdf"
    pdfimages -list "$work/a.pdf" | awk 'NR == 3 {print $4, $5, $13, $14}' > "$work/images.txt"
    [ "$(cat "$work/images.txt")" = "300 200 48 48" ] || fail "pdfimages -list: $(cat "$work/images.txt")"
    qpdf --check "$work/a.pdf" >/dev/null || fail "qpdf --check"
    close_window "a.pdf - Folvo"
    ;;
  paste-between)
    # The red square copied in one program's window and pasted into a
    # second program's window on another copy of the page: saved, the
    # second file draws it once more (two more painted paths) and passes
    # qpdf --check.
    open_copy 1200 970 a.pdf Tester
    first=$pid
    read -r x y <<< "$(page_corner)"
    "$xwin" click "a.pdf - Folvo" $((x + 100)) $((y + 130)) || fail "no click"
    "$xwin" key "a.pdf - Folvo" ctrl+c || fail "Control+C not typed"
    cp "$pdf" "$work/b.pdf"
    start "$work/b.pdf"
    "$xwin" wait "b.pdf - Folvo" 60 >/dev/null || fail "no second window"
    sleep 2
    "$xwin" key "b.pdf - Folvo" ctrl+v || fail "Control+V not typed"
    save_and_wait "b.pdf - Folvo" "$work/b.pdf"
    qpdf --check "$work/b.pdf" >/dev/null || fail "qpdf --check of the pasted copy"
    [ "$(painted "$work/b.pdf")" -eq $(($(painted "$pdf") + 2)) ] || fail "not pasted: $(painted "$work/b.pdf") paths"
    close_window "b.pdf - Folvo"
    pid=$first
    close_window "a.pdf - Folvo"
    ;;
  drag-object)
    # The red square dragged at once (no click before) 50 pixels right and
    # 40 down at actual size: Undo takes the one "Move" back whole (the file
    # saved then draws as the source does); dragged again and saved, it
    # stands 50 points right and 40 lower and nothing else moved.
    open_copy 1200 970 a.pdf Tester
    read -r x y <<< "$(page_corner)"
    drag_red() { "$xwin" drag "a.pdf - Folvo" $((x + 100)) $((y + 130)) $((x + 150)) $((y + 170)) || fail "no drag"; }
    drag_red
    "$xwin" key "a.pdf - Folvo" ctrl+z || fail "Control+Z not typed"
    save_and_wait "a.pdf - Folvo" "$work/a.pdf"
    python3 "$here/trace_boxes.py" "$pdf" "$work/a.pdf" 1 "" 0 0 || fail "Undo did not put it back"
    "$xwin" key "a.pdf - Folvo" v || fail "V not typed"
    drag_red
    save_and_wait "a.pdf - Folvo" "$work/a.pdf"
    python3 "$here/trace_boxes.py" "$pdf" "$work/a.pdf" 1 0,1 50 40 0.1 || fail "not moved 50 right and 40 down alone"
    qpdf --check "$work/a.pdf" >/dev/null || fail "qpdf --check"
    close_window "a.pdf - Folvo"
    ;;
  rotate-object)
    # The red square selected: the tracker shows around it, its handles
    # standing out past its corners. The Rotate tool chosen by its key, a
    # click 40 pixels right of and below the square's centre puts the
    # rotation centre's marker there. A drag about it with Shift held that
    # ends 49 degrees round snaps to 45: saved, the square's box is its
    # side times the root of two, about its centre turned 45 degrees about
    # the click, and nothing else moved.
    open_copy 1200 970 a.pdf Tester
    read -r x y <<< "$(page_corner)"
    sleep 1
    shot "$work/plain.png"
    "$xwin" click "a.pdf - Folvo" $((x + 100)) $((y + 130)) || fail "no click"
    sleep 1
    shot "$work/tracked.png"
    page_box() { echo $x $y $((x + 560)) $((y + 760)); }
    read -r l t r b <<< "$(python3 "$here/changed_box.py" "$work/plain.png" "$work/tracked.png" $(page_box))"
    # The square's stroke reaches 2.8 points past its 85, 113, 255, 283.
    [ $((x + 75)) -le "$l" ] && [ "$l" -le $((x + 82)) ] && [ $((y + 103)) -le "$t" ] && [ "$t" -le $((y + 110)) ] &&
      [ $((x + 258)) -le "$r" ] && [ "$r" -le $((x + 266)) ] && [ $((y + 286)) -le "$b" ] && [ "$b" -le $((y + 294)) ] ||
      fail "the tracker spans $l $t $r $b, the page's corner at $x $y"
    px=$((x + 210)) py=$((y + 238))
    "$xwin" key "a.pdf - Folvo" r || fail "R not typed"
    "$xwin" click "a.pdf - Folvo" $px $py || fail "no click in the Rotate mode"
    sleep 1
    shot "$work/centred.png"
    read -r l t r b <<< "$(python3 "$here/changed_box.py" "$work/tracked.png" "$work/centred.png" $(page_box))"
    [ $((px - 16)) -le "$l" ] && [ "$r" -le $((px + 16)) ] && [ $((py - 16)) -le "$t" ] && [ "$b" -le $((py + 16)) ] ||
      fail "the centre's marker spans $l $t $r $b, the click at $px $py"
    "$xwin" drag "a.pdf - Folvo" $((px + 100)) $py $((px + 60)) $((py - 70)) shift || fail "no drag"
    save_and_wait "a.pdf - Folvo" "$work/a.pdf"
    python3 - "$here" "$pdf" "$work/a.pdf" <<'CHECK' || fail "not turned by 45 degrees about the click alone"
import math, sys
sys.path.insert(0, sys.argv[1])
import trace_boxes
before, _ = trace_boxes.elements(sys.argv[2], 1)
after, _ = trace_boxes.elements(sys.argv[3], 1)
assert len(before) == len(after), (len(before), len(after))
b, a = before[0][1], after[0][1]
side = (b[2] - b[0]) * math.sqrt(2)
assert abs(a[2] - a[0] - side) < 1 and abs(a[3] - a[1] - side) < 1, (b, a)
# The centre (170.08, 198.43) turned anti-clockwise on the page about the
# click (210, 238), y counted downwards.
cx, cy = (b[0] + b[2]) / 2 - 210, (b[1] + b[3]) / 2 - 238
c = math.cos(math.pi / 4)
want = (210 + c * (cx + cy), 238 + c * (cy - cx))
got = ((a[0] + a[2]) / 2, (a[1] + a[3]) / 2)
assert all(abs(p - q) < 2 for p, q in zip(got, want)), (got, want)
for (tag, r), (tag2, r2) in list(zip(before, after))[2:]:
    assert tag == tag2 and all(abs(p - q) < 0.01 for p, q in zip(r, r2)), (tag, r, r2)
CHECK
    qpdf --check "$work/a.pdf" >/dev/null || fail "qpdf --check"
    close_window "a.pdf - Folvo"
    ;;
  lock-keys)
    # The red square locked with Control+L: a drag over it moves nothing,
    # also once saved and opened again (the file draws as the source does).
    # Unlock All (Control+Shift+L) frees it: dragged then, saved, it stands
    # 50 points right and 40 lower.
    open_copy 1200 970 a.pdf Tester
    read -r x y <<< "$(page_corner)"
    drag_red() { "$xwin" drag "a.pdf - Folvo" $((x + 100)) $((y + 130)) $((x + 150)) $((y + 170)) || fail "no drag"; }
    "$xwin" click "a.pdf - Folvo" $((x + 100)) $((y + 130)) || fail "no click"
    "$xwin" key "a.pdf - Folvo" ctrl+l || fail "Control+L not typed"
    drag_red
    save_and_wait "a.pdf - Folvo" "$work/a.pdf"
    python3 "$here/trace_boxes.py" "$pdf" "$work/a.pdf" 1 "" 0 0 || fail "a locked object moved"
    "$xwin" key "a.pdf - Folvo" v || fail "V not typed"
    drag_red
    "$xwin" key "a.pdf - Folvo" ctrl+shift+l || fail "Control+Shift+L not typed"
    drag_red
    save_and_wait "a.pdf - Folvo" "$work/a.pdf"
    python3 "$here/trace_boxes.py" "$pdf" "$work/a.pdf" 1 0,1 50 40 0.1 || fail "not moved once unlocked"
    qpdf --check "$work/a.pdf" >/dev/null || fail "qpdf --check"
    close_window "a.pdf - Folvo"
    ;;
  toggle-and-order)
    # The red square clicked, the blue one added with Shift, the green one
    # added and taken out again with Shift, and Send To Back typed
    # (Control+Shift+M): Undo takes the one step back (the file saved then
    # draws as the source does); done again and saved, the red and blue
    # squares are drawn before the green one.
    open_copy 1200 970 a.pdf Tester
    read -r x y <<< "$(page_corner)"
    to_back() {
      "$xwin" click "a.pdf - Folvo" $((x + 100)) $((y + 130)) || fail "no click"
      "$xwin" click "a.pdf - Folvo" $((x + 210)) $((y + 300)) shift || fail "no Shift-click on blue"
      "$xwin" click "a.pdf - Folvo" $((x + 150)) $((y + 300)) shift || fail "no Shift-click on green"
      "$xwin" click "a.pdf - Folvo" $((x + 150)) $((y + 300)) shift || fail "no second Shift-click on green"
      "$xwin" key "a.pdf - Folvo" ctrl+shift+m || fail "Control+Shift+M not typed"
    }
    to_back
    "$xwin" key "a.pdf - Folvo" ctrl+z || fail "Control+Z not typed"
    save_and_wait "a.pdf - Folvo" "$work/a.pdf"
    renders_as_source "$work/a.pdf" "Undo did not bring the page back"
    "$xwin" key "a.pdf - Folvo" v || fail "V not typed"
    to_back
    save_and_wait "a.pdf - Folvo" "$work/a.pdf"
    fills() { mutool trace "$1" 1 | sed -n 's/.*<fill_path .* color="\([^"]*\)".*/\1/p' | tr '\n' '/'; }
    [ "$(fills "$work/a.pdf")" = "1 0 0/0 0 1/0 1 0/" ] || fail "fill order: $(fills "$work/a.pdf")"
    close_window "a.pdf - Folvo"
    ;;
  paste-within)
    # The red square copied and pasted in the same window: Undo takes the
    # paste away whole (the file saved then draws as the source does);
    # pasted again and saved, the page draws it once more (two more
    # painted paths) and passes qpdf --check.
    open_copy 1200 970 a.pdf Tester
    read -r x y <<< "$(page_corner)"
    "$xwin" click "a.pdf - Folvo" $((x + 100)) $((y + 130)) || fail "no click"
    "$xwin" key "a.pdf - Folvo" ctrl+c ctrl+v ctrl+z || fail "keys not typed"
    save_and_wait "a.pdf - Folvo" "$work/a.pdf"
    python3 "$here/trace_boxes.py" "$pdf" "$work/a.pdf" 1 "" 0 0 || fail "Undo did not take the paste away"
    "$xwin" key "a.pdf - Folvo" ctrl+v || fail "Control+V not typed"
    save_and_wait "a.pdf - Folvo" "$work/a.pdf"
    qpdf --check "$work/a.pdf" >/dev/null || fail "qpdf --check of the pasted copy"
    [ "$(painted "$work/a.pdf")" -eq $(($(painted "$pdf") + 2)) ] || fail "not pasted: $(painted "$work/a.pdf") paths"
    close_window "a.pdf - Folvo"
    ;;
  band-empty)
    # A band over the empty lower part of a corpus page selects nothing:
    # Delete then takes nothing away, the window shows the page as before
    # and the document closes without a question, its file unchanged.
    open_copy 1200 970 a.pdf Tester
    read -r x y <<< "$(page_corner)"
    sleep 1
    shot "$work/before.png"
    "$xwin" drag "a.pdf - Folvo" $((x + 100)) $((y + 600)) $((x + 400)) $((y + 750)) || fail "no drag"
    "$xwin" key "a.pdf - Folvo" Delete || fail "Delete not typed"
    sleep 1
    shot "$work/after.png"
    crop "$work/before.png" "560x760+$x+$y" "$work/page-before.png"
    crop "$work/after.png" "560x760+$x+$y" "$work/page-after.png"
    [ "$(differing "$work/page-before.png" "$work/page-after.png")" -eq 0 ] || fail "the band changed the page shown"
    close_window "a.pdf - Folvo"
    cmp -s "$pdf" "$work/a.pdf" || fail "the file changed"
    ;;
  crop-tool)
    # The Crop tool (C): a marquee dragged on page 1 at actual size becomes
    # the crop rectangle, whose bottom right handle then sizes it; Enter
    # hands it to Crop Pages, whose OK crops the page shown. Ctrl+Z undoes
    # the crop: saved, page 1 keeps its own box. Cropped again and saved,
    # page 1's CropBox is the rectangle as sized, page 2's as it was.
    python3 "$here/page_boxes.py" crop "$pdf" 1 0 0 612 792 || fail "the original is not as this test expects"
    open_page_one
    crop_page_one() {
      "$xwin" key "$name - Folvo" c || fail "C not typed"
      "$xwin" drag "$name - Folvo" $((x + 100)) $((y + 100)) $((x + 300)) $((y + 300)) || fail "no marquee"
      "$xwin" drag "$name - Folvo" $((x + 300)) $((y + 300)) $((x + 350)) $((y + 400)) || fail "no drag of the handle"
      "$xwin" key "$name - Folvo" Return || fail "Enter not typed"
      "$xwin" wait "Crop Pages" 30 >/dev/null || fail "Enter opened no Crop Pages dialog"
      "$xwin" key "Crop Pages" Return || fail "dialog keys not typed"
      "$xwin" none "Crop Pages" 30 || fail "Crop Pages stays"
      sleep 1
    }
    crop_page_one
    "$xwin" key "$name - Folvo" ctrl+z || fail "Ctrl+Z not typed"
    sleep 2
    save_and_wait "$name - Folvo" "$work/$name"
    python3 "$here/page_boxes.py" crop "$work/$name" 1 0 0 612 792 || fail "the crop was not undone"
    crop_page_one
    save_and_wait "$name - Folvo" "$work/$name"
    python3 "$here/page_boxes.py" crop "$work/$name" 1 100 392 350 692 || fail "page 1 is not cropped to the rectangle"
    python3 "$here/page_boxes.py" crop "$work/$name" 2 0 0 612 792 || fail "page 2 was cropped too"
    close_window "$name - Folvo"
    qpdf --check "$work/$name" >/dev/null || fail "qpdf finds the saved file damaged"
    ;;
  note-click)
    # The Sticky note tool (S) without a user name: a click on the grey
    # beside the page makes no note and asks nothing. A click on the page
    # asks for the name, whose OK needs one: Return on the empty field
    # leaves the dialog open; a name typed, the note is made. Saved without
    # a word typed into it, the note keeps its window's 200 x 200.
    open_copy 1000 800
    "$xwin" key "doc.pdf - Folvo" ctrl+1 s || fail "keys not typed"
    sleep 1
    # At actual size the page stands in the middle: 100 pixels from the
    # window's left edge is the grey beside it.
    "$xwin" click "doc.pdf - Folvo" 100 300 || fail "no click beside the page"
    "$xwin" wait "User Name" 3 >/dev/null && fail "a click beside the page asked for a name"
    "$xwin" click "doc.pdf - Folvo" 500 300 || fail "no click on the page"
    "$xwin" wait "User Name" 30 >/dev/null || fail "no User Name dialog"
    "$xwin" key "User Name" BackSpace Return || fail "keys not typed"
    sleep 1
    "$xwin" wait "User Name" 2 >/dev/null || fail "OK took an empty name"
    "$xwin" key "User Name" b o Return || fail "name not typed"
    "$xwin" none "User Name" 30 || fail "the User Name dialog stays"
    sleep 1
    save_and_close
    notes=$(python3 "$here/saved_notes.py" "$work/doc.pdf") || fail "no notes read"
    [ "$notes" = "bo||200 200" ] || fail "the saved notes: [$notes]"
    ;;
  note-move-undo)
    # A note of page 1 dragged 100 pixels right and 50 down at actual size,
    # then Ctrl+Z: saved, the note stands where it stood; its window, moved
    # by its title bar and let go, stays where it was let go when the page
    # is clicked afterwards.
    open_page_one
    from_x=$((x + 95)) from_y=$((y + 519))
    "$xwin" drag "$name - Folvo" "$from_x" "$from_y" $((from_x + 100)) $((from_y + 50)) || fail "no drag"
    "$xwin" key "$name - Folvo" ctrl+z || fail "Ctrl+Z not typed"
    sleep 1
    "$xwin" key "$name - Folvo" ctrl+s || fail "keys not typed"
    back() { python3 "$here/note_rect.py" "$work/$name" 70005126-4575-4e8b-ab5c-8be3e95d5d74 90.87 277.7 18 18; }
    for _ in $(seq 20); do [ -f "$work/Backup of $name" ] && back 2>/dev/null && break; sleep 1; done
    close_window "$name - Folvo"
    back || fail "Ctrl+Z did not put the note back"
    ;;
  drag-readout)
    # The red square selected and turned in the Rotate mode with the button
    # held: the status line shows the turn's readout (it differs from its
    # "Ready" before the drag) all the while the drag lasts, the page
    # repainting meanwhile; let go, it reads "Ready" again.
    open_copy 1200 970 a.pdf Tester
    read -r x y <<< "$(page_corner)"
    "$xwin" click "a.pdf - Folvo" $((x + 100)) $((y + 130)) || fail "no click"
    px=$((x + 210)) py=$((y + 238))
    "$xwin" key "a.pdf - Folvo" r || fail "R not typed"
    "$xwin" click "a.pdf - Folvo" $px $py || fail "no click in the Rotate mode"
    sleep 1
    read -r _ _ ww wh <<< "$("$xwin" place "a.pdf - Folvo")"
    status_line() { shot "$work/status-shot.png"; crop "$work/status-shot.png" "${ww}x30+0+$((wh - 30))" "$1"; }
    status_line "$work/ready.png"
    "$xwin" hold "a.pdf - Folvo" $((px + 100)) $py $((px + 60)) $((py - 70)) 10 &
    holding=$!
    sleep 4
    status_line "$work/turning.png"
    sleep 2
    status_line "$work/turning-later.png"
    wait "$holding" || fail "no drag"
    sleep 1
    status_line "$work/after.png"
    [ "$(differing "$work/ready.png" "$work/turning.png")" -gt 0 ] || fail "no readout while the drag lasts"
    [ "$(differing "$work/ready.png" "$work/turning-later.png")" -gt 0 ] || fail "the readout went before the drag ended"
    [ "$(differing "$work/ready.png" "$work/after.png")" -eq 0 ] || fail "the readout stays after the drag"
    kill "$pid" 2>/dev/null || true
    finish
    ;;
  link-fit-view)
    # The Link tool's frame on page 1 with the view moved on to page 2 and
    # "Fit View" chosen: the saved link leads to page 2's visible part
    # (qpdf reads a /FitR destination), not to the whole page.
    open_page_one l
    "$xwin" drag "$name - Folvo" $((x + 50)) $((y + 150)) $((x + 250)) $((y + 250)) || fail "no drag"
    "$xwin" wait "Link Properties" 30 >/dev/null || fail "no Link Properties"
    "$xwin" key "$name - Folvo" ctrl+Next || fail "keys not typed"
    sleep 1
    "$xwin" key "Link Properties" Tab Tab Down Down Tab Tab space || fail "dialog keys not typed"
    "$xwin" none "Link Properties" 30 || fail "Link Properties stays"
    save_and_check python3 "$here/page_boxes.py" link "$work/$name" 1 2 /FitR
    ;;
  page-keys)
    # Right and Left turn to the next and the previous page (page 3 after
    # two Rights, page 2 after a Left, at 1.5 times the size); after Close
    # the zoom box shows actual size again, as it did before the zoom.
    [ -f "$pdf" ] || { echo "no $pdf: skipped"; exit 77; }
    name=$(basename "$pdf")
    start "$pdf"
    window=$("$xwin" wait "$name - Folvo" 60) || fail "no window titled '$name - Folvo'"
    read -r _ _ ww wh <<< "$("$xwin" place "$name - Folvo")"
    bar() { shot "$work/bar-shot.png"; crop "$work/bar-shot.png" "${ww}x30+0+$((wh - 30))" "$1"; }
    "$xwin" key "$name - Folvo" ctrl+1 ctrl+equal Right Right || fail "keys not typed"
    shows_page 3 "Right twice did not show page 3"
    "$xwin" key "$name - Folvo" Left || fail "keys not typed"
    shows_page 2 "Left did not show page 2"
    bar "$work/zoomed.png"
    "$xwin" key "$name - Folvo" ctrl+1 || fail "keys not typed"
    sleep 2
    bar "$work/actual.png"
    read -r zl zt zr zb <<< "$(python3 "$here/changed_box.py" "$work/actual.png" "$work/zoomed.png")" ||
      fail "the zoom box did not change with the zoom"
    "$xwin" key "$name - Folvo" ctrl+equal || fail "keys not typed"
    sleep 1
    "$xwin" key "$name - Folvo" ctrl+F4 || fail "Close not typed"
    sleep 2
    bar "$work/closed.png"
    # The box is disabled without a document (its text grey): its text,
    # levelled, reads nearer to the one of actual size than to the zoom's.
    zoom_text() {
      convert "$work/$1.png" -crop "60x22+$((zl - 30))+$(((zt + zb) / 2 - 11))" +repage -colorspace gray -auto-level \
        "$work/zoom-$1.png"
    }
    for shown in actual zoomed closed; do zoom_text "$shown"; done
    distance() { compare -metric RMSE "$work/zoom-$1.png" "$work/zoom-closed.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }
    python3 -c "import sys; sys.exit(0 if float('$(distance actual)') < float('$(distance zoomed)') else 1)" ||
      fail "after Close the zoom box keeps the zoom"
    "$xwin" close "Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ;;
  type-keys)
    # Typing goes on across the steps that used to end it, on a page in
    # fonts that are not embedded: a click on a fresh Text tool before
    # "keepers" (the caret on the line clicked, though the text bars then
    # move the page down), "old " typed, Control+Z and "c" typed (a tool
    # key when editing ends); Control+S, the text bars still shown (the
    # page stands where it stood), and "sh" typed (two more tool keys);
    # Control+Z, Control+Shift+Z and "a". Saved, pdftotext reads
    # "oldcshakeepers" for "keepers" and nothing else changed, and qpdf
    # finds the file sound.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    open_page_one
    click_before keepers
    "$xwin" key "$title" o l d space ctrl+z c || fail "keys not typed"
    editing_at=$(heading_corner) || fail "page 1 is not shown"
    save_and_wait "$title" "$work/$name"
    sleep 2
    [ "$(heading_corner)" = "$editing_at" ] || fail "the text bars went with the save"
    "$xwin" key "$title" s h ctrl+z ctrl+shift+z a || fail "keys not typed"
    typed() {
      local changed
      changed=$(word_bag_changed "$work/$name")
      [ "$changed" = "< keepers > oldcshakeepers " ] || { echo "page 1's words changed: $changed" >&2; return 1; }
    }
    rm -f "$work/Backup of $name"
    save_and_check typed
    ;;
  show-changes)
    # "Show changed text in:" stored as on (in red, the first colour), on a
    # page in standard fonts: nothing of the page is red until "old " is
    # typed with the Text tool before "keepers", which then shows in red
    # where it was typed and nowhere else; Preferences (Edit menu) with
    # that box cleared (Alt+S) and OK: the word shows black and nothing
    # is red; ticked again: the word is red again. Saved, the file draws
    # nothing red (the colour is the window's alone) and reads "old"
    # added, and qpdf finds it sound.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    mkdir -p "$config"
    printf 'TARVEL PREFS\r\nOWNER:FOLVO\r\nVERSION:100\r\n\r\n[PREFS]\r\nShow Changes =true;\r\n[-- END --]\r\n' \
      > "$config/Folvo.cfg"
    # How many pixels of PICTURE are near COLOUR (anti-aliased edges of a
    # red glyph count as red, greys and black do not). Usage: pixels_near PICTURE COLOUR
    pixels_near() {
      convert "$1" -fuzz 40% -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
    }
    # Waits up to 20 seconds for the page's part of the window to show
    # LOOK: "plain" nothing red; "red" the typed word red and nothing else
    # red; "black" the typed word black and nothing red. The word's box
    # is 24x18 pixels from $word_left $word_top (from the page's corner).
    # Usage: page_shows LOOK
    page_shows() {
      local corner px py red word_red word_black
      for _ in $(seq 20); do
        corner=$(heading_corner) || fail "page 1 is not shown"
        read -r px py <<< "$corner"
        crop "$work/shot.png" "612x500+$px+$py" "$work/page.png"
        crop "$work/page.png" "24x18+$word_left+$word_top" "$work/word.png"
        red=$(pixels_near "$work/page.png" red)
        word_red=$(pixels_near "$work/word.png" red)
        word_black=$(pixels_near "$work/word.png" black)
        case "$1" in
          plain) [ "$red" -eq 0 ] && return 0 ;;
          red) [ "$word_red" -ge 20 ] && [ "$red" -eq "$word_red" ] && return 0 ;;
          black) [ "$red" -eq 0 ] && [ "$word_black" -ge 20 ] && return 0 ;;
        esac
        sleep 1
      done
      echo "red pixels: $red on the page, $word_red at the word; $word_black black there" >&2
      return 1
    }
    # Preferences opened from the Edit menu, "Show changed text in:"
    # ticked or cleared, and OK.
    toggle_show_changes() {
      "$xwin" key "$title" alt+e e || fail "menu keys not typed"
      "$xwin" wait "Preferences" 30 >/dev/null || fail "no Preferences dialog"
      "$xwin" key "Preferences" alt+s Return || fail "dialog keys not typed"
      "$xwin" none "Preferences" 30 || fail "the dialog stays"
    }
    open_page_one
    word_at keepers
    word_left=$((word_x - x - 3)) word_top=$((word_y - y - 9))
    page_shows plain || fail "the page shows red before any change"
    click_before keepers
    "$xwin" key "$title" o l d space || fail "keys not typed"
    page_shows red || fail "the typed word does not show in red alone"
    toggle_show_changes
    page_shows black || fail "the word is not black with Show Changes off"
    toggle_show_changes
    page_shows red || fail "no red with Show Changes on again"
    shown() {
      local changed
      changed=$(word_bag_changed "$work/$name")
      [ "$changed" = "< keepers > oldkeepers " ] || [ "$changed" = "> old " ] ||
        { echo "page 1's words changed: $changed" >&2; return 1; }
    }
    save_and_check shown
    pdftoppm -r 72 -png -f 1 -l 1 "$work/$name" "$work/saved" || fail "pdftoppm"
    [ "$(pixels_near "$work/saved-1.png" red)" -eq 0 ] || fail "the saved page draws red"
    ;;
  select-block)
    # The Select tool (V) on a page in standard fonts, whose text is not
    # laid out as blocks: a click on "keepers" in the second line picks the
    # text block of the two paragraphs (the tracker's handles drawn around
    # it change the window), and a drag from there moves it 40 pixels right
    # and 60 down at actual size. Saved, every line of both paragraphs
    # (each line is a text node of its own, which a click without blocks
    # would take alone) stands 40 points right and 60 lower, the heading and
    # the label "Name:" where they stood, no word of the page changed, and
    # qpdf finds the file sound.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    open_page_one v
    word_at keepers
    shot "$work/before-click.png"
    "$xwin" click "$title" "$word_x" "$word_y" || fail "no click on the paragraph"
    sleep 1
    shot "$work/after-click.png"
    [ "$(differing "$work/before-click.png" "$work/after-click.png")" -gt 0 ] || fail "no tracker around the block"
    "$xwin" drag "$title" "$word_x" "$word_y" $((word_x + 40)) $((word_y + 60)) || fail "no drag"
    # A word's box on page 1 of FILE: "xMin yMin". Usage: box_of FILE WORD
    box_of() {
      pdftotext -bbox -f 1 -l 1 "$1" - | sed -n "s/.*xMin=\"\\([0-9.]*\\)\" yMin=\"\\([0-9.]*\\)\".*>$2<.*/\\1 \\2/p" | head -1
    }
    # Whether WORD stands DX points right and DY lower in FILE than in the
    # PDF. Usage: moved_by FILE WORD DX DY
    moved_by() {
      local a b
      a=$(box_of "$pdf" "$2") b=$(box_of "$1" "$2")
      [ -n "$a" ] && [ -n "$b" ] || return 1
      awk -v a="$a" -v b="$b" -v dx="$3" -v dy="$4" 'BEGIN {
        split(a, p, " "); split(b, q, " ")
        d1 = q[1] - p[1] - dx; d2 = q[2] - p[2] - dy
        exit !(d1 < 1 && d1 > -1 && d2 < 1 && d2 > -1)
      }'
    }
    placed() {
      local word
      for word in Quiet keepers counting night Second street while and; do
        moved_by "$work/$name" "$word" 40 60 || { echo "$word is not moved with its block" >&2; return 1; }
      done
      moved_by "$work/$name" Harbour 0 0 && moved_by "$work/$name" Name: 0 0 || { echo "another block moved" >&2; return 1; }
      [ -z "$(words_changed "$work/$name")" ] || { echo "words changed: $(words_changed "$work/$name")" >&2; return 1; }
    }
    save_and_check placed
    ;;
  select-band | select-all)
    # The Select tool (V) on a page in standard fonts, whose text is not
    # laid out as blocks. select-band: a band dragged from the left margin
    # over the start of the second paragraph's second and third lines picks
    # the whole text block it meets, both paragraphs; select-all: Ctrl+A
    # picks every block of the page. Delete then takes those blocks out:
    # saved, the page reads "Harbour Notes Name:" after the band and no
    # word at all after Select All, and qpdf finds the file sound.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    open_page_one v
    if [ "$case_name" = select-band ]; then
      word_at street
      "$xwin" drag "$title" $((x + 30)) "$word_y" $((word_x + 60)) $((word_y + 14)) || fail "no band drawn"
      left="Harbour Notes Name:"
    else
      "$xwin" key "$title" ctrl+a || fail "keys not typed"
      left=""
    fi
    sleep 1
    "$xwin" key "$title" Delete || fail "Delete not typed"
    # Whether page 1 of the saved file reads $left.
    reads_left() {
      local words
      words=$(page_words "$work/$name" | tr -d '\f' | tr '\n' ' ' | sed 's/ *$//')
      [ "$words" = "$left" ] || { echo "page 1 reads: $words" >&2; return 1; }
    }
    save_and_check reads_left
    ;;
  word-keys)
    # The word keys on a page in standard fonts: the Text tool's caret
    # before "walk", Control+Shift+Right (Control down first) over it and
    # "run " typed over it, Shift+Control+Right (Shift first) over
    # "between" and "past " typed over it, Control+Delete takes "them",
    # "xy" typed and Control+Backspace takes it back; then a click just
    # beside the form's short label "Name:" and "Q" typed at its end.
    # Saved, pdftotext reads those words changed and no other, and qpdf
    # finds the file sound.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    open_page_one
    click_before walk
    "$xwin" key "$title" ctrl+shift+Right r u n space shift+ctrl+Right p a s t space ctrl+Delete x y ctrl+BackSpace ||
      fail "word keys not typed"
    corner=$(heading_corner) || fail "page 1 is not shown"
    read -r x y <<< "$corner"
    word_at "Name:"
    "$xwin" click "$title" $((word_x + 48)) "$word_y" || fail "no click beside the label"
    sleep 1
    "$xwin" key "$title" shift+Q || fail "keys not typed"
    worded() {
      local changed
      changed=$(word_bag_changed "$work/$name")
      [ "$changed" = "< Name: < between < them < walk > Name:Q > past > run " ] ||
        { echo "page 1's words changed: $changed" >&2; return 1; }
    }
    save_and_check worded
    ;;
  turned-click)
    # On a page turned a quarter (/Rotate 90), whose lines run down the
    # window: a click with the Text tool a little before the middle of
    # "keepers" and "zz" typed there; saved, the word reads with "zz"
    # inside it (not at its line's start), the page holds every letter it
    # held and those two more (the paragraph re-flowed, so words may stand
    # on other lines), and qpdf finds the file sound.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    open_page_one
    text_tool_at keepers
    box=$(pdftotext -bbox -f 1 -l 1 "$pdf" - | sed -n 's/.*yMin="\([0-9.]*\)" xMax="[0-9.]*" yMax="\([0-9.]*\)">keepers<.*/\1 \2/p' | head -1)
    read -r y0 y1 <<< "$box"
    "$xwin" click "$title" "$word_x" "$(awk -v y="$y" -v a="$y0" -v b="$y1" 'BEGIN { printf "%d", y + a + (b - a) * 0.45 }')" ||
      fail "no click into the word"
    sleep 2
    "$xwin" key "$title" z z || fail "keys not typed"
    letters_of() { pdftotext -f 1 -l 1 "$1" - | tr -d ' \n\f' | fold -w1 | LC_ALL=C sort | tr -d '\n'; }
    inside() {
      page_words "$work/$name" | grep -qxE 'ke[a-z]*zz[a-z]*pers' || { echo "no 'zz' inside 'keepers'" >&2; return 1; }
      ! page_words "$work/$name" | grep -qx keepers || { echo "'keepers' stands as it was" >&2; return 1; }
      [ "$(letters_of "$work/$name")" = "$(printf '%s' "$(letters_of "$pdf")zz" | fold -w1 | LC_ALL=C sort | tr -d '\n')" ] ||
        { echo "the page's letters changed otherwise: $(word_bag_changed "$work/$name")" >&2; return 1; }
    }
    save_and_check inside
    ;;
  undo-render)
    # One letter typed with the Text tool into a cell of a table whose
    # cells are filled, undone (Control+Z) and saved: the saved page draws
    # at 72 dpi as the file did, pixel for pixel, and mutool's trace finds
    # every corner of the cells and every glyph at the place the file had
    # it, to its last digit.
    command -v pdftoppm >/dev/null && command -v mutool >/dev/null || { echo "no poppler or mutool: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    open_page_one
    click_before Apples
    "$xwin" key "$title" x || fail "the letter not typed"
    "$xwin" key "$title" ctrl+z || fail "Control+Z not typed"
    pdftoppm -r 72 -f 1 -l 1 -png "$pdf" "$work/source"
    # The points of the paths and the glyphs' places, in drawing order.
    places() {
      mutool trace "$1" 1 2>/dev/null | grep -o '<\(moveto\|lineto\|curveto\|g\) [^>]*' |
        sed 's/ \(unicode\|glyph\|adv\)="[^"]*"//g'
    }
    as_before() {
      pdftoppm -r 72 -f 1 -l 1 -png "$work/$name" "$work/saved" || return 1
      local differ
      differ=$(differing "$work/source-1.png" "$work/saved-1.png")
      [ "$differ" = 0 ] || { echo "$differ pixels differ from the file's" >&2; return 1; }
      diff <(places "$pdf") <(places "$work/$name") >&2 || { echo "places moved" >&2; return 1; }
    }
    save_and_check as_before
    ;;
  typed-letters)
    # Letters beyond the keyboard's own reach the text: "€" and "Ω", "é"
    # made by the dead acute and "e", and "©" composed (Compose, "o", "c"),
    # typed with the Text tool before "harbours" of a page in standard
    # fonts (the keys the keyboard lacks put on its map first); a character
    # no font shows (U+1D11E, beyond the characters a story holds) is
    # refused with a message, not dropped unseen. Saved, pdftotext reads
    # "€Ωé© harbours", nothing else changed, and qpdf finds the file sound.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    "$xwin" keys EuroSign Greek_OMEGA dead_acute Multi_key U1D11E || fail "the keys are not on the keyboard"
    open_page_one
    click_before harbours
    "$xwin" key "$title" EuroSign Greek_OMEGA dead_acute e Multi_key o c space || fail "keys not typed"
    "$xwin" key "$title" U1D11E || fail "the clef not typed"
    "$xwin" wait "=Folvo" 60 >/dev/null || fail "the clef was dropped without a word"
    "$xwin" key "=Folvo" Return || fail "message keys not typed"
    "$xwin" none "=Folvo" 30 || fail "the message stays"
    letters() {
      local changed
      changed=$(word_bag_changed "$work/$name")
      [ "$changed" = "> €Ωé© " ] || { echo "page 1's words changed: $changed" >&2; return 1; }
    }
    save_and_check letters
    ;;
  export-after-export)
    # Every export command after every other in one window, each pair in
    # both orders: Export As (A), Export Articles (R), Export Table Box (T)
    # and Export Image Box (I) as A R A T A I R T R I T I A, each taking
    # the name proposed and writing its file anew. A box export after a job
    # of the progress dialog once reported to the dialog that had gone and
    # ended the program. The program ends well.
    command -v qpdf >/dev/null || { echo "no qpdf: skipped"; exit 77; }
    mkdir -p "$config"
    printf '[GeneralInfo]\nUserName=Tester\n[Window Positions]\nMain=0 0 1200 970\n[Export]\nFormat=0\n' \
      > "$config/Folvo.ini"
    python3 "$here/thread_page.py" "$work/story.pdf" || fail "no page made"
    cd "$work"
    start "$work/story.pdf"
    main="story.pdf - Folvo"
    window=$("$xwin" wait "$main" 60) || fail "no window"
    "$xwin" key "$main" ctrl+1 b || fail "keys not typed"
    "$probe" view "$work/story.pdf" "$work/top.png" --page 1 --zoom 1 --size 300x200 >/dev/null || fail "probe view"
    corner=$(find_in_window "$work/top.png" "$work/shot.png") || fail "page 1 is not shown"
    read -r x y <<< "$corner"
    # A table box over the line below the columns (with the note that it
    # works once the document is saved), an image box below that.
    "$xwin" drag "$main" $((x + 50)) $((y + 360)) $((x + 400)) $((y + 420)) || fail "no table box drawn"
    "$xwin" wait "=Folvo" 30 >/dev/null || fail "no note about saving"
    "$xwin" key "=Folvo" Return || fail "note keys not typed"
    "$xwin" none "=Folvo" 30 || fail "the note stays"
    "$xwin" key "$main" i || fail "keys not typed"
    "$xwin" drag "$main" $((x + 50)) $((y + 480)) $((x + 300)) $((y + 600)) || fail "no image box drawn"
    # Runs command $1 with the name proposed and waits until it has
    # written its file and its dialogs have gone. Usage: run_export A|R|T|I
    run_export() {
      local keys dialog written
      case "$1" in
        A) keys=(ctrl+e) dialog="Save Content As" ;;
        R) keys=(alt+f r) dialog="Save Content As" ;;
        T) keys=(alt+f b) dialog="Copy table to file" ;;
        I) keys=(alt+f i) dialog="Copy image to file" ;;
      esac
      rm -f "$work/story.txt" "$work"/story01-01.*
      "$xwin" key "$main" "${keys[@]}" || fail "$1: keys not typed"
      if [ "$dialog" = "Save Content As" ]; then
        "$xwin" wait "Export As" 30 >/dev/null || fail "$1: no Export As dialog: $("$xwin" list)"
        "$xwin" key "Export As" Return || fail "$1: Export As not confirmed"
      fi
      "$xwin" wait "$dialog" 30 >/dev/null || fail "$1: no '$dialog' dialog: $("$xwin" list)"
      sleep 1
      "$xwin" key "$dialog" Return || fail "$1: the name proposed not taken"
      written=""
      for _ in $(seq 100); do
        for file in "$work/story.txt" "$work"/story01-01.*; do [ -s "$file" ] && written=$file; done
        [ -n "$written" ] && break
        sleep 0.3
      done
      [ -n "$written" ] || fail "$1: nothing written: $(ls "$work"; "$xwin" list)"
      "$xwin" none "Processing Document" 60 || fail "$1: the progress dialog stays"
      "$xwin" none "$dialog" 30 || fail "$1: the dialog stays"
      "$xwin" list | grep -Eq '^0x[0-9a-f]+ Folvo$' && fail "$1: a failure shown"
      "$xwin" wait "$main" 5 >/dev/null || fail "$1: the window is gone after writing $written"
    }
    for command in A R A T A I R T R I T I A; do run_export "$command"; done
    grep -q bravoword "$work/story.txt" || fail "Export As wrote: $(head -c 300 "$work/story.txt")"
    "$xwin" close "$main"
    "$xwin" wait "=Folvo" 30 >/dev/null || fail "no save-changes question"
    "$xwin" key "=Folvo" alt+n || fail "answer not typed"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ;;
  save-replace)
    # A name typed without ".pdf" is saved with it, and the file of that
    # name is not replaced unasked: Extract Pages with "report" typed where
    # report.pdf is asks (Confirm Save As), No keeps it, Yes replaces it
    # with the page; Save As with "saved" typed writes saved.pdf.
    command -v qpdf >/dev/null || { echo "no qpdf: skipped"; exit 77; }
    cd "$work"  # where the save dialogs start
    open_copy 1200 970 doc.pdf Tester
    printf "the user's report" > "$work/report.pdf"
    saving="Select filename to save extracted pages to"
    # Extract Pages of the page shown to "report", the question answered
    # with KEY. Usage: extract_to_report KEY
    extract_to_report() {
      "$xwin" key "$title" alt+d e || fail "menu keys not typed"
      "$xwin" wait "Extract Pages" 30 >/dev/null || fail "no Extract Pages dialog"
      "$xwin" key "Extract Pages" Return || fail "range not confirmed"
      "$xwin" wait "$saving" 30 >/dev/null || fail "no save dialog: $("$xwin" list)"
      sleep 1
      # shellcheck disable=SC2046
      "$xwin" key "$saving" ctrl+a $(key_names report) || fail "name not typed"
      sleep 1  # the file name's completion settles first
      "$xwin" key "$saving" Return || fail "Return not typed"
      "$xwin" wait "Confirm Save As" 30 >/dev/null || fail "report.pdf replaced unasked: $(ls "$work")"
      "$xwin" key "Confirm Save As" "$1" || fail "answer not typed"
      "$xwin" none "Confirm Save As" 30 || fail "the question stays"
      "$xwin" none "$saving" 30 || fail "the save dialog stays"
    }
    extract_to_report alt+n
    [ "$(cat "$work/report.pdf")" = "the user's report" ] || fail "No replaced report.pdf"
    extract_to_report alt+y
    for _ in $(seq 100); do qpdf --check "$work/report.pdf" >/dev/null 2>&1 && break; sleep 0.3; done
    qpdf --check "$work/report.pdf" >/dev/null 2>&1 || fail "Yes did not write report.pdf"
    [ ! -e "$work/report" ] || fail "a file without .pdf written"
    "$xwin" key "$title" ctrl+shift+s || fail "keys not typed"
    "$xwin" wait "Save As" 30 >/dev/null || fail "no Save As dialog"
    sleep 1
    # shellcheck disable=SC2046
    "$xwin" key "Save As" ctrl+a $(key_names saved) || fail "name not typed"
    sleep 1
    "$xwin" key "Save As" Return || fail "Return not typed"
    "$xwin" wait "saved.pdf - Folvo" 60 >/dev/null || fail "not saved as saved.pdf: $("$xwin" list; ls "$work")"
    [ ! -e "$work/saved" ] || fail "Save As wrote a file without .pdf"
    qpdf --check "$work/saved.pdf" >/dev/null 2>&1 || fail "saved.pdf is damaged"
    "$xwin" close "saved.pdf - Folvo"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
