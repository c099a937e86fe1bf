#!/usr/bin/env bash
# Installs every Debian package Folvo needs to build, test and run.
# Idempotent: does nothing when everything is present.
set -euo pipefail

packages=(
  # build and tests
  build-essential cmake ninja-build ccache pkg-config git python3
  # LLVM's linker, for the sanitizer build's links
  lld
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # toolkit libraries
  zlib1g-dev libicu-dev libfreetype-dev libfontconfig-dev liblcms2-dev
  libopenjp2-7-dev libjpeg62-turbo-dev libpng-dev libtiff-dev libjbig2dec0-dev
  libaspell-dev aspell-en
  # OpenSSL's libcrypto: AES, SHA-2 and MD5 of the standard security handler
  libssl-dev
  # data: Ghostscript's CMYK output profile, installed as the CMYK profile
  libgs-common
  # data behind scripts/gen-glyph-tables.py: the Adobe Glyph List, and the
  # metrics of the standard fonts' metric-compatible clones
  aglfn fonts-urw-base35
  # data: Adobe's CMap files, assembled into the cmaps folder by prepare-data.sh
  poppler-data
  # data behind scripts/gen-unifont.py: GNU Unifont's bitmaps become the
  # fallback font's glyph procedures
  unifont
  # data behind scripts/gen-wordlist.py: the English word lists become the
  # word list of de-hyphenation (Folvo.dat)
  wamerican wbritish
  # data: TeX Live's English hyphenation patterns (British and American),
  # assembled as ukhyphen.tex and ushyphen.tex by prepare-data.sh
  texlive-lang-english
  # real TrueType fonts the font tests read and compare with FreeType
  fonts-dejavu-core fonts-liberation2
  # installed Japanese, Chinese and Korean fonts for CID-keyed fonts a
  # document does not embed (also what pdftoppm draws them with): Japanese and
  # traditional Chinese, simplified Chinese, Korean
  fonts-droid-fallback fonts-arphic-gbsn00lp fonts-baekmuk
  # the application; its window tests type keys through the XTest extension
  libwxgtk3.2-dev xvfb xauth libxtst-dev
  # reference tools the tests compare against (jq reads qpdf's JSON;
  # fontTools reads CFF programs and carries the published CFF tables behind
  # scripts/gen-cff-tables.py; fc-list names the installed fonts)
  qpdf poppler-utils mupdf-tools jq python3-fonttools python3-numpy fontconfig
  # ICU's uconv decodes the text exports of the encodings glibc's iconv lacks
  icu-devtools
  # Ghostscript draws and t1disasm reads the Type 1 and Type 42 fonts written
  # from PDF font programs
  ghostscript t1utils
  # independent readers of the picture files the renderer writes; ImageMagick
  # and libtiff's tools (tiffcp, tiffset) also make the TIFF and picture
  # files of the image tests (tests/fixtures/tiff, tests/fixtures/images) and
  # read them back as the converted PDF's pages must show them
  pngcheck imagemagick libjpeg-turbo-progs libtiff-tools
  # Gnumeric's ssconvert reads the SYLK files the export writes back as cells
  gnumeric
  # independent readers of the HTML exports: tidy checks the markup, a
  # headless Chromium draws the pages (tests skip without them)
  tidy chromium
  # librsvg's rsvg-convert draws the tool bars' SVG artwork, which the window
  # tests look for on the screen
  librsvg2-bin
  # another program on the clipboard: the window tests read the text copied
  # in the Text tool and give it text to paste
  xclip
)

missing=()
for pkg in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" = "install ok installed" ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
