#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Folvo and runs it on the PDF given
# on the command line. Until the application window lands, "running" is the
# probe over the toolkit.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" release
probe="$top/build/release/tools/fvprobe/fvprobe"
"$probe" version
if [ $# -gt 0 ]; then
  "$probe" info "$@"
  "$probe" parse "$@"
  # The first page as a picture; text and images are not drawn yet, and the
  # probe then names what it left out (the picture is still written).
  picture="$top/build/release/first-page.png"
  "$probe" render "$@" "$picture" --page 1 --dpi 96 || true
  if [ -f "$picture" ]; then echo "The first page is rendered to $picture"; fi
fi
