// Paragraph breaks set or cleared by what lines start and end with.
#include <cmath>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/splits/line_splits.h"
#include "analysis/words/word_rec.h"
#include "core/base/work_counter.h"
#include "core/inputmap/input_map.h"
#include "core/ravlin/ravlin.h"
#include "core/text/char_class.h"

namespace {

constexpr float kIndentShare = 60;

// The visitor gets the first line of each non-empty chain. The item's next link is read after the
// visit, so a visitor may change line flags but must not free or unlink the item.
template <typename Visit>
void eachChain(TRVPage* page, Visit visit) {
  for (DItem* item = page->paraInfos; item; item = item->next)
    if (item->para.first) visit(item->para.first);
}

// Blanks and word separators are skipped; 0 means that the line has no other character.
int firstChar(const LayoutLine* line) {
  for (int i = 0; i < line->charCount; ++i)
    if (!isSpaceChar(line->text[i]) && line->text[i] != kWordSeparator) return line->text[i];
  return 0;
}

int secondChar(const LayoutLine* line) {
  bool first = false;
  for (int i = 0; i < line->charCount; ++i) {
    if (isSpaceChar(line->text[i]) || line->text[i] == kWordSeparator) continue;
    if (first) return line->text[i];
    first = true;
  }
  return 0;
}

// The first characters of the chain's lines run on by one code (1, 2, 3).
bool consecutiveStarts(const LayoutLine* first) {
  // A single line has nothing to count against, so it is no sequence.
  if (!first->next) return false;
  int previous = firstChar(first);
  for (const LayoutLine* line = first->next; line; line = line->next) {
    const int c = firstChar(line);
    // Only the first character counts: lines starting 7, 8, 9 pass, but a following 10 fails,
    // since its '1' is not one above '9'.
    if (c != previous + 1) return false;
    previous = c;
  }
  return true;
}

// A single quote counts only when doubled, so a word starting with an apostrophe does not open
// speech.
bool opensSpeech(const LayoutLine* line) {
  const int c = firstChar(line), d = secondChar(line);
  return c == '"' || c == 0x201C || c == 0x201D || (c == '\'' && d == '\'') || (c == 0x2018 && d == 0x2018);
}

bool preservesBreaks(const char* font) {
  const InputMap* map = trvGetInputMap();
  return map && font && trvInputMapGetPreserveLineBreaks(map, font);
}

float leftOf(const LayoutLine* line) {
  FPRect box;
  lineLevelBox(line, &box);
  return box.left;
}

float widthOf(const LayoutLine* line) {
  FPRect box;
  lineLevelBox(line, &box);
  return box.right - box.left;
}

}  // namespace

void heldLineBreaks(TRVPage* page) {
  // The font at the end of a line decides, but the bit goes on the line after it: a break bit
  // describes the break before its line.
  eachChain(page, [](LayoutLine* first) {
    for (LayoutLine* line = first; line->next; line = line->next)
      if (preservesBreaks(line->currentFont)) line->next->flags |= kLineHeldBreak;
  });
}

// An indent is small when the paragraph starts within a sixtieth of the previous paragraph's
// widest line from that paragraph's last line: with a width of 300, less than 5. The comparison
// runs on from one galley of a chain to the next; the first paragraph of a chain has no
// predecessor and keeps its bits.
void dropSmallIndents(TRVPage* page) {
  const GalleyInfo* info = page->galleys;
  for (int h = 0; h < info->sortedCount; ++h) {
    float widest = 0;
    const LayoutLine* previous = nullptr;
    int steps = 0;
    // The step count ends the walk even if the chain links form a loop.
    for (DItem* g = info->sorted[h]; g && steps <= info->count; g = g->galley.chainNext, ++steps)
      for (int p = 0; p < g->galley.paraCount; ++p) {
        LayoutLine* first = g->galley.paras[p];
        if (previous && widest > 0 && (first->flags & kLineIndent) &&
            std::fabs(leftOf(first) - leftOf(previous)) < widest / kIndentShare)
          first->flags &= ~(kLineParaBreak | kLineIndent);
        // Reset only after the test above, which needs the width of the paragraph before.
        widest = 0;
        for (const LayoutLine* line = first; line; line = line->next) {
          trvWorkAdd(1);
          widest = std::fmax(widest, widthOf(line));
          previous = line;
        }
      }
  }
}

void listLineBreaks(TRVPage* page) {
  eachChain(page, [](LayoutLine* first) {
    // Judged once for the whole chain: one line out of sequence leaves the marker test to decide
    // line by line.
    const bool counted = consecutiveStarts(first);
    for (LayoutLine* line = first->next; line; line = line->next)
      if (counted || (line->wordCount > 0 && textMarkerKind(line->words[0]->text, line->words[0])))
        line->flags |= kLineParaBreak;
  });
}

void speechMarkBreaks(TRVPage* page) {
  eachChain(page, [](LayoutLine* first) {
    for (LayoutLine* line = first; line->next; line = line->next) {
      LayoutLine* next = line->next;
      const int c = firstChar(next);
      // A dash (en or em) opens speech too, but a break needs the line before to end a sentence,
      // so that a quotation or dash within a sentence stays in its paragraph.
      if ((opensSpeech(next) || c == 0x2013 || c == 0x2014) && lineEndsSentence(line->text)) next->flags |= kLineParaBreak;
    }
  });
}
