// The page scan: which directories are pages, in which order, and how many
// objects each page needs.
#include <algorithm>

#include "render/tiff2pdf/t2p_internal.h"

namespace {

// Whether the current directory is a page, and its number when it says.
bool isPage(TIFF* input, uint32_t found, uint32_t* number) {
  uint16_t first = 0, second = 0;
  // A page number tag makes the directory a page whatever its subfile type. The smaller value is
  // taken as the number in case the total was stored first: 5 and 2 give 2. A second value of 0
  // means the total is unknown, so 3 and 0 give 3.
  if (TIFFGetField(input, TIFFTAG_PAGENUMBER, &first, &second)) {
    *number = first > second && second != 0 ? second : first;
    return true;
  }
  *number = found;
  uint32_t subFileType = 0;
  if (TIFFGetField(input, TIFFTAG_SUBFILETYPE, &subFileType))
    return subFileType == 0 || (subFileType & FILETYPE_PAGE) != 0;
  uint16_t oldSubFileType = 0;
  // In the older tag, 1 is a full-resolution image and 3 a page of several; 2, a reduced image, is
  // passed over.
  if (TIFFGetField(input, TIFFTAG_OSUBFILETYPE, &oldSubFileType))
    return oldSubFileType == 0 || oldSubFileType == 1 || oldSubFileType == 3;
  return true;
}

bool findPages(T2P* t2p, TIFF* input) {
  // Read in file order. libtiff refuses a chain of directories that loops
  // or a directory it cannot read: the pages before it are converted.
  for (uint32_t directory = 0;; ++directory) {
    // The limit also keeps the directory index within the 16 bits that T2PPage stores.
    if (directory >= kT2PMaxPages) {
      t2pError(t2p, "No support for %s with more than %u directories", t2p->inputName, kT2PMaxPages);
      return false;
    }
    uint32_t number = 0;
    if (isPage(input, static_cast<uint32_t>(t2p->pages.size()), &number)) {
      // For separate planes libtiff counts the tiles of every plane; tileLayout brings this down
      // to one plane once the page has been analysed.
      const uint32_t tiles = TIFFIsTiled(input) ? TIFFNumberOfTiles(input) : 0;
      t2p->pages.push_back(T2PPage{static_cast<uint16_t>(directory), number, tiles, 0});
    }
    // Asked before reading on, so that a false result from TIFFReadDirectory means a failure and
    // not the normal end.
    if (TIFFLastDirectory(input)) return true;
    if (!TIFFReadDirectory(input)) {
      if (t2p->pages.empty()) {
        t2pError(t2p, "Can't set directory %u of input file %s", directory + 1, t2p->inputName);
        return false;
      }
      t2pWarning("Can't set directory %u of input file %s, converting the directories before it", directory + 1,
                 t2p->inputName);
      return true;
    }
  }
}

// Tile layout of a tiled page; false after reporting.
bool tileLayout(T2P* t2p, TIFF* input, const T2PImage& image, T2PPage* page, T2PTiles* tiles) {
  uint32_t tileWidth = 0, tileLength = 0;
  TIFFGetField(input, TIFFTAG_TILEWIDTH, &tileWidth);
  TIFFGetField(input, TIFFTAG_TILELENGTH, &tileLength);
  // A page of 12 tiles in three separate planes was counted as 36, but needs only 12 images in the
  // PDF.
  if (image.planar == PLANARCONFIG_SEPARATE) page->tileCount /= image.samplesPerPixel;
  // Rounds up, so 1000 pixels in tiles of 256 make 4. The sum is done in 64 bits because width
  // plus tile width can pass 32.
  const uint64_t across = tileWidth ? (uint64_t{image.width} + tileWidth - 1) / tileWidth : 0;
  const uint64_t down = tileLength ? (uint64_t{image.length} + tileLength - 1) / tileLength : 0;
  // The grid must agree with libtiff's count before it is narrowed to 32 bits and before the boxes
  // are allocated; the writer indexes tiles by it.
  if (tileWidth == 0 || tileLength == 0 || across * down != page->tileCount || page->tileCount > kT2PMaxTiles) {
    t2pError(t2p, "Can't allocate %u bytes of memory for t2p_read_tiff_init, %s",
             static_cast<unsigned>(std::min<uint64_t>(across * down * sizeof(T2PBox), UINT32_MAX)), t2p->inputName);
    return false;
  }
  tiles->count = page->tileCount;
  tiles->tileWidth = tileWidth;
  tiles->tileLength = tileLength;
  tiles->across = static_cast<uint32_t>(across);
  tiles->down = static_cast<uint32_t>(down);
  // 0 means that the last column is a full tile wide, and writeImage then uses tileWidth;
  // edgeLength works the same way for the last row.
  tiles->edgeWidth = image.width % tileWidth;
  tiles->edgeLength = image.length % tileLength;
  tiles->boxes.assign(page->tileCount, T2PBox{});
  return true;
}

bool countPage(T2P* t2p, TIFF* input, uint32_t index) {
  T2PImage image;
  if (!t2pAnalysePage(t2p, input, index, &image)) return false;
  T2PPage* page = &t2p->pages[index];
  page->extraObjects = 0;
  if (image.colourSpace & kT2PIndexed) page->extraObjects++;
  if (image.curveCount) {
    // One graphics state and one function for each curve, matching what writeTransfer writes. The
    // version is only ever raised, so one page's needs cannot undo another's.
    page->extraObjects += 1 + static_cast<uint32_t>(image.curveCount);
    t2p->versionMinor = std::max(t2p->versionMinor, 2u);
  }
  if (image.colourSpace & kT2PICCBased) {
    page->extraObjects++;
    t2p->versionMinor = std::max(t2p->versionMinor, 3u);
  }
  // The five are the page, its contents, their length, the image and its length.
  t2p->objectCount += 5 + page->extraObjects;
  // This asks about the current directory, so it relies on the analysis above having left `input`
  // on this page.
  if (!TIFFIsTiled(input)) {
    page->tileCount = 0;
    return true;
  }
  if (!tileLayout(t2p, input, image, page, &t2p->tiles[index])) return false;
  // Two objects for each tile replace the single image's two: 12 tiles add 22, giving 27 with the
  // five above.
  t2p->objectCount += 2 * page->tileCount - 2;
  return true;
}

}  // namespace

void t2p_read_tiff_init(T2P* t2p, TIFF* input) {
  if (!findPages(t2p, input)) return;
  if (t2p->pages.empty()) {
    // A file of reduced-resolution images or masks only has nothing to show.
    t2pError(t2p, "No support for %s with no pages", t2p->inputName);
    return;
  }
  // Pages with equal numbers keep their file order. The sort must come before the tile tables are
  // filled, because tiles and pages are matched by index from here on.
  std::stable_sort(t2p->pages.begin(), t2p->pages.end(),
                   [](const T2PPage& a, const T2PPage& b) { return a.number < b.number; });
  t2p->tiles.assign(t2p->pages.size(), T2PTiles{});
  for (uint32_t index = 0; index < t2p->pages.size(); ++index)
    if (!countPage(t2p, input, index)) return;
}
