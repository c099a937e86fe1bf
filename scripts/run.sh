#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Folvo and runs it on the PDF given
# on the command line. With a display the program simply starts. Without one
# it runs under Xvfb: its window, showing the file's first page, is captured
# into build/release/folvo-window.png and closed again. The probe then
# analyses the file as before.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" release
release="$top/build/release"
folvo="$release/app/folvo"
probe="$release/tools/fvprobe/fvprobe"

# Starts folvo on an Xvfb display, waits for its window, captures it and
# asks it to close as its close button does.
run_headless() {
  local shot="$release/folvo-window.png"
  # shellcheck disable=SC2016
  xvfb-run -a bash -c '
    folvo=$1 xwin=$2 shot=$3; shift 3
    "$folvo" "$@" & pid=$!
    # The title names the file once it is open; its page is painted next.
    title="Folvo"
    if [ $# -gt 0 ]; then title="$(basename "$1") - Folvo"; fi
    if window=$("$xwin" wait "$title" 60); then
      sleep 2
      import -window "${window%% *}" "$shot"
      "$xwin" close "Folvo" >/dev/null || true
    fi
    wait "$pid"' run "$folvo" "$release/tools/xwindows/folvo-xwindows" "$shot" "$@"
  if [ -f "$shot" ]; then echo "The program's window is captured in $shot"; fi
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
