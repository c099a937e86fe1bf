// Table boxes: the words a box holds, their row bands, and the lines that
// part its columns and rows, into the grid of the box.
#include <algorithm>
#include <cmath>
#include <new>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/tables/table_detect.h"
#include "analysis/tables/table_info_internal.h"
#include "analysis/words/word_list.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "core/inputmap/input_map.h"
#include "core/ravlin/ravlin.h"
#include "doc/annotitems/annot_item.h"

namespace {

constexpr float kInsideShare = 0.6f;

float centreY(const FPRect& r) { return (r.top + r.bottom) / 2; }

// Compares the word's overlap with its own area, so the size of the box plays no part: a word 10
// wide with 7 units inside is taken, one with 5 inside is not. A word of no area is refused before
// the overlap is computed.
bool mostlyInBox(const FPRect& word, const FPRect& box) {
  FPRect common;
  const float area = fpRectArea(&word);
  if (area <= 0 || !fpRectIntersect(&common, &word, &box)) return false;
  return fpRectArea(&common) > kInsideShare * area;
}

void collectWords(TableInfo* info) {
  const InputMap* map = trvGetInputMap();
  double width = 0;
  long characters = 0;
  for (int32_t i = 0; i < info->page->wordCount; ++i) {
    const WordRec& word = info->page->words[i];
    if (!mostlyInBox(word.box, info->box)) continue;
    // Words in a font the input map ignores are left out here, so they shape neither the bands nor
    // the character width.
    if (map && word.fontName && trvInputMapGetIgnore(map, word.fontName) > 0) continue;
    if (info->words.empty()) info->wordUnion = word.box;
    else fpRectUnion(&info->wordUnion, &info->wordUnion, &word.box);
    const float height = word.box.top - word.box.bottom;
    // The word is appended last in the loop because the empty list marks the first word, both here
    // and for the union above.
    info->minHeight = info->words.empty() ? height : std::min(info->minHeight, height);
    width += word.box.right - word.box.left;
    characters += wordTextLength(word.text);
    info->words.push_back(TabWord{&word, word.box, 0, false});
  }
  // The fraction is dropped: 57 units over 10 characters give 5. With no characters the 0 makes
  // processTableGaps return before it divides by it.
  info->charWidth = characters ? static_cast<int>(width / static_cast<double>(characters)) : 0;
}

// A word joins the first band that holds its centre and stretches it to half the least word height
// on either side. With a least height of 10, a word centred at 100 makes the band 105 to 95, and
// one centred at 104 then widens it to 109 to 95. Once kMaxRowBands bands exist, a word outside
// them all adds none.
void findBands(TableInfo* info) {
  const float h = info->minHeight / 2;
  for (const TabWord& word : info->words) {
    const float c = centreY(word.box);
    auto band = std::find_if(info->bands.begin(), info->bands.end(),
                             [c](const RowBand& b) { return b.upper >= c && b.lower <= c; });
    if (band != info->bands.end()) {
      band->upper = std::max(band->upper, c + h);
      band->lower = std::min(band->lower, c - h);
    } else if (static_cast<int>(info->bands.size()) < kMaxRowBands) {
      info->bands.push_back(RowBand{c + h, c - h});
    }
  }
  // Band numbers are positions in this order, so it must be settled before orderWords hands them
  // out.
  std::stable_sort(info->bands.begin(), info->bands.end(),
                   [](const RowBand& a, const RowBand& b) { return a.upper > b.upper; });
}

void orderWords(TableInfo* info) {
  for (TabWord& word : info->words) {
    const float c = centreY(word.box);
    // The band is looked up afresh because bands have grown and moved since the word was first
    // matched. Where two overlap, the upper one wins; a centre in no band falls back to band 0.
    const auto band = std::find_if(info->bands.begin(), info->bands.end(),
                                   [c](const RowBand& b) { return b.upper >= c && b.lower <= c; });
    word.band = band == info->bands.end() ? 0 : static_cast<int>(band - info->bands.begin());
  }
  // cellExtent searches the words by band and countDensity follows each row from left to right, so
  // both depend on this order.
  std::stable_sort(info->words.begin(), info->words.end(), [](const TabWord& a, const TabWord& b) {
    return a.band != b.band ? a.band < b.band : a.box.left < b.box.left;
  });
  for (std::size_t i = 0; i < info->words.size(); ++i)
    info->words[i].endOfRow = i + 1 == info->words.size() || info->words[i + 1].band != info->words[i].band;
}

// Rules found: text gaps inside ruled cells, or rows from the rules.
int ruledGrid(TableInfo* info, float share) {
  info->ruled = true;
  int rc = 0;
  if (!info->columnLines.empty()) {
    // A first grid without zones turns the ruled cells into rectangles in info->recorded, which
    // the loop below reads for gaps one by one.
    if (int code = buildTableGrid(info, 0, share / 8)) return code;
    // Without row lines rowSpan gives a zone cell a single band, so none need adding. Once some
    // are drawn, bands with no line between them would join into one cell, hence lines between the
    // text rows too.
    const bool rowLines = !info->rowLines.empty();
    const float each = info->recorded.empty() ? 0 : share / 8 / static_cast<float>(info->recorded.size());
    const std::vector<FPRect> cells = info->recorded;
    for (const FPRect& cell : cells) {
      processTableGaps(&rc, info, &cell, rowLines, each);
      if (rc) return rc;
    }
    // The gaps were appended behind the drawn rules; columnSpan needs the lines from left to right
    // again.
    sortTableLines(info);
    return 0;
  }
  // Drawn row rules are trusted when there is at least one for three bands: 10 bands need 4. Bands
  // between two rules then stay together in one cell.
  if (3 * info->rowLines.size() >= info->bands.size()) {
    processTableGaps(&rc, info, nullptr, 0, share / 8);
    return rc;
  }
  processTableGaps(&rc, info, nullptr, 1, share / 8);
  sortTableLines(info);
  return rc;
}

}  // namespace

namespace {

// Runs the steps in the order their data needs: words give bands, bands number and sort the words,
// and the lines from rules or gaps then cut the bands into the final grid. Only that last call
// makes zones and keeps the grid with the page.
int detect(const FPRect* box, TRVPage* page, int32_t itemFlags, float share) {
  TableInfo info;
  info.box = *box;
  fpRectNormalise(&info.box);
  info.page = page;
  info.minHeight = 0;
  info.charWidth = 0;
  info.ruled = false;
  ProgBar* progress = trvGetProgress();
  const float sixteenth = share / 16;
  collectWords(&info);
  trvProgressAdvance(progress, sixteenth);
  // A box without words has no bands to build from, so it leaves no grid and counts as success.
  if (info.words.empty()) return 0;
  findBands(&info);
  trvProgressAdvance(progress, sixteenth);
  orderWords(&info);
  trvProgressAdvance(progress, 2 * sixteenth);
  const bool rules = !(itemFlags & kTableBoxNoRules) && ruledTableLines(&info, share / 8);
  int rc = 0;
  if (rules) rc = ruledGrid(&info, share);
  else processTableGaps(&rc, &info, nullptr, 0, share / 8);
  if (rc) return rc;
  return buildTableGrid(&info, 1, share / 4);
}

}  // namespace

// The vectors filled during detection throw when memory runs out; the exception is turned into an
// error code here, as the callers work with codes.
int tableFromBox(const FPRect* box, TRVPage* page, int32_t itemFlags, float share) {
  try {
    return detect(box, page, itemFlags, share);
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "Could not allocate memory for Table structure");
  }
}

int userTableBoxes(TRVPage* page, float share) {
  TRVDoc* doc = page->doc;
  const int count = trvDocCountTableBoxes(doc, page->index);
  if (count <= 0) {
    // A negative count is handled like none: its error is cleared and the share of progress is
    // still used up.
    trvClearError();
    return trvProgressAdvance(trvGetProgress(), share) ? kErrUserCancel : 0;
  }
  const float each = share / static_cast<float>(count);
  TRVRect rect;
  int32_t flags = 0;
  for (AnnotItem* item = trvAnnotFind(trvDocAnnotItems(doc), kAnnotTableBox, page->index, doc->pageCount, &rect, &flags);
       item;
       item = trvAnnotFind(trvAnnotNext(item), kAnnotTableBox, page->index, doc->pageCount, &rect, &flags)) {
    FPRect box;
    fpRectFromTRVRect(&box, &rect);
    // The first error ends the pass, but grids already finished for earlier boxes stay in the
    // page's list.
    if (int rc = tableFromBox(&box, page, flags, each)) return rc;
  }
  return 0;
}
