// Following destinations: pages of this document in the view, other PDF
// files here, and what leaves the document (other files, web and mail
// addresses) through the desktop once the user agreed. And the items of
// the annotation list that the page view's tools add, replace and delete.
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "doc/annotitems/annot_item.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/page/page.h"
#include "doc/page/page_state.h"
#include "shell/app_state.h"
#include "export/links/link_sources.h"
#include "shell/link_opener.h"
#include "shell/message_boxes.h"
#include "shell/page_links.h"
#include "shell/prompt.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"

namespace {

bool userAgrees(const std::string& question) {
  return appPrompt().message({question, loadStringA(kStrAppTitle), PromptIcon::Question, PromptButtons::YesNo}) ==
         PromptAnswer::Yes;
}

void openOutside(const std::string& what, bool handedOver) {
  if (!handedOver) showMessage(("Cannot open " + what).c_str());
}

void openUri(const std::string& uri) {
  // Only the messages use the shortened form; the check and the opener get the full address.
  const std::string shown = elideText(uri, 400);
  if (!isOpenableUri(uri)) {
    showMessage(("Only web (http, https) and mail (mailto) links are opened:\n" + shown).c_str());
    return;
  }
  if (!userAgrees("Open the web address\n" + shown + "\nin the browser?")) return;
  // Having no opener counts as a failed hand-over, so the user still gets a message.
  openOutside(shown, linkOpener() && linkOpener()->openUri(uri));
}

}  // namespace

void CSollexVantaDoc::GoToDestination(const FPDestInfo* dest, const LinkAction* action) {
  // A missing action means a plain jump within this document, which is how the history calls it.
  const int kind = action ? action->kind : kLinkGoTo;
  if (kind == kLinkGoTo) {
    if (dest && doc_ && view_) view_->ShowDestination(*dest);
    return;
  }
  if (!action || action->target.empty()) return;
  if (kind == kLinkUri) {
    openUri(action->target);
    return;
  }
  if (kind != kLinkGoToR && kind != kLinkLaunch) return;
  const std::string file = linkFilePath(action->target, path_);
  const std::string shown = elideText(file, 400);
  // A PDF path that does not exist is not opened here; it falls through to the desktop route
  // below.
  if (hasPdfExtension(file) && trvFileExists(file.c_str())) {
    // The order matters: unsaved changes are asked about only after the user agrees to open the
    // file, and cancelling that second question keeps the current document.
    if (userAgrees("Open the document\n" + shown + "\nin this window?") && SaveModified()) OnOpenDocument(file);
    return;
  }
  if (!userAgrees("Open the file\n" + shown + "\nwith the application the desktop chooses for it?")) return;
  openOutside(shown, linkOpener() && linkOpener()->openFile(file));
}

int CSollexVantaDoc::GatherLinks() { return gatherDocumentLinks(GetTRVDoc()); }

int CSollexVantaDoc::GetPageLinkSources(FPPage* page, int index, const LinkSource** sources) {
  TRVDoc* layout = GetTRVDoc();
  *sources = nullptr;
  if (!layout) return trvGetError();
  // A page without a link list triggers gathering for the whole document, so later pages normally
  // find theirs ready. A gathering error is returned with `*sources` still null.
  if (!trvDocGetPageLinks(layout, index)) {
    if (int rc = GatherLinks()) return rc;
  }
  return viewLinkSources(layout, page, index, sources);
}

int CSollexVantaDoc::RegatherPageLinks(FPPage* page, int index) {
  return regatherPageLinks(GetTRVDoc(), page, index);
}

int CSollexVantaDoc::AddAnnot(AnnotItem* item) {
  if (!item) return 0;
  GetAnnotList();
  // Prepending yields a new head, so ownership is released to the call and taken back from its
  // result. Without an open document the item is only listed and 0 is returned.
  annots_.reset(trvAnnotPrepend(annots_.release(), item));
  return doc_ ? trvAnnotWriteToDoc(item, doc_.get()) : 0;
}

int CSollexVantaDoc::DeleteAnnot(AnnotItem* item) {
  if (!item || !doc_) return 0;
  int rc = 0;
  // An item with no PDF object has nothing on a page to remove and only leaves the list.
  if (item->pdfAnnot.type != kObjNull) {
    FPPage* page = fpDocGetPage(doc_.get(), pageRangePartFirst(&item->pages, 0));
    // Returning here keeps the item listed, since its page could not be reached.
    if (!page) return trvGetError();
    rc = deleteAnnotFromPage(page, item);
    if (rc == 0) fpPageSetModified(page);
    fpPageRelease(page);
  }
  // The item may be the head itself, so the list must be owned again through the returned pointer.
  annots_.reset(trvAnnotRemove(annots_.release(), item));
  return rc;
}

// Changes only the list, not the page. The new item goes to the front rather than into the old
// one's place.
void CSollexVantaDoc::ReplaceAnnot(AnnotItem* old, AnnotItem* item) {
  AnnotItem* list = trvAnnotRemove(annots_.release(), old);
  annots_.reset(trvAnnotPrepend(list, item));
}

