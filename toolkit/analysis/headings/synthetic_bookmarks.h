#pragma once
// Headings and the bookmarks made of them. The first line of a paragraph
// set in a heading font (one the font statistics rank as a heading level)
// is marked as a heading with its level. With the document option
// kDocSyntheticBookmarks each page's headings also become synthetic
// bookmarks, kept in the layout document's list: their depths come from
// the ranks of their levels, and repeats and running heads are marked as
// duplicates, which are left out wherever the list is written.
#include <cstdint>

#include "core/geometry/geometry_types.h"

struct DItem;
struct LayoutLine;
struct TRVDoc;
struct TRVPage;

constexpr int kBookmarkTitleUnits = 500;  // with the terminator

struct SyntheticBookmark {
  int32_t level;      // the heading level of the line's font
  int32_t depth;      // from sortBookmarkDepths
  int32_t duplicate;
  char16_t title[kBookmarkTitleUnits];
  FPRect rect;        // the heading line's, upright
  int32_t targetId;   // the page target made for the line
  int32_t page;       // from 0
  SyntheticBookmark* next;
};

// Sets or clears the heading marks (kLineHeading and the level) of the
// first lines of the page's paragraphs.
void markHeadings(TRVPage* page);

// The galley holding `line` as the first line of one of its paragraphs,
// that paragraph's slot in `*paraIndex`; null when none does.
DItem* findGalleyOfLine(const LayoutLine* line, int* paraIndex);

// Frees the document's list; its head and tail become null.
void freeSyntheticBookmarks(TRVDoc* doc);

// Each bookmark's depth: the rank of its level among the distinct levels,
// from 1 for the smallest (0 when that level is 0). Nothing changes when
// the sorting array cannot be had.
void sortBookmarkDepths(TRVDoc* doc);

// After the depths: a bookmark repeating an earlier one's title at the same
// depth before a shallower one, and both of two whose titles agree but for
// digits at alike places (a running head or foot), become duplicates.
void markDuplicateBookmarks(TRVDoc* doc);
