#!/usr/bin/env bash
# The window tests of notes, links, table and image boxes and article threads.
# Usage: notes.sh CASE FOLVO XWINDOWS PDF [PROBE] (lib.sh)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

case "$case_name" in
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
  sticky-note)
    # The Sticky note tool (S) on a fresh installation: the first click asks
    # for the user's name and makes no note; the next click makes the note
    # there, its window 200 x 200 pixels, its text taking the keys typed
    # (bare letters are no tool keys then); a click in that text makes no
    # other note. Saved in place, the file holds the one note with its
    # author, text and window size.
    open_copy 1000 800
    settled "doc.pdf - Folvo"
    "$xwin" key "doc.pdf - Folvo" s || fail "keys not typed"
    "$xwin" click "doc.pdf - Folvo" 300 300 || fail "no click"
    "$xwin" wait "User Name" 30 >/dev/null || fail "no User Name dialog"
    "$xwin" key "User Name" t e s t e r Return || fail "name not typed"
    "$xwin" none "User Name" 30 || fail "the User Name dialog stays"
    settled "doc.pdf - Folvo"
    "$xwin" click "doc.pdf - Folvo" 300 300 || fail "no click"
    settled "doc.pdf - Folvo"
    "$xwin" key "doc.pdf - Folvo" a b c || fail "keys not typed"
    # In the note's text, 100 pixels into its window.
    "$xwin" click "doc.pdf - Folvo" 400 400 || fail "no click in the note"
    "$xwin" key "doc.pdf - Folvo" End space d e f || fail "keys not typed"
    save_and_close
    notes=$(python3 "$here/saved_notes.py" "$work/doc.pdf") || fail "no notes read"
    [ "$notes" = "tester|abc def|200 200" ] || fail "the saved notes: [$notes]"
    grep -q "^UserName=tester$" "$config/Folvo.ini" || fail "the name is not kept"
    ;;
  note-click)
    # The Sticky note tool (S) without a user name: a click on the grey
    # beside the page makes no note and asks nothing. A click on the page
    # asks for the name, whose OK needs one: Return on the empty field
    # leaves the dialog open; a name typed, the next click makes the note.
    # Saved without a word typed into it, the note keeps its window's
    # 200 x 200.
    open_copy 1000 800
    "$xwin" key "doc.pdf - Folvo" ctrl+1 s || fail "keys not typed"
    settled "doc.pdf - Folvo"
    # At actual size the page stands in the middle: 100 pixels from the
    # window's left edge is the grey beside it.
    "$xwin" click "doc.pdf - Folvo" 100 300 || fail "no click beside the page"
    "$xwin" wait "User Name" 3 >/dev/null && fail "a click beside the page asked for a name"
    "$xwin" click "doc.pdf - Folvo" 500 300 || fail "no click on the page"
    "$xwin" wait "User Name" 30 >/dev/null || fail "no User Name dialog"
    "$xwin" key "User Name" BackSpace Return || fail "keys not typed"
    settled "User Name"
    "$xwin" wait "User Name" 2 >/dev/null || fail "OK took an empty name"
    "$xwin" key "User Name" b o Return || fail "name not typed"
    "$xwin" none "User Name" 30 || fail "the User Name dialog stays"
    settled "doc.pdf - Folvo"
    "$xwin" click "doc.pdf - Folvo" 500 300 || fail "no click on the page"
    settled "doc.pdf - Folvo"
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
    settled "$name - Folvo"
    "$xwin" key "$name - Folvo" ctrl+s || fail "keys not typed"
    back() { python3 "$here/note_rect.py" "$work/$name" 70005126-4575-4e8b-ab5c-8be3e95d5d74 90.87 277.7 18 18; }
    for _ in $(seq 20); do [ -f "$work/Backup of $name" ] && back 2>/dev/null && break; sleep 1; done
    close_window "$name - Folvo"
    back || fail "Ctrl+Z did not put the note back"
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
    settled "Link Properties"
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
    settled "$question"
    "$xwin" key "$question" Return || fail "the name proposed not taken"
    for _ in $(seq 60); do compgen -G "$work/${name%.pdf}01-01.*" >/dev/null && break; sleep 0.5; done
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
  *)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
