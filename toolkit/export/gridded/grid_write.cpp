// Writing the grid: each band a text line, its elements at their columns
// padded with spaces, blank lines where the page leaves vertical gaps.
#include <algorithm>
#include <string>

#include "analysis/layout/layout_page.h"
#include "core/base/int_clamp.h"
#include "export/links/link_rects.h"
#include "export/outmap/output_map.h"
#include "export/gridded/gridded_internal.h"
#include "export/output/style_output.h"
#include "export/style/trv_style.h"
#include "export/textout/word_output.h"

namespace {

// The most spaces or line ends one gap takes: a page of a damaged size
// (or a huge one) must not turn into gigabytes of blank text.
constexpr int32_t kMaxGridGap = 2048;

// Spaces and line ends go out as they are: the grid's own layout, never
// mapped away like the page's control characters.
int writeRepeated(TRVStyle* style, const char16_t* text, float count) {
  const int32_t times = trvClampToInt(count, 0, kMaxGridGap);
  std::u16string repeated;
  for (int32_t i = 0; i < times; ++i) repeated += text;
  return writeToSinks(style->outputMap, repeated.c_str(), 0);
}

int writeLineEnds(TRVStyle* style, float count) { return writeRepeated(style, u"\r\n", count); }

// One band: the elements in column order, each at its column where the
// one before left room, else one space after it, so that two columns never
// run into one word.
int writeBand(const GridBand& band, TRVPage* page, TRVStyle* style) {
  int column = 0;
  bool first = true;
  for (std::size_t at = 0; at < band.cells.size(); ++at) {
    const GridElement* element = band.cells[at];
    if (!element) continue;
    const float gap = static_cast<float>(static_cast<int>(at) - column);
    if (int rc = writeRepeated(style, u" ", first ? gap : std::max(gap, 1.0f))) return rc;
    // The anchors of links into the line go before it: a link into the
    // page always finds its target.
    if (int rc = writeAnchorsBefore(page, style, &element->rect)) return rc;
    if (int rc = element->line ? outputLineRuns(page, style, element->line) : writeToSinks(style->outputMap, element->item.c_str(), 0))
      return rc;
    column = static_cast<int>(at) + element->visible;
    first = false;
  }
  return writeLineEnds(style, 1);
}

}  // namespace

int writeGrid(Grid* grid, TRVPage* page, TRVStyle* style) {
  if (int rc = trvOutputMapSet(style->outputMap, kHiddenSpace, u"")) return rc;
  const float half = grid->lineHeight / 2;
  for (GridBand& band : grid->bands) {
    const float centre = (band.upper + band.lower) / 2;
    band.upper = centre + half;
    band.lower = centre - half;
  }
  const float linesPerUnit = 1 / grid->lineHeight;
  if (grid->bands.empty()) return 0;
  if (int rc = writeAnchorsBefore(page, style, nullptr)) return rc;
  if (int rc = writeLineEnds(style, (grid->area.top - grid->bands.front().upper) * linesPerUnit)) return rc;
  for (std::size_t at = 0; at < grid->bands.size(); ++at) {
    if (int rc = writeBand(grid->bands[at], page, style)) return rc;
    if (at + 1 < grid->bands.size())
      if (int rc = writeLineEnds(style, (grid->bands[at].lower - grid->bands[at + 1].upper) * linesPerUnit))
        return rc;
    if (int rc = gridAdvance(grid, grid->bands.size())) return rc;
  }
  if (int rc = writeLineEnds(style, (grid->bands.back().lower - grid->area.bottom) * linesPerUnit)) return rc;
  return writeRemainingPageTargets(page, style);
}
