#!/usr/bin/env bash
# The window tests of the page view: pages shown, turned, zoomed and searched, links followed.
# Usage: view.sh CASE FOLVO XWINDOWS PDF [PROBE] (lib.sh)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

case "$case_name" in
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
    for _ in $(seq 30); do listed " $name - Folvo\$" && break; sleep 1; done
    listed " $name - Folvo\$" || fail "not saved: the title still marks the change"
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
    settled "$name - Folvo"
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
    settled "${window%% *}"
    shot "$work/actual.png"
    "$xwin" key "$name - Folvo" ctrl+equal || fail "keys not typed"
    top_left
    settled "${window%% *}"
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
    # without that page. The counter is found where the bars of the two
    # documents differ ("1/4" and "1/5") and compared there alone: the
    # rest of the bar (the zoom box, which may hold the focus, the history
    # buttons) may change with what the window did before.
    [ -f "$pdf" ] || { echo "no $pdf: skipped"; exit 77; }
    command -v qpdf >/dev/null || { echo "no qpdf: skipped"; exit 77; }
    mkdir -p "$config"
    printf '[Window Positions]\nMain=0 0 800 900\n' > "$config/Folvo.ini"
    cp "$pdf" "$work/doc.pdf"
    qpdf "$pdf" --pages "$pdf" 1-4 -- "$work/four.pdf" || fail "qpdf"
    start "$work/four.pdf"
    window=$("$xwin" wait "four.pdf - Folvo" 60) || fail "no window"
    read -r _ _ width height <<< "$("$xwin" place "four.pdf - Folvo")"
    settled "${window%% *}"
    shot "$work/four.png"
    "$xwin" close "four.pdf - Folvo"
    finish
    start "$work/doc.pdf"
    window=$("$xwin" wait "doc.pdf - Folvo" 60) || fail "no window"
    settled "${window%% *}"
    shot "$work/five.png"
    read -r left top right bottom <<< "$(python3 "$here/changed_box.py" "$work/four.png" "$work/five.png" \
      0 $((height - 30)) $((width / 2)) "$height")" || fail "1/5 looks like 1/4"
    # The whole counter: its digits and the slash before them.
    counter="$((right - left + 30))x$((bottom - top))+$((left > 15 ? left - 15 : 0))+$top"
    "$xwin" key "doc.pdf - Folvo" alt+d d || fail "menu keys not typed"
    "$xwin" wait "Delete Pages" 30 >/dev/null || fail "no Delete Pages dialog"
    settled "Delete Pages"
    "$xwin" key "Delete Pages" Tab ctrl+a 5 Tab ctrl+a 5 Return || fail "dialog keys not typed"
    "$xwin" none "Delete Pages" 30 || fail "the dialog stays"
    settled "${window%% *}"
    shot "$work/deleted.png"
    for picture in four deleted; do crop "$work/$picture.png" "$counter" "$work/counter-$picture.png"; done
    [ "$(differing "$work/counter-four.png" "$work/counter-deleted.png")" -eq 0 ] ||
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
    settled "Find"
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
  small-text)
    # Fit in Window on a page of 12-point text, 6.5 pixels high there: the
    # window shows the page as the headless view paints it (the probe's
    # view at the window's size), its lines drawn as text, not as grey
    # bars. Ticking "Show small text as grey bars" in Preferences makes
    # them bars, and the choice is kept.
    open_copy 1000 600
    "$xwin" key "$title" ctrl+0 || fail "keys not typed"
    settled "${window%% *}"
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
    settled "${window%% *}"
    import -window "${window%% *}" "$work/greek.png"
    [ "$(bars "$work/greek.png")" -gt 5000 ] || fail "the preference draws no grey bars"
    "$xwin" close "$title" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    grep -q 'Greek Small Text =true;' "$config/Folvo.cfg" || fail "Folvo.cfg: $(cat "$config/Folvo.cfg")"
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
  link-fit-view)
    # The Link tool's frame on page 1 with the view moved on to page 2 and
    # "Fit View" chosen: the saved link leads to page 2's visible part
    # (qpdf reads a /FitR destination), not to the whole page.
    open_page_one l
    "$xwin" drag "$name - Folvo" $((x + 50)) $((y + 150)) $((x + 250)) $((y + 250)) || fail "no drag"
    "$xwin" wait "Link Properties" 30 >/dev/null || fail "no Link Properties"
    "$xwin" key "$name - Folvo" ctrl+Next || fail "keys not typed"
    settled "Link Properties"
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
    settled "${window%% *}"
    bar "$work/actual.png"
    read -r zl zt zr zb <<< "$(python3 "$here/changed_box.py" "$work/actual.png" "$work/zoomed.png")" ||
      fail "the zoom box did not change with the zoom"
    "$xwin" key "$name - Folvo" ctrl+equal || fail "keys not typed"
    settled "$name - Folvo"
    "$xwin" key "$name - Folvo" ctrl+F4 || fail "Close not typed"
    settled "${window%% *}"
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
        settled "${window%% *}"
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
    settled "Search Range"
    # All Pages by its key, then Tab into From.
    "$xwin" key "Search Range" alt+a Tab ctrl+a 3 Tab ctrl+a 3 Return || fail "dialog keys not typed"
    "$xwin" none "Search Range" 30 || fail "the dialog stays: $("$xwin" list)"
    "$xwin" key "=Find" alt+f || fail "Find Next not pressed"
    for _ in $(seq 20); do
      settled "${window%% *}"
      shot "$work/found.png"
      crop "$work/found.png" "$counter" "$work/counter-found.png"
      [ "$(differing "$work/counter-found.png" "$work/counter-3.png")" = 0 ] && break
    done
    [ "$(differing "$work/counter-found.png" "$work/counter-3.png")" = 0 ] || fail "page 3 is not shown"
    "$xwin" close "pages.pdf - Folvo" || fail "no window to close"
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
    settled "${window%% *}"
    shot "$work/before.png"
    "$xwin" key "doc.pdf - Folvo" alt+d i i Return || fail "menu keys not typed"
    "$xwin" wait "Select image file" 30 >/dev/null || fail "no file dialog"
    settled "Select image file"
    # shellcheck disable=SC2046
    "$xwin" key "Select image file" $(key_names "$work/picture.png") || fail "file name not typed"
    settled "Select image file"
    "$xwin" key "Select image file" Return || fail "Return not typed"
    "$xwin" none "Select image file" 30 || fail "the file dialog stays"
    settled "${window%% *}"
    shot "$work/inserted.png"
    read -r left top right bottom <<< "$(python3 "$here/changed_box.py" "$work/before.png" "$work/inserted.png" \
      0 150 "$width" $((height - 60)))" || fail "no picture inserted"
    picture="$((right - left))x$((bottom - top))+$left+$top"
    "$xwin" key "*doc.pdf - Folvo" ctrl+d || fail "keys not typed"
    "$xwin" wait "Document Properties" 30 >/dev/null || fail "no Document Properties dialog"
    "$xwin" move "Document Properties" $(((left + right) / 2 - 50)) $(((top + bottom) / 2 - 50)) || fail "no move"
    "$xwin" move "Document Properties" $((width - 100)) $((height - 100)) || fail "no move"
    settled "${window%% *}"
    shot "$work/repainted.png"
    crop "$work/inserted.png" "$picture" "$work/picture-inserted.png"
    crop "$work/repainted.png" "$picture" "$work/picture-repainted.png"
    [ "$(differing "$work/picture-inserted.png" "$work/picture-repainted.png")" -eq 0 ] ||
      fail "the picture is not repainted while the dialog is open"
    "$xwin" key "Document Properties" Escape || fail "Escape not typed"
    kill "$pid" 2>/dev/null || true
    finish
    ;;
  link-status)
    # With the Hand tool over a link the status line tells where it leads
    # ("Jump to page 3") and keeps it while the page paints; off the link
    # it returns to "Ready".
    export FOLVO_TEST=1
    name=$(basename "$pdf")
    "$folvo" "$pdf" 2> "$work/said" & pid=$!
    window=$("$xwin" wait "$name - Folvo" 60) || fail "no window titled '$name - Folvo'"
    last_status() { grep '^\[status\] text: ' "$work/said" | tail -1 | sed 's/^\[status\] text: //' || true; }
    status_becomes() {
      for _ in $(seq 150); do [ "$(last_status)" = "$1" ] && return 0; sleep 0.2; done
      return 1
    }
    # The page's links come once it shows: the pointer moves until the
    # link under it speaks.
    for _ in $(seq 30); do
      "$xwin" point "$name - Folvo" 400 300 || fail "no pointer moved"
      "$xwin" point "$name - Folvo" 401 301 || fail "no pointer moved"
      [ "$(last_status)" = "Jump to page 3" ] && break
      sleep 0.5
    done
    status_becomes "Jump to page 3" || fail "over the link the status line says '$(last_status)'"
    # A repaint under the pointer (a zoom step and back) keeps the text.
    "$xwin" key "$name - Folvo" ctrl+equal ctrl+minus || fail "keys not typed"
    grep -c '^\[status\] text: Rendering' "$work/said" >/dev/null || fail "no repaint"
    status_becomes "Jump to page 3" || fail "after a repaint the status line says '$(last_status)'"
    "$xwin" point "$name - Folvo" 5 300 || fail "no pointer moved"
    status_becomes "Ready" || fail "off the link the status line says '$(last_status)'"
    close_window "$name - Folvo"
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
