#pragma once
// The page's upright space for the text layer; a page without a rotated
// space maps as it stands.
#include "core/geometry/quad_space.h"
#include "doc/page/page_record.h"

inline void tlPointToUpright(const FPPage* page, FPPoint* p) {
  if (page && page->quadSpace) quadSpacePointToUpright(page->quadSpace, p);
}
inline void tlPointToPage(const FPPage* page, FPPoint* p) {
  if (page && page->quadSpace) quadSpacePointToPage(page->quadSpace, p);
}
inline void tlRectToUpright(const FPPage* page, FPRect* r) {
  if (page && page->quadSpace) quadSpaceRectToUpright(page->quadSpace, r);
}
inline void tlRectToPage(const FPPage* page, FPRect* r) {
  if (page && page->quadSpace) quadSpaceRectToPage(page->quadSpace, r);
}
inline void tlQuadToPage(const FPPage* page, FPQuad* q) {
  if (page && page->quadSpace) quadSpaceQuadToPage(page->quadSpace, q);
}
inline void tlQuadToUpright(const FPPage* page, FPQuad* q) {
  if (page && page->quadSpace) quadSpaceQuadToUpright(page->quadSpace, q);
}
