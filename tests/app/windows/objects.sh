#!/usr/bin/env bash
# The window tests of objects on the page: picked, moved, turned, scaled, pasted, ordered and locked.
# Usage: objects.sh CASE FOLVO XWINDOWS PDF [PROBE] (lib.sh)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

case "$case_name" in
  redo)
    # A rectangle drawn on page 1, taken back by Ctrl+Z and put back by
    # Ctrl+Y, then again by Ctrl+Z and Ctrl+Shift+Z (which no longer opens
    # Resize Pages); the page shows each step. Saved in place, the file
    # holds the rectangle.
    open_copy 1000 800 doc.pdf Tester
    settled "doc.pdf - Folvo"
    "$xwin" key "doc.pdf - Folvo" alt+o Right e Return || fail "menu keys not typed"
    "$xwin" drag "doc.pdf - Folvo" 300 300 450 400 || fail "no drag on page 1"
    settled "doc.pdf - Folvo"
    # The new rectangle is selected: Select None takes its tracker away, so
    # the picture holds the rectangle alone, as a redo shows it.
    "$xwin" key "doc.pdf - Folvo" alt+e n || fail "Select None not typed"
    settled "doc.pdf - Folvo"
    area=200x150+275+275
    look() { shot "$work/shot.png"; crop "$work/shot.png" "$area" "$work/$1.png"; }
    look drawn
    step=0
    for keys in ctrl+z ctrl+y ctrl+z ctrl+shift+z; do
      step=$((step + 1))
      "$xwin" key "doc.pdf - Folvo" "$keys" || fail "$keys not typed"
      settled "${window%% *}"
      look "step-$step"
    done
    [ "$(differing "$work/drawn.png" "$work/step-1.png")" -gt 0 ] || fail "Ctrl+Z left the rectangle"
    [ "$(differing "$work/drawn.png" "$work/step-2.png")" -eq 0 ] || fail "Ctrl+Y did not bring the rectangle back"
    [ "$(differing "$work/step-1.png" "$work/step-3.png")" -eq 0 ] || fail "the second Ctrl+Z did not take it back"
    [ "$(differing "$work/drawn.png" "$work/step-4.png")" -eq 0 ] || fail "Ctrl+Shift+Z did not bring it back"
    listed 'Resize Pages' && fail "Ctrl+Shift+Z opened Resize Pages"
    save_and_close
    qpdf --check "$work/doc.pdf" >/dev/null 2>&1 || fail "the saved file is no sound PDF"
    [ "$(rects "$work/doc.pdf")" -eq $(($(rects "$pdf") + 1)) ] || fail "the saved file lacks the rectangle"
    pdftoppm -r 20 -f 1 -l 1 -png "$pdf" "$work/before" && pdftoppm -r 20 -f 1 -l 1 -png "$work/doc.pdf" "$work/after"
    [ "$(differing "$work/before-1.png" "$work/after-1.png")" -gt 0 ] || fail "no rectangle on the saved page"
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
    settled "a.pdf - Folvo"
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
    settled "b.pdf - Folvo"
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
    settled "${window%% *}"
    shot "$work/plain.png"
    "$xwin" click "a.pdf - Folvo" $((x + 100)) $((y + 130)) || fail "no click"
    settled "${window%% *}"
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
    settled "${window%% *}"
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
    # squares are drawn before the green one. The rule that greys the
    # menu items and buttons holds back Undo (Control+Z) before any change,
    # and Bring To Front typed again on a square already in front.
    export FOLVO_TEST=1
    open_copy 1200 970 a.pdf Tester 2> "$work/said"
    read -r x y <<< "$(page_corner)"
    # The command the last key reached and whether its rule let it run.
    last_key() { settled "a.pdf - Folvo"; shown_texts key | tail -n 1 | sed 's/^[^:]*: //'; }
    "$xwin" key "a.pdf - Folvo" ctrl+z || fail "Control+Z not typed"
    [ "$(last_key)" = "Undo disabled" ] || fail "Undo before any change: $(last_key)"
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
    [ "$(last_key)" = "SendToBack runs" ] || fail "Send To Back: $(last_key)"
    save_and_wait "a.pdf - Folvo" "$work/a.pdf"
    fills() { mutool trace "$1" 1 | sed -n 's/.*<fill_path .* color="\([^"]*\)".*/\1/p' | tr '\n' '/'; }
    [ "$(fills "$work/a.pdf")" = "1 0 0/0 0 1/0 1 0/" ] || fail "fill order: $(fills "$work/a.pdf")"
    # The red square alone brought to the front (Control+M): typed again,
    # the rule holds it back, the square drawn last now.
    "$xwin" click "a.pdf - Folvo" $((x + 100)) $((y + 130)) || fail "no click on red"
    "$xwin" key "a.pdf - Folvo" ctrl+m || fail "Control+M not typed"
    [ "$(last_key)" = "BringToFront runs" ] || fail "Bring To Front: $(last_key)"
    "$xwin" key "a.pdf - Folvo" ctrl+m || fail "Control+M not typed again"
    [ "$(last_key)" = "BringToFront disabled" ] || fail "Bring To Front in front: $(last_key)"
    leave_unsaved "a.pdf - Folvo"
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
    settled "${window%% *}"
    shot "$work/before.png"
    "$xwin" drag "a.pdf - Folvo" $((x + 100)) $((y + 600)) $((x + 400)) $((y + 750)) || fail "no drag"
    "$xwin" key "a.pdf - Folvo" Delete || fail "Delete not typed"
    settled "${window%% *}"
    shot "$work/after.png"
    crop "$work/before.png" "560x760+$x+$y" "$work/page-before.png"
    crop "$work/after.png" "560x760+$x+$y" "$work/page-after.png"
    [ "$(differing "$work/page-before.png" "$work/page-after.png")" -eq 0 ] || fail "the band changed the page shown"
    close_window "a.pdf - Folvo"
    cmp -s "$pdf" "$work/a.pdf" || fail "the file changed"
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
    settled "a.pdf - Folvo"
    read -r _ _ ww wh <<< "$("$xwin" place "a.pdf - Folvo")"
    status_line() { shot "$work/status-shot.png"; crop "$work/status-shot.png" "${ww}x30+0+$((wh - 30))" "$1"; }
    status_line "$work/ready.png"
    "$xwin" hold "a.pdf - Folvo" $((px + 100)) $py $((px + 60)) $((py - 70)) 10 &
    holding=$!
    # The readout shows once the drag has begun; two seconds on, still
    # within the hold, it shows yet.
    for _ in $(seq 80); do
      status_line "$work/turning.png"
      [ "$(differing "$work/ready.png" "$work/turning.png")" -gt 0 ] && break
      sleep 0.1
    done
    sleep 2
    status_line "$work/turning-later.png"
    wait "$holding" || fail "no drag"
    settled "${window%% *}"
    status_line "$work/after.png"
    [ "$(differing "$work/ready.png" "$work/turning.png")" -gt 0 ] || fail "no readout while the drag lasts"
    [ "$(differing "$work/ready.png" "$work/turning-later.png")" -gt 0 ] || fail "the readout went before the drag ended"
    [ "$(differing "$work/ready.png" "$work/after.png")" -eq 0 ] || fail "the readout stays after the drag"
    kill "$pid" 2>/dev/null || true
    finish
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
