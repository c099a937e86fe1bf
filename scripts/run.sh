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
fi
