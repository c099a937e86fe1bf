/*
 * Loads icon files as pages, measures them and shrinks the large ones for use in a note's
 * appearance. iconList parses a page and takes its size from the drawing, and scaleIcon changes
 * the page's base matrix, which has an effect only on a parse that comes later. So
 * fpAnnotScaleIcon parses twice, while fpAnnotPrepareIcon is told the size and sets the matrix
 * before it asks for the list.
 */
#include <algorithm>
#include <cmath>

#include "core/base/error_status.h"
#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "doc/annots/annot.h"
#include "doc/annots/annot_icon.h"
#include "doc/annots/annot_internal.h"
#include "doc/content/vis_list.h"
#include "doc/copy/page_copy.h"
#include "doc/model/dict_link.h"
#include "core/objects/dict_find.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"

namespace {

// The page's display list with the rounded top and right of its box.
VisObj* iconList(FPPage* page, int* height, int* width) {
  // The parse status stays local, and on a null list the height and width are left unwritten.
  int rc = 0;
  VisObj* list = fpPageGetVisList(page, &rc);
  if (!list) return nullptr;
  FPRect box;
  fpVisRunBBox(&box, list, nullptr);
  *height = static_cast<int>(std::lround(box.top));
  *width = static_cast<int>(std::lround(box.right));
  return list;
}

// Draws the page scaled so that its larger side becomes kIconScaledSize.
void scaleIcon(FPPage* page, int largerSide) {
  // One factor serves both directions, so the proportions hold: 44 by 30 gives 22 / 44 = 0.5 and a
  // drawing of 22 by 15. `largerSide` must not be 0; callers get here only for a side above
  // kIconMaxSize.
  const float scale = kIconScaledSize / static_cast<float>(largerSide);
  page->baseMatrix = FPMatrix{scale, 0, 0, scale, 0, 0};
}

// The limit itself still fits: 32 by 32 keeps its size, while a side of 33 is scaled down to 22.
bool tooLarge(int height, int width) { return height > kIconMaxSize || width > kIconMaxSize; }

// The appearance the icon file's resources go to: /AP /D for a pressed
// icon, else /AP /N, as a dictionary or a stream's dictionary.
FPDict* appearanceFor(const FPObj* annotation, const char* path) {
  FPDict* appearances = fpDictFindDict(annotDict(annotation), "AP");
  const FPObj* entry = fpDictFind(appearances, isDownIconPath(path) ? "D" : "N");
  // /N or /D may be a dictionary or a stream; for a stream the resources belong in the dictionary
  // attached to it.
  if (entry && entry->type == kObjDict) return entry->v.dict;
  if (entry && entry->type == kObjFile && entry->v.stream) return entry->v.stream->dict;
  trvSetError(kErrMissingKey, "The note has no appearance for '%s'", path);
  return nullptr;
}

}  // namespace

VisObj* fpAnnotLoadIcon(FPDoc* doc, const char* path, int* height, int* width) {
  FPPage* icon = fpDocBorrowPage(doc, path, 0);
  return icon ? iconList(icon, height, width) : nullptr;
}

VisObj* fpAnnotScaleIcon(FPDoc* iconDoc, int* height, int* width, int* unscaledHeight, int* unscaledWidth) {
  FPPage* page = fpDocGetPage(iconDoc, 0);
  VisObj* list = page ? iconList(page, unscaledHeight, unscaledWidth) : nullptr;
  if (!list) return nullptr;
  *height = *unscaledHeight;
  *width = *unscaledWidth;
  if (!tooLarge(*height, *width)) return list;
  scaleIcon(page, std::max(*height, *width));
  // The first parse used the old matrix, so it is dropped and the page parsed again; `list` must
  // not be used after this. A drawing 64 wide and 40 high is scaled by 0.34375 and measures 22 by
  // 14, while the unscaled outputs keep 64 and 40.
  fpPageUnparse(page);
  return iconList(page, height, width);
}

VisObj* fpAnnotPrepareIcon(FPDoc* doc, const FPObj* annotation, const char* path, int height, int width) {
  FPPage* icon = fpDocBorrowPage(doc, path, 0);
  if (!icon) return nullptr;
  // A standard icon needs no resources in the note, and fpAnnotSetIconAppearance removes /AP from
  // such notes. For other icons the appearance must exist before this call, or the result is null.
  if (icon->resources && icon->resources->count > 0 && !isStandardIconPath(path)) {
    FPDict* appearance = appearanceFor(annotation, path);
    const FPObj resources = fpObjMakeDict(icon->resources);
    if (!appearance || fpDictPutLink(appearance, "Resources", &resources)) return nullptr;
  }
  if (tooLarge(height, width)) scaleIcon(icon, std::max(height, width));
  return fpPageGetVisList(icon, nullptr);
}
