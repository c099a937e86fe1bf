// Preparation steps of a save. Only a loaded page can have been edited, so
// the steps look at the loaded pages and leave the others unread.
#include "doc/write/save_steps.h"

#include "core/objects/dict_find.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/base/progress.h"
#include "doc/arrange/page_tree_write.h"
#include "doc/model/change_log.h"
#include "doc/model/change_state.h"
#include "doc/write/content_uses_internal.h"
#include "doc/write/content_writer.h"
#include "doc/page/page.h"
#include "doc/page/page_state.h"
#include "doc/page/page_tidy.h"
#include "doc/write/resource_prune.h"
#include "doc/write/font_subset.h"

namespace {

// The first loaded page for which `test` holds, or null.
template <typename Test>
FPPage* findLoadedPage(FPDoc* doc, Test test) {
  // A missing page table or an empty slot is passed over. The test can also serve as a loop body:
  // true ends the walk, false goes on to the next page.
  for (int32_t i = 0; doc->pages && i < doc->pageCount; ++i)
    if (FPPage* page = doc->pages[i]; page && test(page)) return page;
  return nullptr;
}

bool isEdited(const FPPage* page) { return fpPageIsEdited(page) != 0; }

}  // namespace

int fpDocTidyFonts(FPDoc* doc) { return fpDocPruneResources(doc); }

int fpSaveSubsetFonts(FPDoc* doc, FontTrimBackup* backup) { return fpDocSubsetFonts(doc, backup); }

// Stops at the first error or a cancel; pages handled before that keep their newly written
// content.
int fpDocProcessPages(FPDoc* doc, int dropParsed) {
  ProgBar* bar = nullptr;
  fpGetProgress(&bar, nullptr, nullptr);
  FPContentUses uses;
  // Only a loaded page can have been edited.
  for (int32_t i = 0; doc->pages && i < doc->pageCount; ++i) {
    FPPage* page = doc->pages[i];
    if (!page) continue;
    if (trvProgressMessage(bar, 0, "Processing page %d", i + 1)) return trvGetError();
    if (!isEdited(page)) continue;
    // Holds the page through the steps below; the release comes before the error check, so failure
    // gives the reference back too.
    fpPageAddRef(page);
    // fpDocSave sets this flag for intermediate saves, whose pages are therefore not tidied.
    if (!doc->writing) fpPageTidy(page);
    fpPageMakeCurrent(page);
    int rc = fpPageWriteContentCounted(page, &uses);
    // Dropped only after a successful write, as until then the list holds the edits.
    if (rc == 0 && dropParsed) fpPageUnparse(page);
    fpPageRelease(page);
    if (rc) return rc;
  }
  return 0;
}

int fpDocMarkEditedPages(FPDoc* doc) {
  int rc = 0;
  findLoadedPage(doc, [&](FPPage* page) {
    // A failed put makes the test true, which ends the walk with that error.
    if (isEdited(page) && page->dict) rc = fpDictPutKey(page->dict, "EditedPage", fpObjInt(1));
    return rc != 0;
  });
  return rc;
}

// Run by fpDocSave only after a successful full save, so a failed one leaves the pages marked as
// edited.
void fpDocClearPageMarks(FPDoc* doc) {
  findLoadedPage(doc, [](FPPage* page) {
    fpPageClearModified(page);
    return false;
  });
}

int fpSaveRecordChangeLog(FPDoc* doc) { return fpDocIsModified(doc) ? fpDocAddChangeInfo(doc) : 0; }

int fpSaveRebuildPageTree(FPDoc* doc) {
  if (!doc->pageTreeChanged) return 0;
  // The rebuild starts only once flattening has succeeded.
  if (int rc = fpDocFlattenPageTree(doc)) return rc;
  return fpDocRebuildPageTree(doc);
}
