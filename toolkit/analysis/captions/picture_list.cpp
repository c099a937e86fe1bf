// The page's pictures before lines are built: those under a background
// picture or off the page dropped, the rest in reading order.
#include <cstdlib>
#include <vector>

#include "analysis/captions/captions.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/base/sort.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"

namespace {

constexpr float kCoveredShare = 0.9f;

bool background(const DItem* picture) { return picture->picture.zoneFlags & kPictureRenderZone; }

bool sameRect(const FPRect& a, const FPRect& b) {
  return std::abs(a.top - b.top) <= 0.0001f && std::abs(a.left - b.left) <= 0.0001f &&
         std::abs(a.bottom - b.bottom) <= 0.0001f && std::abs(a.right - b.right) <= 0.0001f;
}

// Under a background picture: one that is the whole analysis box, or one
// covering more than 90 percent of the picture.
bool covered(TRVPage* page, const DItem* picture) {
  const float area = fpRectArea(&picture->rect);
  for (const DItem* other = page->pictures; other; other = other->next) {
    if (other == picture || !background(other)) continue;
    if (sameRect(other->rect, page->analysisBox)) return true;
    FPRect common;
    // A picture without area is never covered by share, only by a whole-box background. For an
    // area of 200 the common part must be larger than 180.
    if (area > 0 && fpRectIntersect(&common, &picture->rect, &other->rect) && fpRectArea(&common) > kCoveredShare * area)
      return true;
  }
  return false;
}

// a before b: wholly left of it, else the higher.
int pictureOrder(const void* pa, const void* pb) {
  // The array holds pointers, so the sort passes the address of each pointer. Pictures whose
  // widths meet or just touch, such as 0 to 100 and 100 to 200, are ordered by their tops, the
  // greater first because y grows upwards.
  const DItem* a = *static_cast<DItem* const*>(pa);
  const DItem* b = *static_cast<DItem* const*>(pb);
  if (a->rect.right < b->rect.left) return -1;
  if (b->rect.right < a->rect.left) return 1;
  return a->rect.top > b->rect.top ? -1 : a->rect.top < b->rect.top ? 1 : 0;
}

}  // namespace

// Marks in one pass and removes in another, because covered() walks the whole list: a background
// picture that is itself off the analysis box must still be there while the others are tested.
void prunePictures(TRVPage* page) {
  for (DItem* picture = page->pictures; picture; picture = picture->next)
    picture->picture.keep = background(picture) || !covered(page, picture) ? 1 : 0;
  // The link is the pointer that leads to the current picture, be it the list head or a next
  // field, so dropping the first picture needs no special case. After a removal it stays put, as
  // it already leads to the successor.
  DItem** link = &page->pictures;
  while (DItem* picture = *link) {
    if (picture->picture.keep && fpRectOverlap(&picture->rect, &page->analysisBox)) {
      link = &picture->next;
      continue;
    }
    *link = picture->next;
    freePicture(picture);
  }
}

// Sorts an array of the pointers and then threads the list anew in that order. Memory can run out
// only before a link is changed, so the list is then still as it was.
int sortPictures(TRVPage* page) {
  std::vector<DItem*> pictures;
  try {
    for (DItem* picture = page->pictures; picture; picture = picture->next) pictures.push_back(picture);
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "No memory for sorting images");
  }
  if (pictures.empty()) return 0;
  shellSort(pictures.data(), static_cast<int>(pictures.size()), sizeof(DItem*), pictureOrder);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    pictures[i]->picture.order = static_cast<int32_t>(i);
    pictures[i]->next = i + 1 < pictures.size() ? pictures[i + 1] : nullptr;
  }
  page->pictures = pictures.front();
  return 0;
}

// Does not take the picture out of the page's list; the caller unlinks it or reads its next field
// beforehand.
void freePicture(DItem* picture) {
  for (CaptionLink* link = picture->picture.captions; link;) {
    CaptionLink* next = link->next;
    std::free(link);
    link = next;
  }
  dItemFree(picture);
}

void freeAllPictures(TRVPage* page) {
  for (DItem* picture = page->pictures; picture;) {
    DItem* next = picture->next;
    freePicture(picture);
    picture = next;
  }
  page->pictures = nullptr;
}
