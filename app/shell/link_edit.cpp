/*
 * Builds a link annotation from the dialog's state and swaps it for an existing one. replaceLink
 * takes rectangle, pages, flags and visibility from the old item, has CreateLinkAnnot make the new
 * one, writes it to the document, deletes the old annotation from its page and then updates the
 * document's list. Until that list update the new item belongs to this code, so the failure paths
 * free it.
 */
#include "shell/link_edit.h"

#include <cmath>
#include <cstring>

#include "core/base/error_status.h"
#include "doc/annotitems/annot_item.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/page/page.h"
#include "doc/page/page_state.h"
#include "shell/app_state.h"
#include "shell/sollex_doc.h"

namespace {

constexpr float kSameRect = 0.01f;

// Each edge is compared alone and strictly: edges 0.005 apart match, one edge 0.02 apart makes the
// rectangles differ.
bool sameRect(const FPRect& a, const FPRect& b) {
  return std::fabs(a.left - b.left) < kSameRect && std::fabs(a.right - b.right) < kSameRect &&
         std::fabs(a.top - b.top) < kSameRect && std::fabs(a.bottom - b.bottom) < kSameRect;
}

const char* actionFor(int type) {
  switch (type) {
    case kLinkTypeGoToView:
      return "GoTo";
    case kLinkTypeOpenFile:
      return "Launch";
    default:
      return "URI";
  }
}

}  // namespace

void SetLinkDestination(AnnotItem* item, int linkPage, int magnification, const LinkViewSpot& shown) {
  switch (magnification) {
    case kMagnifyFixed:
      trvAnnotSetDestXYZ(linkPage, shown.page, item, shown.topLeft, shown.zoom, kAnnotFitXYZ);
      break;
    // Fit View needs two calls: the fit kind first, then the visible rectangle it refers to.
    case kMagnifyFitView:
      trvAnnotSetDestFit(item, linkPage, shown.page, kAnnotFitRect);
      trvAnnotSetDestRect(item, linkPage, shown.page, &shown.visible);
      break;
    default:
      trvAnnotSetDestFit(item, linkPage, shown.page, kAnnotFitPage);
      break;
  }
}

AnnotItem* CreateLinkAnnot(const FPRect& rect, const PageRange& pages, int flags, int visible, int linkPage,
                           const LinkDialogState& dialog, const LinkViewSpot& shown) {
  // Refused before anything is allocated, so there is no item to free; a go-to link needs no
  // target text.
  if (dialog.type != kLinkTypeGoToView && dialog.target.empty()) {
    trvSetError(kErrMissingArguments, "The link has no target");
    return nullptr;
  }
  AnnotItem* item = trvAnnotNew();
  if (!item) return nullptr;
  if (trvAnnotSetFields(&rect, actionFor(dialog.type), item, &pages, flags, visible) == 0) {
    item->sourcePage = linkPage;
    item->destPage = linkPage;
    if (dialog.type == kLinkTypeGoToView) {
      SetLinkDestination(item, linkPage, dialog.magnification, shown);
      return item;
    }
    if (trvAnnotSetTarget(item, dialog.target.c_str()) == 0) return item;
  }
  // Reached when setting the fields or the target failed; the caller gets null and owns nothing.
  trvAnnotFree(item);
  return nullptr;
}

AnnotItem* findLinkItem(CSollexVantaDoc* doc, int page, const FPRect& rect) {
  const int pageCount = doc->GetPageCount();
  for (AnnotItem* item = doc->GetAnnotList(); item; item = trvAnnotNext(item)) {
    // Items without a subtype or action are skipped before the page and rectangle tests, which
    // also keeps strcmp off a null subtype.
    if (!item->subtype || std::strcmp(item->subtype->text, "Link") != 0 || !item->action) continue;
    if (trvAnnotOnPage(page, pageCount, item) && sameRect(item->rect, rect)) return item;
  }
  return nullptr;
}

std::string linkItemTarget(const AnnotItem* item) { return item && item->target ? item->target : std::string(); }

int replaceLink(CSollexVantaDoc* doc, AnnotItem* old, int linkPage, const LinkDialogState& dialog,
                const LinkViewSpot& shown) {
  FPDoc* pdf = doc->GetFPDoc();
  if (!pdf || !old) return trvSetError(kErrInvalidArgument, "No link to change");
  AnnotItem* item = CreateLinkAnnot(old->rect, old->pages, old->flags, old->visible, linkPage, dialog, shown);
  if (!item) return trvGetError();
  if (int rc = trvAnnotWriteToDoc(item, pdf)) {
    trvAnnotFree(item);
    return rc;
  }
  FPPage* page = fpDocGetPage(pdf, linkPage);
  if (!page) {
    trvAnnotFree(item);
    return trvGetError();
  }
  // Kept in rc so that the clean-up below cannot change the error returned.
  const int rc = deleteAnnotFromPage(page, old);
  if (rc == 0) {
    // The list takes the new item in the old one's place, so on this path it is not freed here.
    doc->ReplaceAnnot(old, item);
    fpPageSetModified(page);
    doc->SetModifiedFlag(true);
  } else {
    // The old link stays: the new one goes again.
    deleteAnnotFromPage(page, item);
    trvAnnotFree(item);
  }
  // Balances fpDocGetPage on success and on a failed deletion alike.
  fpPageRelease(page);
  return rc;
}
