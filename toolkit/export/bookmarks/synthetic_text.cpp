// Synthetic bookmarks written as a tree through a style's link texts.
#include <string>
#include <vector>

#include "analysis/headings/synthetic_bookmarks.h"
#include "analysis/layout/layout_doc.h"
#include "export/bookmarks/synthetic_export.h"
#include "export/links/link_rects.h"
#include "export/macros/macro_registrars.h"
#include "export/output/style_output.h"
#include "export/style/trv_style.h"

namespace {

struct TreeWriter {
  TRVDoc* doc;
  TRVStyle* style;
  std::vector<int32_t> depths{0};  // open levels, the top level first
};

int closeLevel(TreeWriter* w) {
  w->depths.pop_back();
  bookmarkNestingLeave();
  return writeLinkText(w->doc, w->style, kLinkBookmarkLevel, 0);
}

// Closes the levels deeper than the wanted depth, then opens at most one new level, however large
// the jump. With levels 0, 1, 3 open, a depth of 2 closes 3 and opens 2, leaving 0, 1, 2; a depth
// equal to the innermost level writes nothing. The bottom 0 stays as long as depths are not
// negative.
int moveToDepth(TreeWriter* w, int32_t depth) {
  while (depth < w->depths.back())
    if (int rc = closeLevel(w)) return rc;
  if (depth > w->depths.back()) {
    w->depths.push_back(depth);
    bookmarkNestingEnter();
    return writeLinkText(w->doc, w->style, kLinkBookmarkLevel, 1);
  }
  return 0;
}

// The title goes out as text through the output map: a heading is the
// document's text, never a template of the style.
int writeEntry(TreeWriter* w, const SyntheticBookmark* mark) {
  if (int rc = moveToDepth(w, mark->depth)) return rc;
  // When this yields false the entry and its title are still written, only without the link pair
  // around the title.
  const bool linked = setCurrentTarget(w->doc, mark->page, mark->targetId);
  w->doc->link.bookmarkTitle = mark->title;
  int rc = writeLinkText(w->doc, w->style, kLinkBookmarkEntry, 1);
  if (rc == 0 && linked) rc = writeLinkText(w->doc, w->style, kLinkInternal, 1);
  if (rc == 0) rc = writeText(w->doc, w->style->outputMap, mark->title);
  if (rc == 0 && linked) rc = writeLinkText(w->doc, w->style, kLinkInternal, 0);
  if (rc == 0) rc = writeLinkText(w->doc, w->style, kLinkBookmarkEntry, 0);
  // Reset after a failed write too, since the pointer borrows the mark's title.
  w->doc->link.bookmarkTitle = nullptr;
  return rc;
}

}  // namespace

int syntheticBookmarksToText(TRVDoc* doc, TRVStyle* style) {
  if (!doc->bookmarks) return 0;
  sortBookmarkDepths(doc);
  markDuplicateBookmarks(doc);
  TreeWriter writer{doc, style};
  std::u16string last;
  int rc = 0;
  for (const SyntheticBookmark* mark = doc->bookmarks; mark && rc == 0; mark = mark->next) {
    // Only the title written last is compared, so A, A, B, A comes out as A, B, A. It starts
    // empty, so untitled marks at the head are skipped as well.
    if (mark->duplicate || last == mark->title) continue;
    rc = writeEntry(&writer, mark);
    last = mark->title;
  }
  while (rc == 0 && writer.depths.size() > 1) rc = closeLevel(&writer);
  return rc;
}
