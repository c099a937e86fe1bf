// Preparation steps of a save. Only a loaded page can have been edited, so
// the steps look at the loaded pages and leave the others unread.
#include "doc/save_steps.h"

#include "core/dict.h"
#include "core/document_record.h"
#include "core/error_status.h"
#include "core/name.h"
#include "core/object_access.h"
#include "doc/change_log.h"
#include "doc/change_state.h"
#include "doc/page.h"
#include "doc/page_state.h"
#include "doc/resource_prune.h"
#include "fonts/font_subset.h"

namespace {

// The first loaded page for which `test` holds, or null.
template <typename Test>
FPPage* findLoadedPage(FPDoc* doc, Test test) {
  for (int32_t i = 0; doc->pages && i < doc->pageCount; ++i)
    if (FPPage* page = doc->pages[i]; page && test(page)) return page;
  return nullptr;
}

bool isEdited(const FPPage* page) { return fpPageIsModified(page) != 0; }

int notAvailable(const char* what) { return trvSetError(kErrNotAvailable, "%s is not available yet", what); }

}  // namespace

int fpDocTidyFonts(FPDoc* doc) { return fpDocPruneResources(doc); }

int fpSaveSubsetFonts(FPDoc* doc) { return fpDocSubsetFonts(doc); }

int fpDocProcessPages(FPDoc* doc, int) {
  if (!findLoadedPage(doc, isEdited)) return 0;
  return notAvailable("Writing the content of edited pages");
}

int fpDocMarkEditedPages(FPDoc* doc) {
  FPName* key = fpNameIntern("EditedPage");
  if (!key) return trvGetError();
  int rc = 0;
  findLoadedPage(doc, [&](FPPage* page) {
    if (isEdited(page) && page->dict) rc = fpDictPut(page->dict, key, fpObjInt(1));
    return rc != 0;
  });
  return rc;
}

void fpDocClearPageMarks(FPDoc* doc) {
  findLoadedPage(doc, [](FPPage* page) {
    fpPageClearModified(page);
    return false;
  });
}

int fpSaveRecordChangeLog(FPDoc* doc) { return fpDocIsModified(doc) ? fpDocAddChangeInfo(doc) : 0; }

int fpSaveRebuildPageTree(FPDoc* doc) {
  return doc->pageTreeChanged ? notAvailable("Rebuilding an edited page tree") : 0;
}
