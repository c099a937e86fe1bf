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
config="$XDG_CONFIG_HOME/Tarvel/Folvo"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs folvo in the background with the arguments; its pid lands in $pid.
start() { "$folvo" "$@" & pid=$!; }
# Waits for folvo to end; its exit code lands in $rc.
finish() { rc=0; wait "$pid" || rc=$?; }
# Opens a copy of the PDF as NAME in the scratch folder (the current
# folder from then on) and confirms Export As on the format it opens on
# and the save dialog's proposal. STORED, when given, is the format stored
# as chosen last ("Export"/"Format"); without it none is stored.
# Usage: export_plain_text NAME [STORED]
export_plain_text() {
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
  "$xwin" wait "Save Content As" 30 >/dev/null || fail "no save dialog"
  sleep 1
  "$xwin" key "Save Content As" Return || fail "save not confirmed"
}
# Fails with MESSAGE unless the window ($window) shows page PAGE at 1.5
# times its size from its top left corner, as the probe paints it.
# Usage: shows_page PAGE MESSAGE
shows_page() {
  sleep 2
  import -window "${window%% *}" "$work/shot-$1.png"
  "$probe" view "$pdf" "$work/page-$1.png" --page "$1" --zoom 1.5 --size 300x200 >/dev/null || fail "probe view"
  python3 "$here/find_picture.py" "$work/shot-$1.png" "$work/page-$1.png" || fail "$2"
}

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

case "$case_name" in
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
    "$xwin" close "$name - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    grep -q 'Auto Save Interval =5;' "$config/Folvo.cfg" || fail "Folvo.cfg: $(cat "$config/Folvo.cfg")"
    grep -q 'Subset Fonts =0;' "$config/Folvo.cfg" || fail "Folvo.cfg lost Subset Fonts"
    grep -q '^Main=0 0 ' "$config/Folvo.ini" || fail "no main window position: $(cat "$config/Folvo.ini")"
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
    [ -f "$pdf" ] || { echo "no $pdf: skipped"; exit 77; }
    name=$(basename "$pdf")
    mkdir -p "$config"
    printf '[GeneralInfo]\nUserName=Tester\n[Window Positions]\nMain=0 0 1200 970\n' > "$config/Folvo.ini"
    cp "$pdf" "$work/$name"
    start "$work/$name"
    window=$("$xwin" wait "$name - Folvo" 60) || fail "no window titled '$name - Folvo'"
    "$xwin" key "$name - Folvo" ctrl+1 || fail "keys not typed"
    "$probe" view "$pdf" "$work/top.png" --page 1 --zoom 1 --size 300x200 >/dev/null || fail "probe view"
    corner=$(find_in_window "$work/top.png" "$work/shot.png") || fail "page 1 is not shown"
    read -r x y <<< "$corner"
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
  hand-drag)
    # In the Hand mode a drag upward off links and notes moves the page
    # up under the pointer: at 1.5 times its size a band of page 1 stands
    # 150 pixels higher in the window after a drag of 150 pixels.
    [ -f "$pdf" ] || { echo "no $pdf: skipped"; exit 77; }
    name=$(basename "$pdf")
    mkdir -p "$config"
    printf '[Window Positions]\nMain=0 0 1200 970\n' > "$config/Folvo.ini"
    start "$pdf"
    window=$("$xwin" wait "$name - Folvo" 60) || fail "no window titled '$name - Folvo'"
    "$xwin" key "$name - Folvo" ctrl+1 ctrl+equal ctrl+Next ctrl+Prior || fail "keys not typed"
    "$probe" view "$pdf" "$work/top.png" --page 1 --zoom 1.5 --size 300x400 >/dev/null || fail "probe view"
    convert "$work/top.png" -crop 300x200+0+200 +repage "$work/band.png"
    before=$(find_in_window "$work/band.png" "$work/before.png") || fail "page 1 is not shown"
    read -r x y <<< "$before"
    "$xwin" drag "$name - Folvo" $((x + 15)) $((y + 150)) $((x + 15)) "$y" || fail "no drag"
    for _ in $(seq 20); do
      after=$(find_in_window "$work/band.png" "$work/after.png") || fail "the page is not shown after the drag"
      [ "$after" = "$x $((y - 150))" ] && break
      sleep 1
    done
    [ "$after" = "$x $((y - 150))" ] || fail "the band moved from $before to $after"
    "$xwin" close "$name - Folvo" || fail "no window to close"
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
    # File > Export As, confirmed as it opens, every page: it opens on a
    # format that writes (Plain Text, the only one so far), on a fresh
    # installation and where the format stored as chosen last (HTML 4 CSS
    # with layout, 4) does not write. The save dialog proposes the
    # document's name with ".txt" in the folder the program started in,
    # the progress dialog writes it, and the format is stored.
    for stored in "" 4; do
      export_plain_text doc.pdf "$stored"
      for _ in $(seq 100); do [ -s "$work/doc.txt" ] && break; sleep 0.3; done
      [ -s "$work/doc.txt" ] || fail "stored '$stored': no doc.txt: $(ls "$work"; "$xwin" list)"
      "$xwin" none "Processing Document" 60 || fail "the progress dialog stays"
      "$xwin" list | grep -Eq '^0x[0-9a-f]+ Folvo$' && fail "stored '$stored': a failure shown"
      # Every page, as the probe exports the same format.
      "$probe" export "$work/doc.pdf" "$work/probe.txt" --preset 'Plain Text' >/dev/null 2>&1 || fail "probe export"
      cmp -s "$work/doc.txt" "$work/probe.txt" || fail "doc.txt differs from the probe's: $(head -c 300 "$work/doc.txt")"
      "$xwin" close "doc.pdf - Folvo"
      finish
      [ "$rc" -eq 0 ] || fail "exit code $rc"
      grep -q '^Format=0$' "$config/Folvo.ini" || fail "stored '$stored': format not stored: $(cat "$config/Folvo.ini")"
      rm -f "$work/doc.txt" "$work/probe.txt"
    done
    ;;
  export-stop)
    # Escape in the progress dialog stops the export of a long document:
    # the failure is shown (error 31) and no output is left behind.
    export_plain_text long.pdf 0
    "$xwin" wait "Processing Document" 60 >/dev/null || fail "no progress dialog"
    sleep 1
    "$xwin" key "Processing Document" Escape || fail "Escape not typed"
    for _ in $(seq 100); do
      if "$xwin" list | grep -Eq '^0x[0-9a-f]+ Folvo$'; then break; fi
      sleep 0.3
    done
    "$xwin" list | grep -Eq '^0x[0-9a-f]+ Folvo$' || fail "no failure shown: $("$xwin" list)"
    "$xwin" close "Folvo" >/dev/null || true
    [ -z "$(ls "$work" | grep -v '^long.pdf$' | grep -v '^config$' | grep -v '^state$')" ] || fail "left behind: $(ls "$work")"
    "$xwin" close "long.pdf - Folvo" >/dev/null || true
    kill "$pid" 2>/dev/null || true
    finish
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
  *)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
