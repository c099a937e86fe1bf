#include <memory>
#include <unordered_map>
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/stats/font_stats.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "core/ravlin/ravlin.h"
#include "doc/fonts/doc_font_list.h"
#include "doc/model/document_styles.h"
#include "doc/content/text_node.h"
#include "doc/page/page_record.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/layout/page_own_space.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/text_select.h"
#include "edit/undo/text_undo_switch.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_read_state.h"
#include "fonts/list/system_fonts.h"
#include "export/begin/begin_edit.h"
#include "export/begin/begin_internal.h"

namespace {

// The toolkit's begin-edit flag, set while the stories are built: the
// analysis then keeps words outside the analysis box.
class BeginEditFlag {
 public:
  BeginEditFlag() : record_(trvGetRavlin()) {
    if (record_) record_->textEditAnalysis = 1;
  }
  ~BeginEditFlag() {
    if (record_) record_->textEditAnalysis = 0;
  }
  BeginEditFlag(const BeginEditFlag&) = delete;
  BeginEditFlag& operator=(const BeginEditFlag&) = delete;

 private:
  Ravlin* record_;
};

// Words, statistics and the page's galleys for editing. 0 or the error.
int analyseForEdit(TRVPage* page) {
  TRVDoc* doc = page->doc;
  trvDocSetFlags(doc, (trvDocGetFlags(doc) & ~kDocCollapseSpaces) | kDocSplitLines);
  trvSetInputMap(nullptr);
  if (int rc = trvDocGatherPageStats(doc, page->index)) return rc;
  if (!trvPageIsAnalysed(page)) {
    fontStatsClear(doc);
    trvPageDiscardResults(page, 0);
  }
  return trvPageRefresh(page);
}

// A line this close to its galley's right edge fills the measure.
constexpr float kFullLineSlack = 1.0f;

// The story's last paragraph, justified, whose last line fills the measure
// goes on past the story (on the next page: each page's story ends with a
// paragraph end): marked, so that a re-flow keeps that line full.
void markRunOn(TLine* first) {
  TLine* last = fpTLLastLine(first);
  FPRect galley;
  if (!last || last->count == 0 || fpTLGetParaAlign(last) != 'F' || !fpGalleyGetUprightBox(last->galley, &galley))
    return;
  if (galley.right - last->box.right > kFullLineSlack) return;
  if (fpTLSetParaReal(last, "RunsOn", 1) != 0) trvClearError();
}

// Story building after the items' paragraphs are known (steps run inside
// the "Begin Edit" group): the story's first line in `*story`. 0 or the error.
int buildStory(DItem* item, const LayoutPieces* pieces, int32_t dictsBefore, TLine** story) {
  const int32_t last = item->galley.paraCount - 1;
  trvClearError();
  TLine* first = fpTLGalleyFromLayout(0, item, last, pieces);
  if (!first) return trvGetError();
  if (!fpTLStyleLayoutPara(item->galley.paras[last], fpTLLastLine(first))) return trvGetError();
  first = first->galley ? first->galley->firstLine : fpTLFirstLine(first);
  fpTLStoryClearModified(first);
  fpTLHideControlChars(first);
  FPDoc* doc = first->page->doc;
  fpDocSetAnonDictStart(doc, dictsBefore);
  const int rc = fpTLDeriveSpaceAfter(first);
  fpDocSetAnonDictStart(doc, 0);
  if (rc) return rc;
  fpTLDeriveParaGeometry(first);
  markRunOn(first);
  // Built as the page draws it: nothing waits to be laid out or drawn again.
  for (TLine* line = first; line; line = line->next) fpTLLineTakeChanged(line);
  // A field or filled box between two of its paragraphs ends the room the
  // paragraph above may grow into, and the text below it is a story apart;
  // a block that runs on from or into another stays whole.
  const bool chained = item->galley.chainPrev || item->galley.chainNext;
  if (!chained && first->galley && fpGalleySplitAtBoxes(first->galley) != 0) return trvGetError();
  *story = first;
  return 0;
}

// The spacing in effect of the page's characters as the content gave it.
// Building the stories measures every gap into the characters' spacing; it
// goes back afterwards, so that a page saved before a keystroke is written
// as it was read (the measured spacing stays as the source spacing that
// re-flow returns to).
class ContentSpacing {
 public:
  explicit ContentSpacing(FPPage* page) {
    for (VisObj* node = page->listHead.next; node; node = node->next)
      if (node->kind == kVisText) kept_.push_back({node, fpVisText(node)->charSpacing, fpVisText(node)->wordSpacing});
  }
  void restore() const {
    for (const Kept& k : kept_) {
      fpVisText(k.node)->charSpacing = k.charSpacing;
      fpVisText(k.node)->wordSpacing = k.wordSpacing;
    }
  }

 private:
  struct Kept {
    VisObj* node;
    float charSpacing, wordSpacing;
  };
  std::vector<Kept> kept_;
};

int buildStories(TRVPage* page, DItem** items, int count, int32_t dictsBefore) {
  FPPage* pdfPage = page->pdfPage;
  FPDoc* doc = pdfPage->doc;
  std::unique_ptr<LayoutPieces> pieces = layoutPiecesOfPage(pdfPage);
  if (!pieces) return trvGetError();
  const ContentSpacing spacing(pdfPage);
  fpSelectUndoBegin(doc->select, "Begin Edit");
  int rc = 0;
  {
    TextUndoOff off(doc);
    // Indents, alignment and leading are the page's own, as re-flow lays
    // them out.
    const TLPageOwnSpace own(pdfPage);
    std::unordered_map<const DItem*, TLine*> stories;
    for (int g = 0; g < count && rc == 0; ++g) {
      TLine* story = nullptr;
      if (items[g]->galley.paraCount > 0) rc = buildStory(items[g], pieces.get(), dictsBefore, &story);
      if (story) stories[items[g]] = story;
    }
    if (rc == 0) rc = linkChainedStories(stories);
  }
  spacing.restore();
  fpSelectUndoEnd(doc->select);
  fpPageMarkStandAloneLines(pdfPage);
  return rc;
}

// The galleys the analysis for editing finds on the page; `items` stays
// empty when the page has no text to analyse.
int editGalleys(TRVPage* page, ScopedFree<DItem*>* items, int* count) {
  if (int rc = analyseForEdit(page)) return rc;
  if (!trvPageIsAnalysed(page)) return 0;
  trvClearError();
  items->reset(trvPageGetGalleys(page, nullptr, count));
  return *items ? 0 : trvGetError();
}

// The font lists a keystroke looks through for a character the font at
// the caret lacks (the document's fonts, then the installed ones), made
// now, once, rather than on that keystroke. A list that cannot be had is
// looked for again when needed.
void listFontsForTyping(FPDoc* doc) {
  int32_t count = 0;
  fpDocGetFontList(doc, &count);
  fpGetSystemFontList(doc, nullptr, &count);
  trvClearError();
}

}  // namespace

int trvPageBeginTextEdit(TRVPage* page) {
  if (!page || !page->pdfPage || !page->doc) return trvSetError(kErrInvalidArgument, "No page");
  if (page->pdfPage->galleys) return 0;
  BeginEditFlag flag;
  // The stories draw the page as it drew: a page as read stays so.
  const UndoSameDrawing sameDrawing(page->pdfPage->doc->select);
  const int32_t dictsBefore = fpDocAnonDictCount(page->pdfPage->doc);
  int count = 0;
  ScopedFree<DItem*> items;
  if (int rc = editGalleys(page, &items, &count)) return rc;
  if (!items) return 0;
  listFontsForTyping(page->pdfPage->doc);
  if (int rc = trvRunGalleyOutput(count, items.get(), 0)) return rc;
  removeAbsorbedParagraphs(page);
  return buildStories(page, items.get(), count, dictsBefore);
}

int trvPageBlockBoxes(TRVPage* page, const FPRect* area, std::vector<FPRect>* boxes) {
  boxes->clear();
  if (!page || !page->pdfPage || !page->doc) return trvSetError(kErrInvalidArgument, "No page");
  BeginEditFlag flag;
  int count = 0;
  ScopedFree<DItem*> items;
  if (int rc = editGalleys(page, &items, &count)) return rc;
  FPRect within = *area;
  fpRectNormalise(&within);
  for (int g = 0; g < count; ++g) {
    const DItem* item = items.get()[g];
    FPRect rect = item->rect;
    fpRectNormalise(&rect);
    if (item->galley.paraCount > 0 && fpRectOverlap(&rect, &within)) boxes->push_back(rect);
  }
  return 0;
}

TLine* trvPageEditLineAtPoint(TRVPage* page, float x, float y) {
  if (trvPageBeginTextEdit(page) != 0) return nullptr;
  FPPoint point = {x, y};
  if (page->quadSpace) quadSpacePointToPage(page->quadSpace, &point);
  return fpPageFindTextLineAtPoint(page->pdfPage, point.x, point.y);
}
