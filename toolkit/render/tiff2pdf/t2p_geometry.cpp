// Where a page's image, or each of its tiles, goes on the page.
#include <algorithm>
#include <utility>

#include "render/tiff2pdf/t2p_internal.h"

namespace {

// Mirroring in orientTile can leave the corners reversed; the tables need positive widths and
// heights.
void normalise(T2PBox* box) {
  if (box->x1 > box->x2) std::swap(box->x1, box->x2);
  if (box->y1 > box->y2) std::swap(box->y1, box->y2);
}

// a b c d e f of a "cm" operator, kept in the 3x3 matrix's places.
void setMatrix(T2PBox* box, float a, float b, float c, float d, float e, float f) {
  // A point (u, v) of the image's unit square lands at (a*u + c*v + e, b*u + d*v + f).
  box->mat[0] = a;
  box->mat[1] = b;
  box->mat[2] = 0;
  box->mat[3] = c;
  box->mat[4] = d;
  box->mat[5] = 0;
  box->mat[6] = e;
  box->mat[7] = f;
  box->mat[8] = 1;
}

// Maps the unit square onto a box given in the image's own, unturned axes. A negative scale is
// paired with an offset to the far side: for orientation 3 and a 100 by 50 box at the origin, (0,
// 0) goes to (100, 50) and (1, 1) to (0, 0).
void tableA(T2PBox* box, uint16_t orientation) {
  normalise(box);
  const float w = box->x2 - box->x1, h = box->y2 - box->y1, x = box->x1, y = box->y1;
  switch (orientation) {
    case 2: setMatrix(box, -w, 0, 0, h, x + w, y); break;
    case 3: setMatrix(box, -w, 0, 0, -h, x + w, y + h); break;
    case 4: setMatrix(box, w, 0, 0, -h, x, y + h); break;
    // From here on the image is turned on its side: it covers h across and w up, matching the
    // media box that t2pComposeGeometry swaps.
    case 5: setMatrix(box, 0, -w, -h, 0, x + h, y + w); break;
    case 6: setMatrix(box, 0, -w, h, 0, x, y + w); break;
    case 7: setMatrix(box, 0, w, h, 0, x, y); break;
    case 8: setMatrix(box, 0, w, -h, 0, x + h, y); break;
    default: setMatrix(box, w, 0, 0, h, x, y); break;
  }
}

// The quarter-turn cases for a box whose axes orientTile has already swapped, so w is the extent
// across the page, where tableA would use h. The default case is orientation 8.
void tableB(T2PBox* box, uint16_t orientation) {
  normalise(box);
  const float w = box->x2 - box->x1, h = box->y2 - box->y1, x = box->x1, y = box->y1;
  switch (orientation) {
    case 5: setMatrix(box, 0, -h, -w, 0, x + w, y + h); break;
    case 6: setMatrix(box, 0, -h, w, 0, x, y + h); break;
    case 7: setMatrix(box, 0, h, w, 0, x, y); break;
    default: setMatrix(box, 0, h, -w, 0, x + w, y); break;
  }
}

// Moves a tile to its place on the turned page, then gives it a matrix. Take orientation 6, a 200
// by 100 image and its top left tile, x 0 to 50 and y 60 to 100: mirroring makes x 200 to 150, and
// the swap gives x 60 to 100 and y 150 to 200, the top right of a 100 by 200 page.
void orientTile(T2PBox* box, const T2PBox& imageBox, uint16_t orientation) {
  if (orientation <= 1) {
    tableA(box, 0);
    return;
  }
  const float width = imageBox.x2 - imageBox.x1, height = imageBox.y2 - imageBox.y1;
  box->x1 -= imageBox.x1;
  box->x2 -= imageBox.x1;
  box->y1 -= imageBox.y1;
  box->y2 -= imageBox.y1;
  if (orientation == 2 || orientation == 3 || orientation == 5 || orientation == 6) {
    box->x1 = width - box->x1;
    box->x2 = width - box->x2;
  }
  if (orientation == 3 || orientation == 4 || orientation == 5 || orientation == 8) {
    box->y1 = height - box->y1;
    box->y2 = height - box->y2;
  }
  if (orientation <= 4) {
    tableA(box, orientation);
    return;
  }
  std::swap(box->x1, box->y1);
  std::swap(box->x2, box->y2);
  tableB(box, orientation);
}

void composeTiles(const T2PImage& image, T2PTiles* tiles) {
  const T2PBox& ib = image.imageBox;
  for (uint32_t j = 0; j < tiles->down; ++j) {
    for (uint32_t i = 0; i < tiles->across; ++i) {
      // Row by row from the top left, the numbering t2p_readwrite_pdf_image_tile uses. `boxes`
      // must already hold down * across entries.
      T2PBox& box = tiles->boxes[static_cast<std::size_t>(j) * tiles->across + i];
      box = T2PBox{};
      box.x1 = ib.x1 + image.widthPoints * static_cast<float>(i) * static_cast<float>(tiles->tileWidth) /
                           static_cast<float>(image.width);
      // The last column ends at the image's edge, not the tile's: with 1000 pixels and 256-pixel
      // tiles the fourth stops at 1000, not 1024. The last row is cut likewise.
      box.x2 = i + 1 == tiles->across
                   ? ib.x2
                   : ib.x1 + image.widthPoints * static_cast<float>(i + 1) * static_cast<float>(tiles->tileWidth) /
                                 static_cast<float>(image.width);
      // PDF's y runs upwards while tile rows run down, so the offset is taken from the top.
      box.y2 = ib.y2 - image.lengthPoints * static_cast<float>(j) * static_cast<float>(tiles->tileLength) /
                           static_cast<float>(image.length);
      box.y1 = j + 1 == tiles->down
                   ? ib.y1
                   : ib.y2 - image.lengthPoints * static_cast<float>(j + 1) *
                                 static_cast<float>(tiles->tileLength) / static_cast<float>(image.length);
      orientTile(&box, ib, image.orientation);
    }
  }
}

}  // namespace

void t2pComposeGeometry(T2PImage& image, T2PTiles* tiles) {
  // Pixels to points, 72 to the inch: 2550 pixels at 300 per inch give 612. Both resolutions must
  // be non-zero on entry.
  image.widthPoints = static_cast<float>(image.width) * 72.0f / image.xres;
  image.lengthPoints = static_cast<float>(image.length) * 72.0f / image.yres;
  image.imageBox = T2PBox{};
  image.imageBox.x2 = image.widthPoints;
  image.imageBox.y2 = image.lengthPoints;
  image.mediaBox = image.imageBox;
  // Only the page is swapped for a quarter turn; the image box keeps its unturned axes, which
  // tableA and orientTile expect.
  if (image.orientation >= 5) std::swap(image.mediaBox.x2, image.mediaBox.y2);
  if (!tiles) {
    tableA(&image.imageBox, image.orientation);
    return;
  }
  composeTiles(image, tiles);
}
