// Blank lines for the vertical gaps between galleys and paragraphs.
#include <algorithm>
#include <cstring>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "core/base/int_clamp.h"
#include "export/emitter/emit_state_internal.h"
#include "export/output/style_output.h"
#include "export/style/trv_style.h"

namespace {

// Works out how many of the style's line breaks go before the next galley or paragraph.
// writeGalleyGap and writeParagraphGap first return 0 where the style's sections or the document's
// gap flags rule a gap out, then turn the distance between two line boxes into a number of lines.
// writeGap limits that number and writeLineEnds writes it. A non-zero result is the error code of
// a failed write.
constexpr int kMaxGapLines = 3;
constexpr float kSameFontGap = 0.86f;

bool sectionWritten(const TRVStyle* style, int section) {
  return style->sectionOutput || style->sections[section].always;
}

bool gapsOn(const TRVDoc* doc) { return (doc->flags & kDocGalleyGaps) && (doc->flags & kDocParaGaps); }

FPRect boxOf(const LayoutLine* line) { return lineReadingBox(line); }

const LayoutLine* lastParagraphLine(const DItem* galley) {
  return galley->galley.paraCount > 0 ? galley->galley.paras[galley->galley.paraCount - 1] : nullptr;
}

// `gap` lines (whole ones: a fraction counts as none), at most kMaxGapLines
// (a gap from damaged or huge coordinates too), with one more for a style
// that asks for it.
int writeGap(EmitState* state, double gap) {
  // A gap of 2.7 gives 2 lines, or 3 with gapMode 2; a gap of 0.9 gives 0 and returns before the
  // extra line is added.
  int lines = trvClampToInt(gap, 0, kMaxGapLines);
  if (lines < 1) return 0;
  if (state->style->gapMode > 1) ++lines;
  return writeLineEnds(state, lines);
}

}  // namespace

int writeLineEnds(EmitState* state, int count) {
  const char16_t* text = state->style->lineBreak;
  for (int i = 0; text && *text && i < count; ++i)
    if (int rc = writeStyleText(state->page->doc, state->style, text)) return rc;
  return 0;
}

int writeGalleyGap(EmitState* state, DItem* previous, DItem* next) {
  if (!sectionWritten(state->style, kSectionGalley) || !state->outputLine || !previous) return 0;
  if (!gapsOn(state->page->doc) || next->galley.ownerTable || next->galley.paraCount == 0) return 0;
  const LayoutLine* first = next->galley.paras[0];
  if (!(first->flags & kLineParaBreak)) return 0;
  if (compareGalleyPositions(previous, next) & kPositionBelow) {
    const LayoutLine* sizeLine = lastParagraphLine(previous);
    const float size = sizeLine ? sizeLine->startSize : 0;
    const FPRect upper = boxOf(state->outputLine);
    const FPRect lower = boxOf(first);
    return writeGap(state, lineGapInLines(first->flags, &upper, &lower, size));
  }
  // When next is not below previous, one line parts them, unless next continues previous in its
  // chain: a blank line there would split running text.
  return previous->galley.chainNext == next ? 0 : writeGap(state, 1);
}

int writeParagraphGap(EmitState* state, const LayoutLine* previous, const LayoutLine* next) {
  if (!previous || !sectionWritten(state->style, kSectionPara) || !(state->page->doc->flags & kDocParaGaps)) return 0;
  int count = 0;
  // Measured from the paragraph's first line, so that the spacing covers the paragraph and not
  // just its end.
  const LayoutLine* first = previous->owner ? previous->owner->para.first : previous;
  const float spacing = averageLineSpacing(first, &count);
  // No usable spacing means no gap, and the division below needs a non-zero value.
  if (spacing == 0) return 0;
  const FPRect upper = boxOf(previous);
  const FPRect lower = boxOf(next);
  const bool sameFont = previous->startSize == next->startSize && std::strcmp(previous->startFont, next->startFont) == 0;
  // With a spacing of 12, a distance of 11 gives 0.92 and one line; 10 gives 0.83 and none.
  if (sameFont) return writeGap(state, (upper.bottom - lower.top) / spacing > kSameFontGap ? 1 : 0);
  return writeGap(state, lineGapInLines(next->flags, &upper, &lower, next->startSize));
}

// Averages the drop from each line's bottom to the next: bottoms at 700, 688 and 676 give 24 / 2 =
// 12 with a count of 2. A single line has no drop, so its box height stands in.
float averageLineSpacing(const LayoutLine* first, int* count) {
  *count = 0;
  if (!first) return 0;
  if (!first->next) {
    *count = 1;
    const FPRect box = boxOf(first);
    return box.top - box.bottom;
  }
  float sum = 0;
  float bottom = boxOf(first).bottom;
  for (const LayoutLine* line = first->next; line; line = line->next) {
    const float next = boxOf(line).bottom;
    // A line higher than the one before, as at the top of a new column, ends the measure; its
    // negative drop would spoil the average.
    if (next > bottom) break;
    sum += bottom - next;
    ++*count;
    bottom = next;
  }
  return *count ? sum / static_cast<float>(*count) : 0;
}
