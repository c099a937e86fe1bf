#!/usr/bin/env bash
# The window tests of text editing: typing, formats, the ruler, text blocks, selection, spelling.
# Usage: text.sh CASE FOLVO XWINDOWS PDF [PROBE] (lib.sh)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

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
      settled "$title"
      copied=$(xclip -o -selection clipboard) || fail "nothing on the clipboard"
      [ "$copied" = "Quite " ] || fail "the clipboard holds '$copied'"
      printf 'Sed ' | xclip -i -selection clipboard
      "$xwin" key "$title" Right ctrl+v || fail "keys not typed"
      phrase="Quite Sed Proin" expected="> Quite > Sed "
    fi
    "$xwin" key "$title" ctrl+s || fail "keys not typed"
    for _ in $(seq 30); do
      output_has "$phrase" pdftotext -f 1 -l 1 "$work/$name" - 2>/dev/null && break
      sleep 1
    done
    "$xwin" close "$title" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    output_has "$phrase" pdftotext -f 1 -l 1 "$work/$name" - || fail "'$phrase' is not in the saved page"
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
    settled "$title"
    "$xwin" rclick "$title" $((word_x + 4)) "$word_y" || fail "no right click"
    settled "$title"
    "$xwin" key "$title" Up Up Return || fail "menu keys not typed"
    settled "$title"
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
      read -r ax ay _ <<< "$(bars_geometry=1200x200+0+0 locate_buttons "$work/bar.png" align-left)"
      [ -n "$ax" ] || fail "no format bar"
      # The size box stands just left of the alignment buttons, the font
      # box left of it.
      "$xwin" click "$title" $((ax - 90)) "$ay" || fail "no click into the size box"
      "$xwin" key "$title" ctrl+a 1 8 Return || fail "keys not typed"
      settled "$title"
      "$xwin" click "$title" $((ax - 250)) "$ay" || fail "no click into the font box"
      "$xwin" key "$title" ctrl+a $(key_names "DejaVu Sans Bold") Return || fail "keys not typed"
      settled "$title"
    }
    format_word
    save_and_wait "$title" "$work/$name"
    close_window "$title"
    sound_with_font "$work/$name" "DejaVu Sans Bold"
    output_has Proin pdftotext -f 1 -l 1 "$work/$name" - || fail "the word is gone"
    rm -f "$work/Backup of $name"
    format_word
    "$xwin" key "$title" ctrl+z ctrl+z || fail "keys not typed"
    settled "$title"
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
    settled "${window%% *}"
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
      pdftotext -bbox -f 1 -l 1 "$1" - | sed -n 's/.*xMin="\([0-9.]*\)".*>Proin<.*/\1/p' | sed -n 1p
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
    settled "$title"
    "$xwin" key "$title" Up Up Up Up Return || fail "menu keys not typed"
    settled "$title"
    "$xwin" drag "$title" "$mx" "$my" $((mx + 36)) "$my" || fail "no drag"
    settled "${window%% *}"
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
    # The format bar's spacing field stands beside its picture but stays
    # disabled, as do the style, rise, space-after and leading fields: on a
    # real two-column page with "Proin" selected by a double click with the
    # Text tool, a click into the letter spacing field leaves the keyboard
    # with the page, where Control+Shift+A (Select None) reaches its
    # command.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    export FOLVO_TEST=1
    start() { "$folvo" "$@" 2> "$work/said" & pid=$!; }
    select_word_with_bar Proin
    read -r lx ly score <<< "$(bars_geometry=1200x200+0+0 locate_buttons "$work/bar.png" letter-spacing)"
    awk -v s="$score" 'BEGIN { exit !(s < 0.2) }' || fail "no letter spacing field on the format bar ($score)"
    "$xwin" click "$title" $((lx + 30)) "$ly" || fail "no click into the letter spacing field"
    "$xwin" key "$title" ctrl+shift+a || fail "keys not typed"
    for _ in $(seq 50); do grep -c '^\[key\] Ctrl+Shift+A: SelectNone' "$work/said" >/dev/null && break; sleep 0.2; done
    grep -c '^\[key\] Ctrl+Shift+A: SelectNone' "$work/said" >/dev/null || fail "the letter spacing field took the keyboard"
    leave_unsaved "$title"
    cmp -s "$pdf" "$work/$name" || fail "the file was written"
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
    settled "Strikethrough Options"
    "$xwin" key "Strikethrough Options" Return || fail "OK not pressed"
    "$xwin" none "Strikethrough Options" 30 || fail "the dialog stays"
    settled "Strikethrough Options"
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
    settled "Replace"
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
      settled "${window%% *}"
      look undone
      [ "$(differing "$work/before.png" "$work/undone.png")" -eq 0 ] && break
    done
    [ "$(differing "$work/before.png" "$work/undone.png")" -eq 0 ] || fail "Undo did not give the page back"
    "$xwin" key "$title" 'ctrl+shift+z*6' || fail "Control+Shift+Z not typed"
    for _ in $(seq 30); do
      settled "${window%% *}"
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
    settled "Find"
    "$xwin" key "Find" Escape || fail "Escape not typed"
    "$xwin" none "Find" 30 || fail "the Find window stays"
    settled "$title"
    # shellcheck disable=SC2046
    "$xwin" key "$title" $(key_names "$new") || fail "keys not typed"
    replaced() {
      local changed
      changed=$(words_changed "$work/$name")
      [ "$changed" = "< $old > $new " ] || { echo "page 1's words changed: $changed" >&2; return 1; }
    }
    save_and_check replaced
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
  text-box)
    # A drag with the Text tool in the empty top margin of a real page makes
    # a text box with the caret in it; the words typed there are the saved
    # page's, inside the band, and qpdf finds the file sound.
    command -v pdftotext >/dev/null || { echo "no poppler: skipped"; exit 77; }
    open_page_one t
    "$xwin" drag "$name - Folvo" $((x + 100)) $((y + 50)) $((x + 400)) $((y + 115)) || fail "no drag"
    # The new box's font is found and embedded first (slow on a busy machine).
    settled "$name - Folvo"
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
    settled "$name - Folvo"
    "$xwin" click "$name - Folvo" "$left_x" "$left_y" || fail "no click on the left column"
    # The columns' part of the window into PNG (the bars change with the
    # undo). Usage: page_shot PNG
    page_shot() {
      settled "${window%% *}"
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
    settled "${window%% *}"
    # Editing begins at the picked column: the text bars that come with it
    # move the page down the window.
    corner=$(find_in_window "$work/top.png" "$work/shot.png") || fail "page 1 is not shown"
    read -r x y <<< "$corner"
    "$xwin" click "$name - Folvo" $((x + 290)) $((y + 842 - 172)) || fail "no click into the last line"
    settled "$name - Folvo"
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
    settled "$name - Folvo"
    # shellcheck disable=SC2046
    "$xwin" key "$name - Folvo" $(key_names "Quite ") || fail "keys not typed"
    save_and_check word_within "$work/$name" Quite 305 345 240 262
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
    settled "$title"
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
    # page in standard fonts: nothing of the page is red until "old" is
    # typed with the Text tool before "keepers", joining it, which then
    # shows in red where it was typed and nowhere else; Preferences (Edit
    # menu) with that box cleared (Alt+S) and OK: the word shows black and
    # nothing is red; ticked again: the word is red again. Saved, the file
    # draws nothing red (the colour is the window's alone) and reads "old"
    # added, and qpdf finds it sound. Opened again (a restart), "old" is
    # red still and the letters of "keepers" are not.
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
    "$xwin" key "$title" o l d || fail "keys not typed"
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
    start "$work/$name"
    "$xwin" wait "$title" 60 >/dev/null || fail "no window titled '$title' opened again"
    "$xwin" key "$title" ctrl+1 || fail "keys not typed"
    page_shows red || fail "opened again, not the typed letters alone show in red"
    "$xwin" close "$title" || fail "no window to close"
    finish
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
    settled "${window%% *}"
    shot "$work/after-click.png"
    [ "$(differing "$work/before-click.png" "$work/after-click.png")" -gt 0 ] || fail "no tracker around the block"
    "$xwin" drag "$title" "$word_x" "$word_y" $((word_x + 40)) $((word_y + 60)) || fail "no drag"
    # A word's box on page 1 of FILE: "xMin yMin". Usage: box_of FILE WORD
    box_of() {
      pdftotext -bbox -f 1 -l 1 "$1" - | sed -n "s/.*xMin=\"\\([0-9.]*\\)\" yMin=\"\\([0-9.]*\\)\".*>$2<.*/\\1 \\2/p" | sed -n 1p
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
    settled "$title"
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
    settled "$title"
    "$xwin" key "$title" shift+Q || fail "keys not typed"
    worded() {
      local changed
      changed=$(word_bag_changed "$work/$name")
      [ "$changed" = "< Name: < between < them < walk > Name:Q > past > run " ] ||
        { echo "page 1's words changed: $changed" >&2; return 1; }
    }
    save_and_check worded
    ;;
  turned-click | half-turned-click)
    # On a page turned a quarter (/Rotate 90), whose lines run down the
    # window, or a half (/Rotate 180), whose lines run right to left upside
    # down: a click with the Text tool a little before the middle of
    # "keepers" along its line and "zz" typed there; saved, the word reads
    # with "zz" inside it (not at its line's start), the page holds every
    # letter it held and those two more (the paragraph re-flowed, so words
    # may stand on other lines), and qpdf finds the file sound.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    open_page_one
    text_tool_at keepers
    box=$(pdftotext -bbox -f 1 -l 1 "$pdf" - |
      sed -n 's/.*xMin="\([0-9.]*\)" yMin="\([0-9.]*\)" xMax="\([0-9.]*\)" yMax="\([0-9.]*\)">keepers<.*/\1 \2 \3 \4/p' | sed -n 1p)
    read -r x0 y0 x1 y1 <<< "$box"
    if [ "$case_name" = turned-click ]; then
      at_x=$word_x
      at_y=$(awk -v y="$y" -v a="$y0" -v b="$y1" 'BEGIN { printf "%d", y + a + (b - a) * 0.45 }')
    else
      at_x=$(awk -v x="$x" -v a="$x0" -v b="$x1" 'BEGIN { printf "%d", x + b - (b - a) * 0.45 }')
      at_y=$word_y
    fi
    "$xwin" click "$title" "$at_x" "$at_y" || fail "no click into the word"
    settled "$title"
    "$xwin" key "$title" z z || fail "keys not typed"
    letters_of() { pdftotext -f 1 -l 1 "$1" - | tr -d ' \n\f' | fold -w1 | LC_ALL=C sort | tr -d '\n'; }
    inside() {
      local words
      words=$(page_words "$work/$name")
      grep -qxE 'ke[a-z]*zz[a-z]*pers' <<< "$words" || { echo "no 'zz' inside 'keepers'" >&2; return 1; }
      ! grep -qx keepers <<< "$words" || { echo "'keepers' stands as it was" >&2; return 1; }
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
      settled "colour.pdf - Folvo"
      "$xwin" key "colour.pdf - Folvo" F7 || fail "keys not typed"
      "$xwin" wait "Spelling" 30 >/dev/null || fail "$locale: no Spelling window"
      settled "Spelling"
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
    settled "${spelling%% *}"
    # shellcheck disable=SC2046
    "$xwin" key "${spelling%% *}" ctrl+a $(key_names blue) alt+c || fail "keys not typed"
    for _ in $(seq 30); do grep -q 'spelling check is complete' "$work/said" && break; sleep 1; done
    grep -q 'spelling check is complete' "$work/said" || fail "the check did not end: $(cat "$work/said")"
    settled "${spelling%% *}"
    complete=$("$xwin" list | grep ' Spelling$' | grep -v "^${spelling%% *} " | sed -n 1p)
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
    "$xwin" handled "${spelling%% *}" 60 || fail "the Spelling window does not answer while it searches"
    grep -q 'spelling check is complete' "$work/said" && fail "the search ended before Escape"
    "$xwin" key "${spelling%% *}" Escape || fail "Escape not typed"
    "$xwin" none "=Spelling" 10 || fail "the Spelling window stays while it searches"
    settled "doc.pdf - Folvo"
    "$xwin" close "doc.pdf - Folvo" || fail "no window to close"
    finish
    rm -rf "$spell"
    [ "$rc" -eq 0 ] || fail "exit code $rc: $(cat "$work/said")"
    if grep -q 'spelling check is complete' "$work/said"; then fail "the search went on to its end"; fi
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
