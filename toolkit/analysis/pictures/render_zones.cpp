// Render zones: areas of a layout page that the export renders into
// pictures, kept as picture items without an image node.
#include <algorithm>
#include <cmath>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/pictures/pictures.h"
#include "analysis/zones/page_zone.h"
#include "core/base/error_status.h"
#include "core/geometry/path_op.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "doc/colour/colour_families.h"
#include "doc/page/page_display.h"

namespace {

// Decides what counts towards the page's content box. An excluded or hidden node never does, and a
// path does only when its paint code puts something on the page: one that is unpainted or merely
// sets a clip is left out, since it could stretch the box over blank paper.
bool drawn(const VisObj* node) {
  if ((node->excluded & kVisExcluded) || node->hidden) return false;
  if (node->kind == kVisPath) {
    const int code = fpVisPath(node)->paintCode;
    return code != kPaintNone && code != kPaintClip && code != kPaintEOClip;
  }
  return node->kind == kVisText || node->kind == kVisImage || node->kind == kVisInlineImage;
}

// The box of what the page draws, in page space; false when it draws nothing.
bool drawnBox(TRVPage* page, FPRect* box) {
  bool any = false;
  for (VisObj* node = fpPageGetVisList(page->pdfPage, nullptr); node; node = node->next) {
    if (!drawn(node)) continue;
    // Normalised on a copy, so that the union gets ordered edges while the node keeps its own box.
    FPRect b = node->bbox;
    fpRectNormalise(&b);
    if (any) fpRectUnion(box, box, &b);
    else *box = b;
    any = true;
  }
  return any;
}

// Rounds half up and never goes below zero: 10.4 gives 10, 10.5 gives 11, and a negative side
// gives 0.
int32_t pixels(float side) { return static_cast<int32_t>(std::max(0.0, std::floor(double{side} + 0.5))); }

}  // namespace

FPRect renderZonePageBox(const TRVPage* page) {
  FPRect box = page->pageBox;
  quadSpaceRectToUpright(page->quadSpace, &box);
  fpRectNormalise(&box);
  return box;
}

void renderZoneFitContent(TRVPage* page, FPRect* area) {
  const uint32_t flags = page->doc->flags;
  if (!(flags & kDocFullPageRenderZone) || !(flags & kDocAutoCropRender)) return;
  FPRect content;
  if (!drawnBox(page, &content)) return;
  quadSpaceRectToUpright(page->quadSpace, &content);
  fpRectNormalise(&content);
  FPRect cut;
  const FPRect pageBox = renderZonePageBox(page);
  // The cut goes into its own rectangle, so `area` is unchanged when the content lies wholly off
  // the page.
  if (fpRectIntersect(&cut, &content, &pageBox)) *area = cut;
}

void renderZoneSetPicture(DItem* item, const FPRect* area) {
  TRVImage* picture = &item->picture;
  item->rect = picture->pictureRect = picture->visibleRect = picture->clipRect = *area;
  picture->zoneFlags = kPictureRenderZone;
  FPImageInfo* info = &picture->zoneImage;
  info->width = pixels(area->right - area->left);
  info->height = pixels(area->top - area->bottom);
  info->bitsPerComponent = 8;
  info->colour.space = kSpaceDeviceRGB;
  info->colour.count = 3;
  // Points into the same item, so a plain copy of the item would still refer to the first one's
  // `zoneImage`.
  picture->image = info;
  picture->components = 3;
  picture->outputWidth = info->width;
  picture->outputHeight = info->height;
  // A side of 0.4 gives an output width of 0 but a display width of 1.
  picture->displayWidth = std::max<int32_t>(1, info->width);
  picture->displayHeight = std::max<int32_t>(1, info->height);
}

int renderZoneAdd(TRVPage* page, const FPRect* area, int fromImageBox) {
  FPRect zone = *area;
  fpRectNormalise(&zone);
  FPRect cut;
  const FPRect pageBox = renderZonePageBox(page);
  // Tested before an item is made, so an empty cut uses up no serial.
  if (!fpRectIntersect(&cut, &zone, &pageBox) || fpRectArea(&cut) <= 0) return 0;
  DItem* item = dItemCreate(kItemPicture, page);
  if (!item) return trvGetError();
  TRVDoc* doc = page->doc;
  item->picture.docSerial = doc->pictureSerial;
  doc->pictureSerial = (doc->pictureSerial + 1) % kPictureSerialWrap;
  item->picture.pageSerial = page->pictureCounter++;
  item->picture.pdfPage = page->pdfPage;
  item->next = page->pictures;
  page->pictures = item;
  // Only a zone that covers the whole page box is shrunk; a larger area counts too, because it has
  // already been cut to the box.
  if (fpRectEqual(&cut, &pageBox)) renderZoneFitContent(page, &cut);
  renderZoneSetPicture(item, &cut);
  // Must follow renderZoneSetPicture, which assigns `zoneFlags` outright and would wipe this flag.
  if (fromImageBox) item->picture.zoneFlags |= kPictureFromImageBox;
  if (doc->flags & kDocRemoveRenderedText) {
    // Cleared first so that the error read below can only come from deadZoneAdd; any error but
    // lack of memory is let pass.
    trvClearError();
    if (deadZoneAdd(page, &cut) == 0 && trvGetError() == kErrOutOfMemory) return kErrOutOfMemory;
  }
  return 0;
}
