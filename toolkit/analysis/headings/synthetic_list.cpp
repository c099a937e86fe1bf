// The layout document's list of synthetic bookmarks: freeing it, their
// depths and their duplicates.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/headings/synthetic_bookmarks.h"
#include "analysis/layout/layout_doc.h"
#include "core/base/alloc.h"
#include "core/text/char_class.h"

namespace {

// Rectangles of one running head on two pages.
bool alikeRects(const FPRect& a, const FPRect& b) {
  const float heightA = std::fabs(a.top - a.bottom), heightB = std::fabs(b.top - b.bottom);
  const float widthA = std::fabs(a.right - a.left), widthB = std::fabs(b.right - b.left);
  // The width may differ by more than the rest because page numbers do: "Page 9" and "Page 10"
  // start at the same place but end apart.
  return std::fabs(heightA - heightB) <= 2 && std::fabs(widthA - widthB) <= 10 && std::fabs(a.left - b.left) <= 2 &&
         std::fabs(a.bottom - b.bottom) <= 2;
}

std::u16string withoutDigits(const char16_t* title) {
  std::u16string kept;
  for (const char16_t* at = title; *at; ++at)
    if (!isDigitChar(*at)) kept.push_back(*at);
  return kept;
}

// Titles that agree, digits left out, up to the end of the shorter one.
bool agreeButDigits(const SyntheticBookmark* a, const SyntheticBookmark* b) {
  const std::u16string x = withoutDigits(a->title), y = withoutDigits(b->title);
  const std::size_t shorter = std::min(x.size(), y.size());
  // Only the common length is compared, so "Chapter 3" agrees with "Chapter 4 Results". A title of
  // digits alone becomes empty and agrees with every other.
  return x.compare(0, shorter, y, 0, shorter) == 0;
}

bool sameTitle(const SyntheticBookmark* a, const SyntheticBookmark* b) {
  // All 500 units are compared, not just those up to the terminator, so the rest of both buffers
  // has to match as well.
  return std::char_traits<char16_t>::compare(a->title, b->title, kBookmarkTitleUnits) == 0;
}

// A later bookmark repeating `b` at its depth before the next one that is
// not deeper than `b`.
void markRepeatsAfter(SyntheticBookmark* b) {
  for (SyntheticBookmark* c = b->next; c; c = c->next) {
    // Tested before the return, since the bookmark that ends the search is the only one that can
    // share b's depth. With depths 2, 3, 2 the 3 is passed over, the second 2 is compared and the
    // walk stops.
    if (c->depth == b->depth && sameTitle(b, c)) c->duplicate = 1;
    if (c->depth <= b->depth) return;
  }
}

void markRunningHeadsAfter(SyntheticBookmark* b) {
  // Every later bookmark is tried, at any depth, and both of a pair are marked, so no copy of a
  // running head remains.
  for (SyntheticBookmark* c = b->next; c; c = c->next)
    if (alikeRects(b->rect, c->rect) && agreeButDigits(b, c)) b->duplicate = c->duplicate = 1;
}

}  // namespace

void freeSyntheticBookmarks(TRVDoc* doc) {
  for (SyntheticBookmark* at = doc->bookmarks; at;) {
    // The link is read before its record is freed.
    SyntheticBookmark* next = at->next;
    std::free(at);
    at = next;
  }
  doc->bookmarks = doc->lastBookmark = nullptr;
}

void sortBookmarkDepths(TRVDoc* doc) {
  int count = 0;
  for (SyntheticBookmark* at = doc->bookmarks; at; at = at->next) ++count;
  if (count == 0) return;
  // Only this array of pointers is sorted; the list keeps its own order.
  auto** sorted = static_cast<SyntheticBookmark**>(trvMalloc(sizeof(SyntheticBookmark*) * count, "BM Sorting"));
  if (!sorted) return;
  int n = 0;
  for (SyntheticBookmark* at = doc->bookmarks; at; at = at->next) sorted[n++] = at;
  std::stable_sort(sorted, sorted + count, [](const SyntheticBookmark* a, const SyntheticBookmark* b) {
    return a->level < b->level;
  });
  // Levels 2, 5, 2, 7 get the depths 1, 2, 1, 3. With a level 0 present the count starts at 0, so
  // levels 0, 2, 5 get 0, 1, 2.
  int depth = sorted[0]->level == 0 ? 0 : 1;
  for (int i = 0; i < count; ++i) {
    if (i > 0 && sorted[i]->level != sorted[i - 1]->level) ++depth;
    sorted[i]->depth = depth;
  }
  std::free(sorted);
}

void markDuplicateBookmarks(TRVDoc* doc) {
  // Both passes only set marks and never clear one, so a duplicate found by the first stays one in
  // the second.
  for (SyntheticBookmark* b = doc->bookmarks; b; b = b->next) markRepeatsAfter(b);
  for (SyntheticBookmark* b = doc->bookmarks; b; b = b->next) markRunningHeadsAfter(b);
}
