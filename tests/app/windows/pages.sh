#!/usr/bin/env bash
# The window tests of the document's pages and properties: page commands, crop, security, the change log.
# Usage: pages.sh CASE FOLVO XWINDOWS PDF [PROBE] (lib.sh)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

case "$case_name" in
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
    settled "${window%% *}"
    import -window "${window%% *}" "$work/shot.png"
    "$probe" view "$pdf" "$work/turned.png" --page 1 --zoom 1.5 --rotate 90 --size 300x200 >/dev/null ||
      fail "probe view"
    python3 "$here/find_picture.py" "$work/shot.png" "$work/turned.png" || fail "the turned page is not shown"
    kill "$pid" 2>/dev/null || true
    finish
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
    settled "Resize Pages"
    "$xwin" key "Resize Pages" ctrl+a 5 0 alt+a Return || fail "dialog keys not typed"
    "$xwin" none "Resize Pages" 30 || fail "the dialog stays"
    listed -E '^0x[0-9a-f]+ Folvo$' && fail "a message shown: $("$xwin" list)"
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
    settled "Insert New Page"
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
    settled "doc.pdf - Folvo"
    "$xwin" key "doc.pdf - Folvo" alt+d o || fail "menu keys not typed"
    "$xwin" wait "Re-order Pages" 30 >/dev/null || fail "no Re-order Pages dialog: $("$xwin" list)"
    settled "Re-order Pages"
    "$xwin" key "Re-order Pages" Return || fail "OK not pressed"
    "$xwin" wait "=Error" 30 >/dev/null || fail "a target inside the pages moved was not refused"
    grep -q '^Error: Unable To reorder Page/s' "$work/said" || fail "the refusal says: $(cat "$work/said")"
    "$xwin" key "=Error" Return || fail "message keys not typed"
    "$xwin" none "=Error" 30 || fail "the message stays"
    "$xwin" wait "Re-order Pages" 5 >/dev/null || fail "the dialog closed on a target it refused"
    settled "Re-order Pages"
    # OK has the focus, as when the dialog opened: Tab goes round to the
    # first page's field; "Page" by its key, then Tab into its field.
    "$xwin" key "Re-order Pages" Tab ctrl+a 1 Tab ctrl+a 1 alt+g Tab ctrl+a 3 Return || fail "dialog keys not typed"
    "$xwin" none "Re-order Pages" 30 || fail "the dialog stays: $("$xwin" list)"
    save_and_close
    qpdf --check "$work/doc.pdf" >/dev/null || fail "qpdf finds the saved file damaged"
    order=$(for page in 1 2 3; do pdftotext -f $page -l $page "$work/doc.pdf" - | tr -s '[:space:]' ' ' | sed 's/ $//'; echo; done)
    [ "$order" = "$(printf 'Beta two\nGamma three marker\nAlpha one marker')" ] || fail "pages saved in the order: $order"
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
      settled "Crop Pages"
    }
    crop_page_one
    "$xwin" key "$name - Folvo" ctrl+z || fail "Ctrl+Z not typed"
    settled "$name - Folvo"
    save_and_wait "$name - Folvo" "$work/$name"
    python3 "$here/page_boxes.py" crop "$work/$name" 1 0 0 612 792 || fail "the crop was not undone"
    crop_page_one
    save_and_wait "$name - Folvo" "$work/$name"
    python3 "$here/page_boxes.py" crop "$work/$name" 1 100 392 350 692 || fail "page 1 is not cropped to the rectangle"
    python3 "$here/page_boxes.py" crop "$work/$name" 2 0 0 612 792 || fail "page 2 was cropped too"
    close_window "$name - Folvo"
    qpdf --check "$work/$name" >/dev/null || fail "qpdf finds the saved file damaged"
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
    output_has '^Title: *Typed Title$' pdfinfo "$work/doc.pdf" || fail "title: $(pdfinfo "$work/doc.pdf" | grep Title)"
    qpdf --check "$work/doc.pdf" >/dev/null || fail "qpdf finds the saved file damaged"
    grep -q '^DocPropsDialog=280 180 ' "$config/Folvo.ini" || fail "the dialog's place: $(cat "$config/Folvo.ini")"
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
    settled "$title"
    # Save is greyed while the document is unchanged: S is Security's.
    "$xwin" key "$title" alt+f s || fail "menu keys not typed"
    window=$("$xwin" wait "Document Security" 30) || fail "no Document Security dialog"
    settled "Document Security"
    # The dialog opens with OK focused; Tab goes round to the level's list.
    "$xwin" key "Document Security" Tab Down Down || fail "level keys not typed"
    settled "${window%% *}"
    shot "$work/strong.png"
    python3 "$here/right_margin.py" "$work/strong.png" 4 || fail "Strong's editing list is cut off"
    "$xwin" key "Document Security" Tab space Tab a b c d Tab space Tab w x y z Return || fail "dialog keys not typed"
    declare -A heights
    verify() {
      window=$("$xwin" wait "Verify New Password" 30) || fail "no confirmation ($1): $("$xwin" list)"
      settled "${window%% *}"
      shot "$work/verify-$1.png"
      read -r _ _ _ "heights[$1]" <<< "$("$xwin" place "Verify New Password")"
      shift
      "$xwin" key "Verify New Password" "$@" Return || fail "confirmation not typed"
      settled "Verify New Password"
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
    output_has 'owner password' qpdf --show-encryption --password=wxyz "$work/doc.pdf" ||
      fail "the master password is not the owner's: $(qpdf --show-encryption --password=wxyz "$work/doc.pdf")"
    qpdf --check "$work/doc.pdf" >/dev/null 2>&1 && fail "the file opens without a password"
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
  rotate-undo)
    # Rotate Pages (Ctrl+R, as it opens) and then Edit > Undo (Ctrl+Z):
    # the page saved has the turn it had before, as pdfinfo reads it.
    command -v pdfinfo >/dev/null || { echo "no pdfinfo: skipped"; exit 77; }
    open_copy 1000 800 doc.pdf Tester
    before=$(pdfinfo -f 1 -l 1 "$pdf")
    before=$(grep -o 'rot: *[0-9]*' <<<"$before")
    "$xwin" key "$title" ctrl+r || fail "keys not typed"
    "$xwin" wait "Rotate Pages" 30 >/dev/null || fail "no Rotate Pages dialog"
    "$xwin" key "Rotate Pages" Return || fail "dialog keys not typed"
    "$xwin" none "Rotate Pages" 30 || fail "Rotate Pages stays"
    "$xwin" key "$title" ctrl+z || fail "Control+Z not typed"
    save_and_wait "$title" "$work/doc.pdf"
    close_window "$title"
    after=$(pdfinfo -f 1 -l 1 "$work/doc.pdf")
    after=$(grep -o 'rot: *[0-9]*' <<<"$after")
    [ "$after" = "$before" ] || fail "page 1 after the undo: '$after', before the turn: '$before'"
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
      settled "$saving"
      # shellcheck disable=SC2046
      "$xwin" key "$saving" ctrl+a $(key_names report) || fail "name not typed"
      settled "$saving"  # the file name's completion first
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
    settled "Save As"
    # shellcheck disable=SC2046
    "$xwin" key "Save As" ctrl+a $(key_names saved) || fail "name not typed"
    settled "Save As"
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
