// The paragraph styles of a page: one per paragraph, those whose ParaDef
// rows come out equal sharing the first one's index.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "export/emitter/emitter.h"
#include "export/macros/index_state.h"
#include "export/macros/para_geometry.h"
#include "export/output/style_output.h"
#include "export/style/trv_style.h"

namespace {

// The page's paragraphs in page order (their items are kept newest first).
std::vector<DItem*> pageParagraphs(TRVPage* page) {
  // Items without a first line are left out, so they take no index. The order returned here
  // decides the indices, and with them which of several equal paragraphs comes first.
  std::vector<DItem*> items;
  for (DItem* item = page->paraInfos; item; item = item->next)
    if (item->para.first) items.push_back(item);
  std::reverse(items.begin(), items.end());
  return items;
}

// Index and representative both start as the paragraph's own index, so it stands for itself until
// doubleCheckDuplicates finds an equal one before it. The relative leading is a percentage of the
// main font size: 14.4 at size 12 gives 120, and an unknown size gives 0. Returns null when memory
// runs out.
ParaStat* makeStat(TRVPage* page, const LayoutLine* first, int32_t index) {
  auto* stat = static_cast<ParaStat*>(trvMalloc(sizeof(ParaStat), "ParaStat"));
  if (!stat) return nullptr;
  int lines = 0;
  const float leading = averageLineSpacing(first, &lines);
  const float size = galleyMainSizeOfLine(first);
  *stat = ParaStat{nullptr,
                   index,
                   index,
                   paraMargin(page, first, kMarginLeft),
                   paraMargin(page, first, kMarginRight),
                   paraMargin(page, first, kMarginFirst),
                   leading,
                   size > 0 ? leading * 100 / size : 0,
                   page->index,
                   first};
  return stat;
}

// The ParaDef row of each paragraph as its own row, in the page's scope.
int rowTexts(TRVPage* page, std::vector<std::u16string>* texts) {
  TRVStyle* style = trvGetActiveStyle();
  const char16_t* row = style && style->css ? style->css->rows[kCssParaDef] : nullptr;
  TRVDoc* doc = page->doc;
  const int32_t current = doc->currentPage;
  // Expansion reads the document's current page, so it is switched to this page and put back
  // below, on failure too.
  doc->currentPage = page->index;
  int rc = 0;
  for (const ParaStat* stat = page->paraStats; stat && rc == 0; stat = stat->next) {
    if (!row || !*row) {
      // Without a row to compare, all paragraphs get the same text and so end up sharing the first
      // one's index.
      texts->push_back(u"");
      continue;
    }
    infotableSetRow(doc, stat->index, kRowPara, style);
    ScopedFree<char16_t> text(expandOutputText(doc, style->outputMap, row, nullptr));
    // If the expansion yields null with no error code set, the loop goes on and the list comes out
    // short; the caller's size comparison catches that.
    if (!text) rc = trvGetError();
    else texts->push_back(text.get());
  }
  doc->currentPage = current;
  return rc;
}

// Marks rows as not valid while the texts are made. Validity and the info table are set back
// before the result is looked at, so a failure leaves them in the same state as success.
int doubleCheckDuplicates(TRVPage* page) {
  infotableSetRowValid(false);
  std::vector<std::u16string> texts;
  const int rc = rowTexts(page, &texts);
  infotableSetRowValid(true);
  if (TRVStyle* style = trvGetActiveStyle()) infotableReset(style, page->doc);
  if (rc) return rc;
  std::vector<ParaStat*> stats;
  for (ParaStat* stat = page->paraStats; stat; stat = stat->next) stats.push_back(stat);
  if (stats.size() != texts.size()) return trvSetError(kErrNoSuchObject, "doubleCheckDuplicates");
  std::vector<std::size_t> order(stats.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorting positions brings equal texts together, and the stable sort keeps page order among
  // them. Texts A, B, A give the order 0, 2, 1: paragraph 2 takes representative 0 from its
  // neighbour, and a longer run passes the first one's on.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return texts[a] < texts[b]; });
  for (std::size_t i = 1; i < order.size(); ++i)
    if (texts[order[i]] == texts[order[i - 1]]) stats[order[i]]->representative = stats[order[i - 1]]->representative;
  return 0;
}

}  // namespace

int createParaStatList(TRVPage* page, int32_t* count) {
  // A list already built is reused. A page without paragraphs keeps a null list and is gone
  // through again at the next call.
  if (page->paraStats) {
    *count = page->paraStatCount;
    return 0;
  }
  const std::vector<DItem*> paragraphs = pageParagraphs(page);
  ParaStat** tail = &page->paraStats;
  int32_t index = 0;
  for (DItem* item : paragraphs) {
    ParaStat* stat = makeStat(page, item->para.first, index);
    if (!stat) {
      // The partial list is dropped and the pointer cleared, so a later call starts afresh instead
      // of taking it for a finished list.
      trvFreeList(page->paraStats);
      page->paraStats = nullptr;
      *count = -1;
      return index == 0 ? trvSetError(kErrOutOfMemory, "createParaStatList: page %d.", page->index)
                        : trvSetError(kErrOutOfMemory, "createParaStatList: stat %d, page %d.", index, page->index);
    }
    *tail = stat;
    tail = &stat->next;
    ++index;
  }
  page->paraStatCount = index;
  // Needs the complete linked list, because it goes through page->paraStats itself.
  if (int rc = index ? doubleCheckDuplicates(page) : 0) {
    trvFreeList(page->paraStats);
    page->paraStats = nullptr;
    page->paraStatCount = 0;
    *count = -1;
    return rc;
  }
  *count = index;
  return 0;
}

// Searches by the identity of the first line and does not build the list: null before
// createParaStatList has succeeded.
const ParaStat* paraStatOf(const TRVPage* page, const LayoutLine* first) {
  for (const ParaStat* stat = page->paraStats; stat; stat = stat->next)
    if (stat->firstLine == first) return stat;
  return nullptr;
}
