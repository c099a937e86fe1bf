// The rows of INFOTABLE: which entry each row makes current.
#include "export/macros/index_state.h"

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/stats/font_stats.h"
#include "core/base/buffer.h"
#include "export/macros/macro_scope.h"
#include "export/macros/para_geometry.h"
#include "export/style/trv_style.h"

namespace {

// Holds the current row of INFOTABLE and turns a row number into the state the macros read.
// infotableSetRow records the row and copies its entry into the style's run or the page's output
// fields, and infotableReset empties those fields once the table is done. The state is global to
// the program, so one table at a time can be current.
int32_t gRow = 0;
int gRowKind = 0;
// Starts true and is changed only through infotableSetRowValid; a reset leaves it alone.
bool gRowValid = true;
bool gRunning = false;
// Compared by address in infotableCurrentGalley, never read through.
const TRVPage* gRowPage = nullptr;

}  // namespace

// infotableReset doesn't touch this value, so after a table it still gives the last row.
int32_t infotableRowIndex() { return gRow; }
bool infotableRowValid() { return gRowValid; }
void infotableSetRowValid(bool valid) { gRowValid = valid; }
bool infotableRunning() { return gRunning; }
void infotableSetRunning(bool running) { gRunning = running; }

int32_t pageGalleyCount(TRVPage* page) { return page->galleys ? page->galleys->count : 0; }
// An index out of range gives null, and a page without a galley list counts 0, so the list is
// never reached through a null pointer.
DItem* pageGalley(TRVPage* page, int32_t index) {
  return index >= 0 && index < pageGalleyCount(page) ? page->galleys->items[index] : nullptr;
}

int32_t pagePictureCount(TRVPage* page) {
  int32_t count = 0;
  for (const DItem* item = page->pictures; item; item = item->next) ++count;
  return count;
}

// Walks the list from its head; a negative index or one past the end gives null.
DItem* pagePicture(TRVPage* page, int32_t index) {
  DItem* item = page->pictures;
  for (int32_t i = 0; item && i < index; ++i) item = item->next;
  return index >= 0 ? item : nullptr;
}

int32_t pagePictureIndex(TRVPage* page, const DItem* picture) {
  int32_t index = 0;
  for (const DItem* item = page->pictures; item; item = item->next, ++index)
    if (item == picture) return index;
  return -1;
}

// An entry that can't be found leaves the earlier output fields as they were, except for a colour,
// which becomes 0. The row and kind are recorded either way.
void infotableSetRow(TRVDoc* doc, int32_t row, int kind, TRVStyle* style) {
  gRow = row;
  gRowKind = kind;
  TRVPage* page = macroCurrentPage();
  gRowPage = page;
  switch (kind) {
    case kRowFont: style->run.fontIndex = row; break;
    case kRowColour:
      style->run.colour = row >= 0 && row < doc->colourCount ? static_cast<int32_t>(doc->colours[row]) : 0;
      break;
    case kRowGalley:
      if (DItem* galley = page ? pageGalley(page, row) : nullptr) page->outputRect = galley->rect;
      break;
    case kRowPicture:
      // The rectangle is set along with the picture, so macros that read the position see the same
      // object as IMAGEINDEX.
      if (DItem* picture = page ? pagePicture(page, row) : nullptr) {
        page->outputPicture = picture;
        page->outputRect = picture->rect;
      }
      break;
    case kRowPara: {
      // Searches by the stored index and doesn't rely on list order. The list must already exist,
      // which rowCount sees to for INFOTABLE.
      const ParaStat* stat = page ? page->paraStats : nullptr;
      while (stat && stat->index != row) stat = stat->next;
      if (stat) {
        page->outputRect = paraBox(stat->firstLine);
        page->outputPara = stat->firstLine;
      }
      break;
    }
    case kRowFontStyle: {
      const auto* fonts = doc->markupFonts ? reinterpret_cast<const MarkupFont*>(doc->markupFonts->data) : nullptr;
      if (fonts && row >= 0 && row < doc->markupFontCount) {
        // A font style carries its own colour and font, so FONTINDEX inside such a row gives the
        // font this style uses.
        style->run.colour = static_cast<int32_t>(fonts[row].colour);
        style->run.fontIndex = fonts[row].stat;
        style->run.fontStyleIndex = row;
      }
      break;
    }
    default: break;
  }
}

void infotableReset(TRVStyle* style, TRVDoc* doc) {
  style->run.fontIndex = -1;
  style->run.colour = 0;
  style->run.fontStyleIndex = -1;
  gRowKind = 0;
  gRowPage = nullptr;
  // Without a valid current page only the style and the row state are cleared.
  if (!doc || doc->currentPage < 0 || doc->currentPage >= doc->pageCount) return;
  if (TRVPage* page = doc->pages[doc->currentPage]) {
    page->outputRect = FPRect{};
    page->outputPicture = nullptr;
    page->outputPara = nullptr;
  }
}

DItem* infotableCurrentGalley(const TRVPage* page) {
  if (gRowKind != kRowGalley || gRowPage != page) return nullptr;
  // The cast only satisfies pageGalley's signature; the page isn't changed.
  return pageGalley(const_cast<TRVPage*>(page), gRow);
}
