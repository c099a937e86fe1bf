// The document's outline written through an export style, as text.
#include <cstdlib>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/objects/object.h"
#include "core/ravlin/ravlin.h"
#include "doc/bookmarks/bookmark.h"
#include "doc/navigate/dest.h"
#include "doc/navigate/page_map.h"
#include "doc/navigate/page_map_raii.h"
#include "export/bookmarks/synthetic_export.h"
#include "export/links/link_rects.h"
#include "export/links/link_sources.h"
#include "export/links/page_targets.h"
#include "export/macros/macro_registrars.h"
#include "export/output/layout_text.h"
#include "export/output/style_output.h"
#include "core/ravlin/ravlin_layers.h"
#include "export/sinks/mem_nozzle.h"
#include "export/style/trv_style.h"

namespace {

struct OutlineWriter {
  TRVDoc* doc;
  TRVStyle* style;
  int level;  // levels opened below the top
};

int writeLinkText(OutlineWriter* w, int kind, bool opening) { return writeLinkText(w->doc, w->style, kind, opening); }

// At most one of the loops does anything: going from level 0 to 2 opens two levels, and going back
// closes two. The nesting call comes before the text in both directions, so the text is written at
// the changed nesting.
int moveToLevel(OutlineWriter* w, int level) {
  for (; w->level < level; ++w->level) {
    bookmarkNestingEnter();
    if (int rc = writeLinkText(w, kLinkBookmarkLevel, true)) return rc;
  }
  for (; w->level > level; --w->level) {
    bookmarkNestingLeave();
    if (int rc = writeLinkText(w, kLinkBookmarkLevel, false)) return rc;
  }
  return 0;
}

// The bookmark's anchor: the page target of its destination made current.
// False when its page is not exported (its title is written without link).
bool targetOf(TRVDoc* doc, FPDestInfo* dest, int* rc) {
  int32_t id = 0;
  *rc = 0;
  // Two failures are told apart: when addPageTarget fails, the error in rc ends the entry, while a
  // false result of setCurrentTarget leaves rc at 0 and only drops the link around the title.
  if (!addPageTarget(doc, dest->pageNumber, &id, &dest->view, destTargetKind(dest))) {
    *rc = trvGetError();
    return false;
  }
  return setCurrentTarget(doc, dest->pageNumber, id);
}

int writeEntry(FPObj* item, int level, void* user) {
  auto* w = static_cast<OutlineWriter*>(user);
  if (int rc = moveToLevel(w, level)) return rc;
  FPDestInfo dest = {};
  // A bookmark that leads nowhere is left out. The error is cleared and 0 returned so that the
  // walk goes on, and the level was already settled above.
  if (bookmarkDest(w->doc, item, &dest) != 0) {
    trvClearError();
    return 0;
  }
  char16_t* title = fpBookmarkGetiTitle(item);
  if (!title) return trvGetError();
  int rc = 0;
  const bool linked = targetOf(w->doc, &dest, &rc);
  // The title is only lent to the document while the entry's texts are written. It is reset before
  // the free, on errors too, so that no dangling pointer stays behind.
  w->doc->link.bookmarkTitle = title;
  if (rc == 0) rc = writeLinkText(w, kLinkBookmarkEntry, true);
  if (rc == 0 && linked) rc = writeLinkText(w, kLinkInternal, true);
  if (rc == 0) rc = writeText(w->doc, w->style->outputMap, title);
  if (rc == 0 && linked) rc = writeLinkText(w, kLinkInternal, false);
  if (rc == 0) rc = writeLinkText(w, kLinkBookmarkEntry, false);
  w->doc->link.bookmarkTitle = nullptr;
  std::free(title);
  return rc;
}

}  // namespace

int bookmarkDest(TRVDoc* doc, FPObj* bookmark, FPDestInfo* dest) {
  if (int rc = fpLinkGetDest(doc->pdf, bookmark, dest)) return rc;
  // A lookup that succeeds without finding a page is turned into an error, so callers need to test
  // only the return code.
  return dest->pageNumber == kPageNotFound ? trvSetError(kErrDoesNotExist, "Bookmark leads to no page") : 0;
}

int trvDocBookmarksWrite(TRVDoc* doc, TRVStyle* style) {
  if (fpDocGetOutlines(doc->pdf)->type == kObjNull) {
    trvClearError();
    return 0;
  }
  folvo::PageMapScope map(doc->pdf);
  if (map.code() != 0) return map.code();
  OutlineWriter writer = {doc, style, 0};
  bookmarkNestingReset();
  // The top level is opened and closed here and is not counted in writer.level, so moving to level
  // 0 closes just the deeper levels still open after the last entry.
  int rc = writeLinkText(&writer, kLinkBookmarkLevel, true);
  if (rc == 0) rc = fpDocForEachBookmark(doc->pdf, writeEntry, &writer);
  if (rc == 0) rc = moveToLevel(&writer, 0);
  if (rc == 0) rc = writeLinkText(&writer, kLinkBookmarkLevel, false);
  return rc;
}

char16_t* trvDocBookmarksToText(TRVDoc* doc, TRVStyle* style, int* length, int synthetic) {
  *length = 0;
  if (!style || !style->outputMap) {
    trvSetError(kErrSyntax, "No output map set in style");
    return nullptr;
  }
  Nozzle* sink = trvMemNozzleCreate(1);
  if (!sink || trvNozzlePush(sink) != 0) {
    // A sink that could not be pushed is closed here, since the pop at the end is not reached.
    if (sink) sink->close(sink);
    return nullptr;
  }
  trvSetActiveDoc(doc);
  TRVStyle* previous = trvSetActiveStyle(style);
  const int rc = synthetic ? syntheticBookmarksToText(doc, style) : trvDocBookmarksWrite(doc, style);
  // Taken before the pop, while the sink is still on the stack. After an error the partial text is
  // not handed out.
  char16_t* text = rc == 0 ? trvMemNozzleGetText(sink, length) : nullptr;
  trvSetActiveStyle(previous);
  trvNozzlePop();
  if (!text) *length = 0;
  return text;
}
