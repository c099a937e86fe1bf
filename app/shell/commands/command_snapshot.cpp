/*
 * Turns one open document into the plain facts the command rules decide from. readCommandState
 * fills in what concerns the whole document, then passes its checked page number to readEditFacts
 * for the selection's part. Where the document, page or selection tool is missing, the rest of the
 * struct keeps its defaults.
 */
#include "shell/commands/command_snapshot.h"

#include "core/security/security.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_list.h"
#include "doc/threads/thread.h"
#include "edit/arrange/select_arrange.h"
#include "edit/query/select_query.h"
#include "edit/undo/redo.h"
#include "shell/app_context.h"
#include "shell/app_state.h"
#include "shell/clipboard_owner.h"
#include "shell/sollex_doc.h"

FrameCommandState readCommandState(const CSollexVantaDoc* doc, int pageNumber) {
  FrameCommandState s;
  // Asked before the document checks, because the Quick Start rule needs no document.
  s.quickStartExists = fileExists(getQuickStartPath()) != 0;
  s.document = doc != nullptr;
  FPDoc* pdf = doc ? doc->GetFPDoc() : nullptr;
  if (!pdf) return s;
  s.toolkitDocument = true;
  s.pageCount = doc->GetPageCount();
  s.page = pageNumber >= 0 && pageNumber < s.pageCount;
  // A number out of range becomes -1, so readEditFacts reads no selection for it: 5 in a five-page
  // document gives -1, 4 stays 4.
  s.pageNumber = s.page ? pageNumber : -1;
  s.ownerPassword = fpDocOwnerPasswordValid(pdf) != 0;
  s.permissions = fpDocGetFlags(pdf);
  s.canAssemble = fpDocCanAssemble(pdf) != 0;
  s.canGoBack = doc->CanGoBack();
  s.canGoForward = doc->CanGoForward();
  s.untitled = doc->IsUntitled();
  s.articleThreads = fpDocGetThreadCount(pdf) > 0;
  s.needsSave = doc->IsModified();
  s.selectTool = fpDocGetSelect(pdf) != nullptr;
  s.edit = readEditFacts(pdf, s.pageNumber);
  return s;
}

EditFacts readEditFacts(FPDoc* doc, int pageIndex) {
  EditFacts facts;
  FPSelect* select = doc && pageIndex >= 0 ? fpDocGetSelect(doc) : nullptr;
  if (!select) return facts;
  facts.selected = fpSelectCountObjects(select);
  facts.canRedo = fpSelectCanRedo(select) != 0;
  // The system clipboard is not asked here: enabling runs while windows
  // paint, and asking it runs a nested event loop under GTK.
  facts.canPaste = fpSelectCanPaste(select) != 0 || copiedObjectsOnClipboard();
  if (FPPage* page = fpDocGetPage(doc, pageIndex)) {
    facts.pageHasLocked = fpPageHasLockedObjects(page) != 0;
    // The page is held just for this one question and must be released on this path.
    fpPageRelease(page);
  }
  if (facts.canRedo) facts.redoLabel = fpSelectRedoGetLabel(select);
  return facts;
}
