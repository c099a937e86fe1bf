#!/usr/bin/env bash
# Assembles the data files that the program and the probe read from beside
# their executables. Usage: scripts/prepare-data.sh BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: $0 BUILD_DIR}
target="$build/data"
mkdir -p "$target"
# Files kept in the repository.
cp -R "$top/data/." "$target/"
# The CMYK output profile for colour conversion: Ghostscript's default CMYK
# (SWOP-style) profile from Debian's libgs-common, under the name the program
# looks for.
profile=/usr/share/color/icc/ghostscript/default_cmyk.icc
if [ ! -f "$profile" ]; then
  echo "$profile is missing: run scripts/install-deps.sh" >&2
  exit 1
fi
mkdir -p "$target/profiles"
cp "$profile" "$target/profiles/USWebCoatedSWOP.icc"
# The CMap folder: Adobe's predefined CMaps (encodings of CJK fonts and the
# UCS2 maps of their character collections) from Debian's poppler-data, which
# keeps them in one folder per character collection; the program reads them
# by name from one flat folder. Our own CMaps (tarvel-winansii) come from data/.
cmap_source=/usr/share/poppler/cMap
if [ ! -d "$cmap_source" ]; then
  echo "$cmap_source is missing: run scripts/install-deps.sh" >&2
  exit 1
fi
mkdir -p "$target/cmaps"
find "$cmap_source" -type f -exec cp {} "$target/cmaps/" \;
# The fallback font, generated from GNU Unifont's bitmaps (Debian's unifont
# package) by scripts/gen-unifont.py; made again only when it is missing or
# older than the generator or the bitmaps.
unifont_hex=/usr/share/unifont/unifont.hex
[ -f "$unifont_hex" ] || unifont_hex=/usr/share/unifont/unifont.hex.gz
if [ ! -f "$unifont_hex" ]; then
  echo "GNU Unifont's unifont.hex is missing: run scripts/install-deps.sh" >&2
  exit 1
fi
mkdir -p "$target/fonts"
unifont="$target/fonts/unifont.ufnt"
if [ ! -f "$unifont" ] || [ "$top/scripts/gen-unifont.py" -nt "$unifont" ] || [ "$unifont_hex" -nt "$unifont" ]; then
  python3 "$top/scripts/gen-unifont.py" "$unifont_hex" "$unifont"
fi
# The built-in fonts: URW's metric-compatible clones of the 35 standard
# PostScript fonts (Debian's fonts-urw-base35), copied under the standard
# names with their index fonts.dir by scripts/gen-fonts-dir.py, and their
# licence beside them.
urw_source=/usr/share/fonts/X11/Type1
python3 "$top/scripts/gen-fonts-dir.py" "$urw_source" "$target/fonts"
cp /usr/share/doc/fonts-urw-base35/copyright "$target/fonts/COPYING.urw-base35"
