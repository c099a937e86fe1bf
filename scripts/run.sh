#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Folvo and runs it on the PDF given
# on the command line. With a display the program simply starts. Without one
# it runs under Xvfb: its window, showing the file's first page, is captured
# into build/release/folvo-window.png and closed again; a file it cannot
# open ends the command there, with the program's message (its message
# boxes captured beside) and a status that is not 0. The probe then
# analyses the file as before.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" release
release="$top/build/release"
folvo="$release/app/folvo"
probe="$release/tools/fvprobe/fvprobe"

# Starts folvo on an Xvfb display, captures its window (or the message
# boxes of a file it cannot open) and closes it: scripts/capture-run.sh.
run_headless() {
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$top/scripts/capture-run.sh" "$folvo" "$release/tools/xwindows/folvo-xwindows" "$release" "$@"
}

if [ -n "${DISPLAY:-}" ]; then
  "$folvo" "$@"
else
  run_headless "$@"
fi

"$probe" version
if [ $# -gt 0 ]; then
  "$probe" info "$@"
  "$probe" parse "$@"
  # The first page as a picture; a page the renderer cannot draw whole is
  # still written, and the probe then names what it left out.
  picture="$release/first-page.png"
  "$probe" render "$@" "$picture" --page 1 --dpi 96 || true
  if [ -f "$picture" ]; then echo "The first page is rendered to $picture"; fi
fi
