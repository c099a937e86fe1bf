// Counts and measures of galleys: lines, words, sizes, alignment.
#include <cmath>
#include <cstdlib>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/words/word_list.h"

namespace {

// Measures galleys by walking from each paragraph's first line along its line chain, so the
// results follow the current links and nothing is cached. Galleys without paragraphs give null
// lines and zero counts.
enum Alignment { kCentred = 1, kJustified = 2, kRaggedLeft = 4, kRaggedRight = 1024 };

}  // namespace

LayoutLine* galleyFirstLine(const DItem* galley) {
  return galley->galley.paraCount > 0 ? galley->galley.paras[0] : nullptr;
}

LayoutLine* galleyLastLine(const DItem* galley) {
  if (galley->galley.paraCount == 0) return nullptr;
  LayoutLine* line = galley->galley.paras[galley->galley.paraCount - 1];
  while (line && line->next) line = line->next;
  return line;
}

int galleyLineCount(DItem* galley) {
  int lines = 0;
  for (int p = 0; p < galley->galley.paraCount; ++p) lines += chainLineCount(galley->galley.paras[p]);
  return lines;
}

int galleyWordCount(DItem* galley) {
  int words = 0;
  for (int p = 0; p < galley->galley.paraCount; ++p) words += chainWordCount(galley->galley.paras[p]);
  return words;
}

int galleyChainWordCount(DItem* galley) {
  int words = 0, steps = 0;
  // The step limit ends a chain that runs in a circle: with 3 galleys on the page at most 4 are
  // counted, repeats included.
  for (DItem* at = galley; at && steps <= galley->owner->galleys->count; at = at->galley.chainNext, ++steps)
    words += galleyWordCount(at);
  return words;
}

float lineAvgFontSize(const LayoutLine* line) {
  float sum = 0;
  int chars = 0;
  for (int i = 0; i < line->wordCount; ++i) {
    const int length = wordTextLength(line->words[i]->text);
    sum += line->words[i]->size * static_cast<float>(length);
    chars += length;
  }
  // Weighted by text length: 10 characters at size 12 and 30 at size 8 give 360 / 40 = 9. A line
  // without characters falls back on its start size.
  return chars ? sum / static_cast<float>(chars) : line->startSize;
}

int galleyAlignment(DItem* galley) {
  int lines = 0, leftChanges = 0, rightChanges = 0;
  // The first line is compared with the galley's own box, each later one with the line before it,
  // across paragraphs too.
  FPRect previous = galley->rect;
  for (int p = 0; p < galley->galley.paraCount; ++p)
    for (const LayoutLine* line = galley->galley.paras[p]; line; line = line->next) {
      FPRect box;
      lineBox(line, &box);
      const float tolerance = 0.1f * (previous.right - previous.left);
      if (std::fabs(box.left - previous.left) > tolerance) ++leftChanges;
      if (std::fabs(box.right - previous.right) > tolerance) ++rightChanges;
      previous = box;
      ++lines;
    }
  // The edge that moves less is the straight one: in 8 lines with 0 left and 5 right changes, 5
  // exceeds 8 / 4 and the galley is ragged right.
  if (std::abs(leftChanges - rightChanges) > lines / 4) return leftChanges < rightChanges ? kRaggedRight : kRaggedLeft;
  // An indented first line moves the left edge twice, in and back, so 3 such paragraphs make 6
  // changes, not above 2 * 3, and still count as justified.
  return lines == 2 || leftChanges > 2 * galley->galley.paraCount ? kCentred : kJustified;
}
