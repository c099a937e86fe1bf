#!/usr/bin/env bash
# Runs folvo on the X display in $DISPLAY (the run command's Xvfb, or the
# window tests') as a user would look at it, and ends.
# Usage: capture-run.sh FOLVO XWINDOWS OUT_DIR [FILE.pdf [OPTION...]]
# Once the window names the file, it is captured into OUT_DIR/folvo-window.png
# and closed as its close button does: status 0 (the program's own status
# when it ends otherwise). Every message box the program shows meanwhile
# (a file that is missing, damaged or not a PDF) is captured into
# OUT_DIR/folvo-message-N.png and closed as its close box does; when the
# file was not shown, the program's messages are printed, its window
# closed, and the status is 1. Nothing waits longer than a minute.
set -uo pipefail
folvo=$1 xwin=$2 out=$3
shift 3
title="Folvo"
if [ $# -gt 0 ]; then title="$(basename "$1") - Folvo"; fi
said=$(mktemp)
trap 'rm -f "$said"' EXIT
mkdir -p "$out"
rm -f "$out"/folvo-window.png "$out"/folvo-message-*.png
"$folvo" "$@" 2> "$said" &
pid=$!
shown=0 boxes=0 quiet=0
# Closes every message box shown, each captured first.
close_boxes() {
  local box
  while box=$("$xwin" dialog 0); do
    boxes=$((boxes + 1))
    import -window "${box%% *}" "$out/folvo-message-$boxes.png" 2>/dev/null || true
    echo "The program's message box is captured in $out/folvo-message-$boxes.png"
    "$xwin" close "${box%% *}" >/dev/null || true
    sleep 1
  done
}
for _ in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || break
  close_boxes
  if window=$("$xwin" wait "$title" 0 2>/dev/null) && [ "$title" != "Folvo" -o "$boxes" -eq 0 ]; then
    # The title names the file once it is open; its page is painted next.
    sleep 2
    close_boxes
    import -window "${window%% *}" "$out/folvo-window.png"
    echo "The program's window is captured in $out/folvo-window.png"
    shown=1
    break
  fi
  # A file that did not open leaves the window without it once its
  # messages are answered.
  if [ "$boxes" -gt 0 ]; then
    quiet=$((quiet + 1))
    [ "$quiet" -ge 20 ] && break
  fi
  sleep 0.1
done
close_boxes
"$xwin" close "Folvo" >/dev/null 2>&1 || true
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; close_boxes; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  echo "The program did not end: stopped" >&2
fi
rc=0
wait "$pid" || rc=$?
# Its messages, without the toolkits' warnings and blank lines.
told() { grep -v '^\*\*\|^$\|^(folvo:' "$said" >&2 || true; }
if [ "$shown" -eq 0 ]; then
  echo "The program did not show ${1:-its window}. It said:" >&2
  told
  [ "$rc" -ne 0 ] || rc=1
elif [ "$boxes" -gt 0 ] || [ "$rc" -ne 0 ]; then
  echo "The program said:" >&2
  told
fi
exit "$rc"
