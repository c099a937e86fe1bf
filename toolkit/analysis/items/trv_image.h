#pragma once
// The picture fields of a display item of kind 3: an image of the page, or
// a render zone (an area of the page that the export renders into a
// picture). Geometry is in the page's upright space.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/content/image_info.h"

struct CaptionLink;
struct DItem;
struct FPObj;
struct FPPage;
struct VisObj;

// Bits of TRVImage::zoneFlags.
constexpr uint8_t kPictureRenderZone = 0x2;
constexpr uint8_t kPictureFromImageBox = 0x4;

// Document serials of pictures wrap at this count.
constexpr int32_t kPictureSerialWrap = 1000000;

struct TRVImage {
  int32_t docSerial;      // counted per document, wrapping at kPictureSerialWrap
  int32_t pageSerial;     // the picture's number on its page, from 0
  FPObj* streamObject;    // the image's stream; null for a render zone
  FPRect pictureRect;     // the unit square through the matrix, or the zone
  FPRect visibleRect;     // within the analysis box and the clip
  FPRect clipRect;        // the enclosing clip path's box, else the crop box
  uint8_t zoneFlags;      // kPictureRenderZone, kPictureFromImageBox
  int32_t displayHeight;  // page units, at least 1
  int32_t displayWidth;
  uint8_t flippedV;
  uint8_t flippedH;
  FPMatrix matrix;        // the image matrix
  FPImageInfo* image;     // the node's geometry block, or `zoneImage`
  FPImageInfo zoneImage;  // a render zone's picture: 8-bit RGB, a pixel a point
  int32_t components;     // samples a pixel of the output
  int32_t outputWidth;    // pixels written
  int32_t outputHeight;
  FPPage* pdfPage;
  VisObj* imageNode;      // null for a render zone
  // The caption passes': kept while pruning, its caption links (best
  // first) and how many galleys it owns as captions, its place in the
  // page's order of pictures, and the table item of its cell.
  uint8_t keep;
  CaptionLink* captions;
  int32_t captionCount;
  int32_t order;
  DItem* ownerTable;
};
