// Picture items of a layout page: one per image node, with its geometry
// in the page's upright space, and the page's pictures as an array.
#include "analysis/pictures/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/driver/page_analyse.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/ravlin/ravlin.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "doc/content/image.h"
#include "doc/content/image_data.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_display.h"

namespace {

// Takes the place of a caller's minimum that is zero or negative.
constexpr int32_t kDefaultMinimum = 2;

bool isImage(const VisObj* node) { return node->kind == kVisImage || node->kind == kVisInlineImage; }

// Two steps: the picture's matrix places the point on the page, then the page's quad space turns
// it upright.
FPPoint uprightPoint(const TRVPage* page, const FPMatrix& m, float x, float y) {
  FPPoint p = {m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f};
  quadSpacePointToUpright(page->quadSpace, &p);
  return p;
}

int32_t roundedLength(const FPPoint& from, const FPPoint& to) {
  const double length = std::hypot(double{to.x} - from.x, double{to.y} - from.y);
  // At least 1, so a picture squeezed to 0.3 still has a size, and capped so that a huge matrix
  // cannot overflow 32 bits.
  return std::max<int32_t>(1, static_cast<int32_t>(std::min(std::lround(length), long{INT32_MAX})));
}

FPRect uprightBox(const TRVPage* page, FPRect box) {
  quadSpaceRectToUpright(page->quadSpace, &box);
  // Turning a box can exchange its edges, so they are put in order again before anyone compares
  // them.
  fpRectNormalise(&box);
  return box;
}

void placePicture(TRVPage* page, VisObj* node, TRVImage* picture) {
  const FPImageInfo* info = picture->image;
  // Here the matrix does not place the picture; the node's own box does, and the flip flags are
  // not set.
  if (info->origHeight > 0) {
    // A picture merged from strips: its box, at its size in samples.
    picture->displayHeight = std::max(1, info->height);
    picture->displayWidth = std::max(1, info->width);
    picture->pictureRect = uprightBox(page, node->bbox);
  } else {
    const FPMatrix& m = info->ctm;
    // An image fills the unit square of its matrix, so these three corners give its position and
    // both sides. Without any turning, a = 200 and d = 100 with the rest 0 make it 200 wide and
    // 100 high.
    const FPPoint origin = uprightPoint(page, m, 0, 0);
    const FPPoint up = uprightPoint(page, m, 0, 1);
    const FPPoint across = uprightPoint(page, m, 1, 0);
    picture->displayHeight = roundedLength(origin, up);
    // Upside down when the top of the unit square lands below its origin; flippedH asks the same
    // of its right side.
    picture->flippedV = up.y < origin.y;
    picture->displayWidth = roundedLength(origin, across);
    picture->flippedH = across.x < origin.x;
    FPRect box = {m.f, m.e, m.f, m.e};
    for (const FPPoint& p : {uprightPoint(page, m, 1, 1), origin, up, across}) {
      box.top = std::max(box.top, p.y), box.bottom = std::min(box.bottom, p.y);
      box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x);
    }
    picture->pictureRect = box;
  }
  picture->matrix = info->ctm;
  // A picture without a clip is limited by the analysis box alone.
  picture->clipRect = node->clipParent ? uprightBox(page, node->clipParent->bbox) : page->analysisBox;
  FPRect visible = {};
  // The clip is applied only to the part that meets the analysis box, so visibleRect cannot reach
  // outside either.
  if (fpRectIntersect(&visible, &picture->pictureRect, &page->analysisBox))
    fpRectIntersect(&visible, &visible, &picture->clipRect);
  picture->visibleRect = visible;
}

}  // namespace

// The node must be an image with its info present, since the info is used without a check;
// collectPictures sees to that. Null means that the item could not be made.
DItem* pictureCreate(TRVPage* page, VisObj* node) {
  DItem* item = dItemCreate(kItemPicture, page);
  if (!item) return nullptr;
  TRVDoc* doc = page->doc;
  TRVImage* picture = &item->picture;
  picture->docSerial = doc->pictureSerial;
  // The document's serial starts again at 0 on reaching the wrap value, so it is not unique for
  // ever. The page's own counter is separate.
  doc->pictureSerial = (doc->pictureSerial + 1) % kPictureSerialWrap;
  picture->pageSerial = page->pictureCounter++;
  picture->imageNode = node;
  picture->pdfPage = page->pdfPage;
  picture->streamObject = fpImageGetStreamObj(node);
  picture->image = fpImageGetInfo(node);
  fpImageReadDecode(picture->image, picture->streamObject);
  // A count of 0 is taken as one component.
  picture->components = std::max<int32_t>(1, picture->image->colour.count);
  picture->outputWidth = picture->image->width;
  picture->outputHeight = picture->image->height;
  // Needs picture->image to be set, and must run before the item takes its rectangle from the
  // result.
  placePicture(page, node, picture);
  item->rect = picture->pictureRect;
  return item;
}

int collectPictures(TRVPage* page) {
  int rc = 0;
  VisObj* first = fpPageGetVisList(page->pdfPage, &rc);
  if (rc) return rc;
  ProgBar* progress = trvGetProgress();
  for (VisObj* node = first; node; node = node->next) {
    if (!isImage(node) || !fpImageGetInfo(node)) continue;
    // A cancel ends the walk without an error: the pictures made so far stay on the page and the
    // result is 0.
    if (trvProgressCheckCancel(progress)) break;
    DItem* item = pictureCreate(page, node);
    if (!item) return trvGetError();
    // Each picture goes in at the front, so the page's list runs against the order of the nodes.
    item->next = page->pictures;
    page->pictures = item;
  }
  return 0;
}

// Compares the size in samples, not the size on the page. A picture without info is not listed.
bool trvPictureListed(const DItem* picture, int32_t minWidth, int32_t minHeight) {
  const FPImageInfo* info = picture->picture.image;
  return info && info->width >= (minWidth > 0 ? minWidth : kDefaultMinimum) &&
         info->height >= (minHeight > 0 ? minHeight : kDefaultMinimum);
}

// Null has two meanings, told apart by the count: -1 for a failure, 0 for a page with nothing that
// fits. The array is newly allocated, but the items in it still belong to the page.
DItem** trvPageGetImages(TRVPage* page, int32_t zone, int32_t* countOut, int32_t minWidth, int32_t minHeight) {
  *countOut = -1;
  if (trvPageAnalyse(page)) return nullptr;
  auto fits = [&](const DItem* item) {
    return trvPictureListed(item, minWidth, minHeight) && (zone == kAnyZone || item->zone == zone);
  };
  // Counted with the same test that fills the array below, so the two passes agree and the array
  // has exactly the room it needs.
  std::size_t count = 0;
  for (const DItem* item = page->pictures; item; item = item->next) count += fits(item);
  *countOut = 0;
  // An empty result is not a failure, so no earlier error is left standing beside it.
  trvClearError();
  if (count == 0) return nullptr;
  auto** array = static_cast<DItem**>(trvMalloc(count * sizeof(DItem*), "TRVImage location array"));
  if (!array) {
    *countOut = -1;
    return nullptr;
  }
  for (DItem* item = page->pictures; item; item = item->next)
    if (fits(item)) array[(*countOut)++] = item;
  return array;
}
