#!/usr/bin/env bash
# The window tests of the program's frame: starting and closing, window places, the menus and
# tool bars, preferences, messages and reports, autosave, a dropped file.
# Usage: shell.sh CASE FOLVO XWINDOWS PDF [PROBE] (lib.sh)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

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
    place=$("$xwin" place "$name - Folvo")
    "$xwin" close "$name - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    grep -q 'Auto Save Interval =5;' "$config/Folvo.cfg" || fail "Folvo.cfg: $(cat "$config/Folvo.cfg")"
    grep -q 'Subset Fonts =0;' "$config/Folvo.cfg" || fail "Folvo.cfg lost Subset Fonts"
    grep -q "^Main=$place$" "$config/Folvo.ini" || fail "main window at $place stored as: $(cat "$config/Folvo.ini")"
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
  about)
    start /action=about
    "$xwin" wait "About Folvo" 60 >/dev/null || fail "no About box"
    if listed -E '^0x[0-9a-f]+ (.* - )?Folvo$'; then fail "the main window is shown"; fi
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
  feedback)
    # Help > Suggestions & Feedback opens the Feedback window, which says
    # where to send a suggestion; Close (Escape) closes it.
    name=$(basename "$pdf")
    start "$pdf"
    "$xwin" wait "$name - Folvo" 60 >/dev/null || fail "no window titled '$name - Folvo'"
    settled "$name - Folvo"
    "$xwin" key "$name - Folvo" alt+h s || fail "menu keys not typed"
    "$xwin" wait "Feedback" 30 >/dev/null || fail "no Feedback window: $("$xwin" list)"
    "$xwin" key "Feedback" Escape || fail "Escape not typed"
    "$xwin" none "Feedback" 30 || fail "the Feedback window stays"
    "$xwin" close "$name - Folvo" || fail "no window to close"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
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
      settled "$name - Folvo"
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
    settled "doc.pdf - Folvo"
    # Alt+L opens Tools, where E marks Rectangle.
    "$xwin" key "doc.pdf - Folvo" alt+l e Return || fail "menu keys not typed"
    "$xwin" drag "doc.pdf - Folvo" 300 300 450 400 || fail "no drag on page 1"
    changed=$(date +%s)
    "$xwin" key "doc.pdf - Folvo" ctrl+0 ctrl+Next || fail "keys not typed"
    "$xwin" drag "doc.pdf - Folvo" 30 130 970 700 || fail "no band on page 2"
    "$xwin" key "doc.pdf - Folvo" alt+e || fail "Edit menu not opened"
    "$xwin" key "doc.pdf - Folvo" Escape Escape ctrl+Prior || fail "keys not typed"
    "$xwin" click "doc.pdf - Folvo" 500 400 || fail "no click on page 1"
    settled "doc.pdf - Folvo"
    kill -0 "$pid" 2>/dev/null || { finish; fail "the program ended (exit code $rc)"; }
    listed 'doc.pdf - Folvo' || fail "no window after the steps"
    copy="$work/doc(autosave).pdf"
    while [ $(($(date +%s) - changed)) -lt 45 ]; do
      [ -f "$copy" ] && fail "the autosave copy came before a minute"
      sleep 1
    done
    for _ in $(seq 60); do [ -f "$copy" ] && break; sleep 1; done
    [ -f "$copy" ] || fail "no autosave copy $(($(date +%s) - changed)) seconds after the change"
    for _ in $(seq 60); do qpdf --check "$copy" >/dev/null 2>&1 && break; sleep 0.5; done
    # A crash now: the copy holds the rectangle (page 1 had none).
    kill -KILL "$pid"
    finish
    qpdf --check "$copy" >/dev/null 2>&1 || fail "the autosave copy is no sound PDF"
    [ "$(rects "$copy")" -gt "$(rects "$pdf")" ] || fail "the autosave copy lacks the rectangle"
    [ ! -f "$XDG_STATE_HOME/Tarvel/Folvo/ERRORLOG.TXT" ] || fail "a crash report was written"
    ;;
  recover)
    # A newer autosave copy is offered when the file opens; Yes opens it as
    # "doc(recovered).pdf", marked as changed, and GTK has nothing to say
    # about the window's pieces on the way.
    cp "$pdf" "$work/doc.pdf"
    cp "$pdf" "$work/doc(autosave).pdf"
    touch -d '+1 minute' "$work/doc(autosave).pdf"
    "$folvo" "$work/doc.pdf" 2> "$work/errors.txt" & pid=$!
    for _ in $(seq 300); do listed -E '^0x[0-9a-f]+ Folvo$' && break; sleep 0.2; done
    listed -E '^0x[0-9a-f]+ Folvo$' || fail "no offer of the autosave copy"
    "$xwin" key "Folvo" Return || fail "Return not typed"
    "$xwin" wait "*doc(recovered).pdf - Folvo" 60 >/dev/null || fail "the copy is not open: $("$xwin" list)"
    [ -f "$work/doc(recovered).pdf" ] && [ ! -f "$work/doc(autosave).pdf" ] || fail "files: $(ls "$work")"
    settled "*doc(recovered).pdf - Folvo"
    "$xwin" close "*doc(recovered).pdf - Folvo" || fail "no window to close"
    for _ in $(seq 50); do listed -E '^0x[0-9a-f]+ Folvo$' && break; sleep 0.2; done
    "$xwin" key "Folvo" alt+n || fail "Don't Save not typed"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    ! grep -E 'Gtk-(CRITICAL|WARNING)' "$work/errors.txt" || fail "GTK complained"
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
    settled "${window%% *}"
    shot "$work/idle.png"
    read -r bx by _ <<< "$(locate_buttons "$work/idle.png" zoom)"
    "$xwin" point "$name - Folvo" "$bx" "$by" || fail "the pointer did not move"
    settled "${window%% *}"
    shot "$work/over-tool.png"
    "$xwin" point "$name - Folvo" $((width / 2)) $((height / 2)) || fail "the pointer did not move"
    settled "${window%% *}"
    shot "$work/left-tool.png"
    "$xwin" key "$name - Folvo" alt+f Down || fail "menu keys not typed"
    settled "${window%% *}"
    shot "$work/in-menu.png"
    "$xwin" key "$name - Folvo" Escape Escape || fail "Escape not typed"
    settled "${window%% *}"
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
      for _ in $(seq 50); do listed -E '^0x[0-9a-f]+ Folvo$' && break; sleep 0.2; done
      listed -E '^0x[0-9a-f]+ Folvo$' || fail "no save-changes question"
      "$xwin" key "Folvo" "$1" || fail "answer not typed"
      settled "Folvo"
    }
    kept() {
      listed ' \*doc.pdf - Folvo$' || fail "$1: the changed document is gone"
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
    settled "Select PDF file to edit"
    "$xwin" key "Select PDF file to edit" o t h e r period p d f || fail "file name not typed"
    settled "Select PDF file to edit"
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
    listed 'doc.pdf' && fail "the document is still open after Save"
    [ -f "$work/Backup of doc.pdf" ] || fail "Save wrote nothing"
    cmp -s "$pdf" "$work/doc.pdf" && fail "Save left the file as it was"
    "$xwin" close "Folvo"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
    if command -v pdfinfo >/dev/null; then
      output_has -E '^Page +1 rot: +90$' pdfinfo -f 1 -l 1 "$work/doc.pdf" || fail "the page is not saved turned"
    fi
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
    settled "${window%% *}"
    shot "$work/start.png"
    # Each enabled button, in the order of its bar: a letter in a box scores
    # above 0.2; a pressed button's own background keeps it below 0.12. Save
    # is greyed until the document changes: it is found after the drag.
    declare -A at
    last_x=0 last_y=0
    names=(open print actual-size fit-window fit-width hand zoom crop note article image-box select
           export pictures pencil rectangle lines circles pen)
    places=$(locate_buttons "$work/start.png" "${names[@]}") || fail "no buttons located"
    [ "$(wc -l <<< "$places")" -eq ${#names[@]} ] || fail "buttons located: $places"
    for name in "${names[@]}"; do
      read -r x y score
      python3 -c "import sys; sys.exit(0 if float('$score') < 0.12 else 1)" ||
        fail "the $name button does not show its artwork (best match $score at $x $y)"
      [ "$y" -gt "$last_y" ] || [ "$x" -gt "$last_x" ] || fail "the $name button stands out of order at $x $y"
      at[$name]="$x $y"
      last_x=$x last_y=$y
    done <<< "$places"
    for name in "${!at[@]}"; do button_look "$work/start.png" "${at[$name]}" "$work/start-$name.png"; done
    # The Rectangle pressed, the Hand released, every other button as it was.
    read -r x y <<< "${at[rectangle]}"
    "$xwin" click "doc.pdf - Folvo" "$x" "$y" || fail "no click"
    settled "${window%% *}"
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
    settled "${window%% *}"
    shot "$work/select.png"
    for name in rectangle hand select; do button_look "$work/select.png" "${at[$name]}" "$work/select-$name.png"; done
    [ "$(differing "$work/start-rectangle.png" "$work/select-rectangle.png")" -eq 0 ] || fail "the Rectangle stays pressed"
    [ "$(differing "$work/rectangle-hand.png" "$work/select-hand.png")" -eq 0 ] || fail "the Hand pressed again"
    [ "$(differing "$work/start-select.png" "$work/select-select.png")" -gt 0 ] || fail "the Selection is not pressed"
    # Fit in Window takes the zoom group's press from Fit Width.
    read -r x y <<< "${at[fit-window]}"
    "$xwin" click "doc.pdf - Folvo" "$x" "$y" || fail "no click"
    settled "${window%% *}"
    shot "$work/fit.png"
    for name in fit-window fit-width; do button_look "$work/fit.png" "${at[$name]}" "$work/fit-$name.png"; done
    [ "$(differing "$work/start-fit-window.png" "$work/fit-fit-window.png")" -gt 0 ] || fail "Fit in Window not pressed"
    [ "$(differing "$work/start-fit-width.png" "$work/fit-fit-width.png")" -gt 0 ] || fail "Fit Width still pressed"
    # The document changed, Save shows its artwork between Open and Print.
    read -r x y score <<< "$(locate_buttons "$work/fit.png" save)"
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
    # Export opens Export As; Toggle Pictures shows released once the
    # pictures are grey boxes, pressed again once they are drawn.
    read -r x y <<< "${at[export]}"
    "$xwin" click "doc.pdf - Folvo" "$x" "$y" || fail "no click"
    "$xwin" wait "Export As" 30 >/dev/null || fail "Export showed no Export As dialog"
    "$xwin" key "Export As" Escape || fail "Escape not typed"
    "$xwin" none "Export As" 30 || fail "Export As stays"
    read -r x y <<< "${at[pictures]}"
    "$xwin" click "doc.pdf - Folvo" "$x" "$y" || fail "no click"
    "$xwin" point "doc.pdf - Folvo" 600 600 || fail "no pointer moved"
    settled "${window%% *}"
    shot "$work/boxes.png"
    button_look "$work/boxes.png" "${at[pictures]}" "$work/boxes-pictures.png"
    [ "$(differing "$work/start-pictures.png" "$work/boxes-pictures.png")" -gt 0 ] || fail "Toggle Pictures did not change"
    "$xwin" click "doc.pdf - Folvo" "$x" "$y" || fail "no click"
    "$xwin" point "doc.pdf - Folvo" 600 600 || fail "no pointer moved"
    settled "${window%% *}"
    shot "$work/drawn.png"
    button_look "$work/drawn.png" "${at[pictures]}" "$work/drawn-pictures.png"
    [ "$(differing "$work/start-pictures.png" "$work/drawn-pictures.png")" -eq 0 ] || fail "Toggle Pictures did not come back"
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
  menu-walk-*)
    # Every enabled item of one menu of the bar (named after "menu-walk-"),
    # chosen once from the keyboard on a small document
    # (tests/app/windows/menu_walk.py), does something: it opens a window
    # (closed again at once), tells a message or changes the window. Tools
    # is walked from its last item (the drawing tools while their bar shows,
    # the Hand last); File from its last item too, on a document changed
    # first (a rectangle drawn), so that Save and Revert are offered, and its
    # Exit, chosen after everything else, ends the program with a status of
    # 0; the window of the other menus is closed without saving.
    declare -A menu_ways=([file]=0:up-last:alt+f [edit]=1:down:alt+e [view]=2:down:alt+v
                          [document]=3:down:alt+d [text]=4:down:alt+t [object]=5:down:alt+o
                          [tools]=6:up:alt+l [help]=7:down:alt+h)
    way=${menu_ways[${case_name#menu-walk-}]:-}
    [ -n "$way" ] || fail "no menu named in $case_name"
    mkdir -p "$config"
    printf '[GeneralInfo]\nUserName=Tester\n[Window Positions]\nMain=0 0 1200 970\n' > "$config/Folvo.ini"
    cp "$pdf" "$work/doc.pdf"
    cd "$work"
    "$folvo" "$work/doc.pdf" 2> "$work/said" & pid=$!
    window=$("$xwin" wait "doc.pdf - Folvo" 60) || fail "no window"
    settled "doc.pdf - Folvo"
    if [ "$way" = 0:up-last:alt+f ]; then
      # Alt+L opens Tools, where E marks Rectangle.
      "$xwin" key "doc.pdf - Folvo" alt+l e Return || fail "menu keys not typed"
      "$xwin" drag "doc.pdf - Folvo" 300 300 450 400 || fail "no drag on page 1"
      "$xwin" key "doc.pdf - Folvo" h || fail "the Hand not chosen"
      settled "doc.pdf - Folvo"
    fi
    "$xwin" point "doc.pdf - Folvo" 600 700 || fail "no pointer moved"
    python3 "$here/menu_walk.py" "$xwin" "${window%% *}" "$work/said" "$way" || fail "the menu walk stopped"
    if [ "$way" = 0:up-last:alt+f ]; then
      finish
      [ "$rc" -eq 0 ] || fail "exit code $rc"
    else
      leave_unsaved "${window%% *}"
    fi
    ;;
  drop-file)
    # A PDF dropped from outside (XDND, as a file manager drops one) on the
    # page view of an open document: the dropped-file dialog "New Document"
    # asks what to do, and its first choice, Open (Return), opens it.
    open_copy 1000 800
    cp "$pdf" "$work/dropped file.pdf"
    "$xwin" drop "$title" 500 450 "$work/dropped file.pdf" || fail "the drop was not taken"
    "$xwin" wait "New Document" 30 >/dev/null || fail "no dropped-file dialog"
    settled "New Document"
    "$xwin" key "New Document" Return || fail "Return not typed"
    "$xwin" wait "dropped file.pdf - Folvo" 30 >/dev/null || fail "the dropped file was not opened"
    close_window "dropped file.pdf - Folvo"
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
      output_has "$file" grep -A2 "^Folvo: " "$work/said" || fail "$file: no message naming it: $(cat "$work/said")"
      [ -s "$work/out-$file/folvo-message-1.png" ] || fail "$file: no message box captured"
      [ ! -f "$work/out-$file/folvo-window.png" ] || fail "$file: a window captured"
    done
    ;;
  keys-walk)
    # Every key the command rows give, pressed once in the window
    # (keys_walk.py), reaches its own row's command: it runs, or its rule
    # (the one that greys its menu item and button) holds it back; what it
    # opens is closed again. First with the Text tool's caret before
    # "keepers", the keys of the edited text; then, in a second run, the
    # keys of every state, the page keys and the view's own keys, the tool
    # keys leaving the Hand last and Close last of all.
    command -v pdftotext >/dev/null && command -v qpdf >/dev/null || { echo "no poppler or qpdf: skipped"; exit 77; }
    command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: skipped"; exit 77; }
    export FOLVO_TEST=1
    start() { "$folvo" "$@" 2> "$work/said" & pid=$!; }
    rows="$here/../../../app/shell/commands/command_rows.cpp"
    open_page_one
    click_before keepers
    python3 "$here/keys_walk.py" "$xwin" "${window%% *}" "$work/said" "$rows" textKeys ||
      fail "the keys of the edited text"
    leave_unsaved "${window%% *}"
    open_copy 1200 970 "$(basename "$pdf")" Tester
    settled "${window%% *}"
    python3 "$here/keys_walk.py" "$xwin" "${window%% *}" "$work/said" "$rows" keys,pageKeys,viewKeys HandTool Close ||
      fail "the keys of every state, the page and the view"
    leave_unsaved "${window%% *}"
    ;;
  recent-files)
    # The File menu lists the files opened last, the latest first, and
    # opens them by their number; one gone since is told and leaves the
    # list. The list is kept for the next run, which opens its first entry
    # without a document open.
    export FOLVO_TEST=1
    mkdir -p "$config"
    cp "$pdf" "$work/doc.pdf"
    cp "$pdf" "$work/other.pdf"
    {
      printf '[GeneralInfo]\nUserName=Tester\n[Window Positions]\nMain=0 0 1000 800\n'
      printf '[Recent File List]\nFile1=%s\nFile2=%s\n' "$work/gone.pdf" "$work/other.pdf"
    } > "$config/Folvo.ini"
    cd "$work"
    # Chooses entry NUMBER of the File menu's recent files in window TEXT.
    recent() {
      "$xwin" key "$1" alt+f || fail "File menu not opened"
      for _ in $(seq 50); do [ -n "$("$xwin" popups)" ] && break; sleep 0.2; done
      "$xwin" key "$1" "$2" || fail "entry $2 not chosen"
    }
    "$folvo" "$work/doc.pdf" 2> "$work/said" & pid=$!
    "$xwin" wait "doc.pdf - Folvo" 60 >/dev/null || fail "no window"
    # doc.pdf, gone.pdf, other.pdf: the third opens.
    recent "doc.pdf - Folvo" 3
    "$xwin" wait "other.pdf - Folvo" 30 >/dev/null || fail "the third recent file did not open"
    # other.pdf, doc.pdf, gone.pdf: the third is told gone.
    recent "other.pdf - Folvo" 3
    "$xwin" wait "=Folvo" 30 >/dev/null || fail "no word of the file gone"
    # Message boxes are written to standard error as "CAPTION: TEXT".
    grep -A1 -F "Folvo: $work/gone.pdf" "$work/said" | grep -Fx "File not found" >/dev/null ||
      fail "the message: $(cat "$work/said")"
    "$xwin" key "=Folvo" Return || fail "message not closed"
    "$xwin" none "=Folvo" 30 || fail "the message stays"
    close_window "other.pdf - Folvo"
    grep -Fx "File1=$work/other.pdf" "$config/Folvo.ini" >/dev/null || fail "other.pdf is not first: $(cat "$config/Folvo.ini")"
    grep -Fx "File2=$work/doc.pdf" "$config/Folvo.ini" >/dev/null || fail "doc.pdf is not second"
    grep -F "gone.pdf" "$config/Folvo.ini" >/dev/null && fail "the file gone stays listed"
    # The next run, without a document: the first entry opens.
    "$folvo" 2>> "$work/said" & pid=$!
    "$xwin" wait "=Folvo" 60 >/dev/null || fail "no window the second time"
    recent "=Folvo" 1
    "$xwin" wait "other.pdf - Folvo" 30 >/dev/null || fail "the list was not kept"
    close_window "other.pdf - Folvo"
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
