// A whole PDF file's navigation: the outline walked with every destination
// resolved, the links and notes of the first pages with their actions and
// destinations, and the bead ring of every thread; then bookmarks are added,
// moved and deleted and a bead added to and taken from the first thread,
// and the outline walked again. Beyond crashes, sanitizer reports and hangs,
// it fails when an outline walk visits an item twice or a ring count
// disagrees with the beads reached.
#include <set>
#include <string>

#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "doc/annots/annot.h"
#include "doc/annots/page_annots.h"
#include "doc/bookmarks/bookmark.h"
#include "doc/model/document_raii.h"
#include "doc/navigate/dest.h"
#include "doc/navigate/page_map_raii.h"
#include "doc/page/page.h"
#include "doc/threads/thread.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

namespace {

constexpr int32_t kPagesRead = 4;
constexpr int32_t kThreadsRead = 8;

struct OutlineWalk {
  FPDoc* doc = nullptr;
  std::set<const FPDict*> seen;
  FPObj* first = nullptr;
  FPObj* last = nullptr;
  int count = 0;
};

int visitItem(FPObj* item, int level, void* user) {
  auto* walk = static_cast<OutlineWalk*>(user);
  if (!walk->seen.insert(item->v.dict).second) folvo::fuzz::checkFailed("an outline walk met an item twice");
  FPDestInfo dest{};
  fpLinkGetDest(walk->doc, item, &dest);
  if (level == 0 && !walk->first) walk->first = item;
  walk->last = item;
  ++walk->count;
  return 0;
}

OutlineWalk walkOutline(FPDoc* doc) {
  OutlineWalk walk;
  walk.doc = doc;
  trvClearError();
  fpDocForEachBookmark(doc, visitItem, &walk);
  return walk;
}

void readAnnotations(FPDoc* doc, int32_t index) {
  FPPage* page = fpDocGetPage(doc, index);
  if (!page) return;
  for (int32_t i = 0; i < fpPageGetAnnotCount(page); ++i) {
    const FPObj* annotation = fpPageGetAnnot(page, i);
    if (!annotation || annotation->type != kObjDict) continue;
    fpAnnotGetActionType(annotation);
    FPDestInfo dest{};
    fpAnnotGetDest(doc, annotation, &dest);
    FPRect rect{};
    fpAnnotGetRect(annotation, &rect);
  }
  fpPageRelease(page);
}

void readThread(FPDoc* doc, const FPObj* thread) {
  const int32_t count = fpThreadCountBeads(thread);
  int32_t reached = 0;
  for (FPObj* bead = fpThreadGetBead(thread, 0); bead && reached <= count; bead = fpThreadGetBead(thread, reached)) {
    fpBeadGetIndex(bead);
    fpPageRelease(fpBeadGetPage(doc, bead));
    ++reached;
  }
  if (reached != count) folvo::fuzz::checkFailed("a bead ring's count disagrees with the beads reached");
}

void editOutline(FPDoc* doc, const OutlineWalk& walk) {
  const FPRect view{100, 0, 0, 100};
  trvClearError();
  FPObj* added = fpDocAddBookmark(doc, u"Added", 0, &view, 0);
  if (walk.first && walk.last) {
    fpBookmarkMove(doc, walk.first, walk.last, 1);
    fpBookmarkMove(doc, walk.last, walk.first, 0);
  }
  if (added) fpBookmarkDelete(doc, added);
  walkOutline(doc);
}

void editThread(FPDoc* doc) {
  FPObj* thread = fpDocGetThread(doc, 0);
  FPPage* page = thread ? fpDocGetPage(doc, 0) : nullptr;
  if (!page) return;
  if (FPObj* bead = fpThreadAddBead(thread, page, &page->mediaBox)) fpBeadDelete(bead);
  fpPageRelease(page);
}

void readAndEdit(const std::string& path) {
  trvClearError();
  folvo::OpenDocPtr doc(fpDocOpen(path.c_str()));
  if (!doc) return;
  folvo::PageMapScope map(doc.get());
  const OutlineWalk walk = walkOutline(doc.get());
  for (int32_t i = 0; i < doc->pageCount && i < kPagesRead; ++i) readAnnotations(doc.get(), i);
  for (int32_t i = 0; i < fpDocGetThreadCount(doc.get()) && i < kThreadsRead; ++i) {
    if (const FPObj* thread = fpDocGetThread(doc.get(), i); thread && thread->type == kObjDict) {
      readThread(doc.get(), thread);
    }
  }
  if (doc->pageCount > 0) {
    editOutline(doc.get(), walk);
    editThread(doc.get());
  }
}

}  // namespace

int fuzzNavigation(const uint8_t* data, size_t size) {
  static const folvo::fuzz::RunFolder folder;
  if (!folvo::fuzz::engineReady() || !folder.ready()) return 0;
  if (folvo::fuzz::writeInput(folder.file("in.pdf"), data, size)) readAndEdit(folder.file("in.pdf"));
  folder.empty();
  return 0;
}
