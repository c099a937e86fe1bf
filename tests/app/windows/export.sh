#!/usr/bin/env bash
# The window tests of exports and printing.
# Usage: export.sh CASE FOLVO XWINDOWS PDF [PROBE] (lib.sh)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

case "$case_name" in
  export-new-folder)
    # Export As into a folder made in the folder browser: "&New Folder..."
    # asks for its name, and "Create New Folder" refuses "a/b" with its
    # message and stays open; "pages" is made in the folder shown (where
    # the program started) and selected, and the export (HTML 4 CSS with
    # layout, of a file a page) writes its files there.
    confirm_export_as doc.pdf
    browser="Select folder into which content will be extracted."
    "$xwin" wait "$browser" 30 >/dev/null || fail "no folder browser"
    settled "$browser"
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
    settled "$browser"
    "$xwin" key "$browser" Return || fail "the browser not confirmed"
    "$xwin" none "$browser" 30 || fail "the browser stays"
    for _ in $(seq 100); do [ -n "$(ls "$work/pages")" ] && break; sleep 0.3; done
    "$xwin" none "Processing Document" 60 || fail "the progress dialog stays"
    output_has -E '\.html?$' ls "$work/pages" || fail "no page files in the new folder: $(ls "$work/pages")"
    "$xwin" close "doc.pdf - Folvo"
    finish
    [ "$rc" -eq 0 ] || fail "exit code $rc"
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
      settled "Select folder into which content will be extracted."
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
    listed -E '^0x[0-9a-f]+ Folvo$' && fail "a failure shown"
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
  export-stop)
    # Escape in the progress dialog stops the export of a long document,
    # and so does its Stop button (Alt+S): the failure is shown (error 31)
    # and no output is left behind.
    for stop in Escape alt+s; do
      export_plain_text long.pdf
      "$xwin" wait "Processing Document" 60 >/dev/null || fail "no progress dialog"
      "$xwin" handled "Processing Document" 60 || fail "the progress dialog does not answer"
      "$xwin" key "Processing Document" "$stop" || fail "$stop not typed"
      for _ in $(seq 100); do
        if listed -E '^0x[0-9a-f]+ Folvo$'; then break; fi
        sleep 0.3
      done
      listed -E '^0x[0-9a-f]+ Folvo$' || fail "$stop: no failure shown: $("$xwin" list)"
      "$xwin" close "Folvo" >/dev/null || true
      [ -z "$(ls "$work" | grep -v '^long.pdf$' | grep -v '^config$' | grep -v '^state$')" ] ||
        fail "$stop: left behind: $(ls "$work")"
      "$xwin" close "long.pdf - Folvo" >/dev/null || true
      kill "$pid" 2>/dev/null || true
      finish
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
    listed 'doc.pdf - Folvo' && fail "the main window shows"
    "$xwin" key "Export As" Return || fail "Export As not confirmed"
    "$xwin" wait "Save Content As" 30 >/dev/null || fail "no save dialog"
    settled "Save Content As"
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
      settled "${system%% *}"
      # Its first printer, Print to File, then Print.
      "$xwin" click "${system%% *}" 100 90 || fail "no click on the printer"
      settled "${system%% *}"
      if [ "$range" = unwritable ]; then
        # A folder stands at the file's name: the system's dialog asks in its
        # own time whether to replace it, and Return typed into the dialog
        # while it stays answers Replace (or presses Print again, which asks
        # again). The printing system then gives up on the folder, far
        # later on a busy machine than on a quiet one.
        "$xwin" key "${system%% *}" alt+p || fail "Print not typed"
        message=""
        for _ in $(seq 1000); do
          message=$("$xwin" list | grep -E '^0x[0-9a-f]+ Folvo$' | sed -n 1p || true)
          [ -n "$message" ] && break
          if listed "^${system%% *} "; then
            settled "${system%% *}"
            "$xwin" key "${system%% *}" Return >/dev/null 2>&1 || true
          fi
          sleep 0.3
        done
        [ -n "$message" ] || fail "unwritable: no message"
        sleep 1
        [ "$(grep -c '^Folvo: Printing failed$' "$work/said")" = 1 ] || fail "unwritable: said: $(cat "$work/said")"
        grep -q 'a folder that cannot be written' "$work/said" || fail "unwritable: no reason: $(cat "$work/said")"
        listed ' Folvo Error$' && fail "unwritable: a second message, the printing system's"
        "$xwin" key "${message%% *}" Return || fail "message not closed"
        "$xwin" none "${message%% *}" 30 || fail "the message stays"
        kill -0 "$pid" 2>/dev/null || fail "the program ended"
        continue
      fi
      "$xwin" key "${system%% *}" alt+p Return || fail "Print not typed"
      for _ in $(seq 100); do [ -s "$work/output.pdf" ] && break; sleep 0.3; done
      [ -s "$work/output.pdf" ] || fail "$range: no output.pdf: $(ls "$work")"
      for _ in $(seq 60); do pdfinfo "$work/output.pdf" >/dev/null 2>&1 && break; sleep 0.5; done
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
      if listed -E '^0x[0-9a-f]+ Folvo$'; then break; fi
      sleep 0.2
    done
    listed -E '^0x[0-9a-f]+ Folvo$' || fail "no message box"
    "$xwin" close "no-print.pdf - Folvo" >/dev/null || true
    "$xwin" close "Folvo" >/dev/null || true
    kill "$pid" 2>/dev/null || true
    finish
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
      settled "$dialog"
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
      listed -E '^0x[0-9a-f]+ Folvo$' && fail "$1: a failure shown"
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
  *)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
