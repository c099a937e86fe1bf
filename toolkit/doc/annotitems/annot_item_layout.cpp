// The annotation items of a layout document.
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/ravlin/ravlin_layers.h"
#include "doc/annotitems/annot_item_io.h"

namespace {

// The analysis library's layout documents; null with error 26 when it has not joined.
const TRVAnalysisServices* layoutServices() {
  const TRVAnalysisServices* analysis = trvAnalysisServices();
  if (analysis->docPDF && analysis->docPageCount && analysis->docOptions && analysis->docGetPage &&
      analysis->pageFree && analysis->pageBox)
    return analysis;
  trvServiceMissing("The layout documents of the analysis library");
  return nullptr;
}

// An image box over each layout page's box (pages made by the analysis
// library's trvDocGetPage) in front of `list`; null with
// the error (`list` freed) when a page cannot be had or memory runs out.
AnnotItem* addPageBoxes(const TRVAnalysisServices* analysis, TRVDoc* doc, AnnotItem* list) {
  FPName* imageBox = fpNameIntern(kAnnotImageBox);
  const int32_t pageCount = analysis->docPageCount(doc);
  for (int32_t index = 0; imageBox && index < pageCount; ++index) {
    TRVPage* page = analysis->docGetPage(doc, index);
    FPRect box{};
    if (page) analysis->pageBox(page, &box);
    AnnotItem* item = page ? trvAnnotNewBox(&box, imageBox, index, index, 2, 0) : nullptr;
    if (page) analysis->pageFree(page);
    if (!item) {
      trvAnnotFreeList(list);
      return nullptr;
    }
    list = trvAnnotPrepend(list, item);
  }
  if (imageBox) return list;
  trvAnnotFreeList(list);
  return nullptr;
}

}  // namespace

namespace {

// The items `read` gives of the PDF document under `doc`, with the page
// boxes of a full-page render zone in front.
AnnotItem* readLayoutItems(TRVDoc* doc, AnnotItem* (*read)(AnnotItem*, FPDoc*)) {
  const TRVAnalysisServices* analysis = layoutServices();
  if (!analysis || !doc) {
    if (!doc) trvSetError(kErrInvalidArgument, "trvDocReadAnnots: no document");
    return nullptr;
  }
  trvClearError();
  AnnotItem* list = read(nullptr, analysis->docPDF(doc));
  if (!list && trvGetError()) return nullptr;
  if (!(analysis->docOptions(doc) & kTRVDocFullPageRenderZone)) return list;
  return addPageBoxes(analysis, doc, list);
}

}  // namespace

AnnotItem* trvDocReadAnnots(TRVDoc* doc) { return readLayoutItems(doc, trvAnnotReadFromDoc); }

AnnotItem* trvDocReadAnnotBoxes(TRVDoc* doc) { return readLayoutItems(doc, trvAnnotReadBoxesFromDoc); }
