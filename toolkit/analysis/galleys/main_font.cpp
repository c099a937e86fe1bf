// The dominant font of a galley, a chain, a paragraph or the lines in a
// rectangle: the (name, size) that sets the most characters among those the
// font statistics know.
#include <cmath>
#include <cstring>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/word_list.h"
#include "core/geometry/rect_overlap.h"

namespace {

constexpr int kTallySize = 49;

// Counts characters per (name, size) in parallel arrays, of which only the first count_ entries
// are set. The names are borrowed pointers to the words' font names, so a tally must not outlive
// those words.
class FontTally {
 public:
  void addLine(const LayoutLine* line) {
    for (int i = 0; i < line->wordCount; ++i) {
      const WordRec* word = line->words[i];
      // A missing font name is counted as "", which keeps strcmp from being given null.
      add(word->fontName ? word->fontName : "", word->size, wordTextLength(word->text));
    }
  }

  void addChain(const LayoutLine* first) {
    for (const LayoutLine* line = first; line; line = line->next) addLine(line);
  }

  void addGalley(const DItem* galley) {
    for (int p = 0; p < galley->galley.paraCount; ++p) addChain(galley->galley.paras[p]);
  }

  // Each round takes the largest entry not yet tried, until one is known to the font statistics.
  // With 500 characters in an unknown font and 300 in a known one, the second wins. If none is
  // known, or nothing was counted, the name is empty and the size 0.
  void main(TRVDoc* doc, char* name, float* size) const {
    bool used[kTallySize] = {};
    name[0] = 0;
    *size = 0;
    for (int round = 0; round < count_; ++round) {
      int best = -1;
      for (int i = 0; i < count_; ++i)
        if (!used[i] && (best < 0 || chars_[i] > chars_[best])) best = i;
      used[best] = true;
      // Without a document there are no statistics to ask, so the largest entry is taken as it is.
      if (!doc || fontStatsFind(doc, sizes_[best], names_[best]) >= 0) {
        std::strncpy(name, names_[best], kLineFontNameSize - 1);
        // strncpy writes no terminator when the name fills the space, so it is set by hand.
        name[kLineFontNameSize - 1] = 0;
        *size = sizes_[best];
        return;
      }
    }
  }

 private:
  void add(const char* name, float size, int chars) {
    // Sizes must be equal exactly, so 10 and 10.01 are tallied apart.
    for (int i = count_ - 1; i >= 0; --i)
      if (sizes_[i] == size && std::strcmp(names_[i], name) == 0) {
        chars_[i] += chars;
        return;
      }
    // When the table is full new pairs are dropped while known ones go on counting, so a pair
    // first met after 49 others cannot win.
    if (count_ == kTallySize) return;
    names_[count_] = name;
    sizes_[count_] = size;
    chars_[count_++] = chars;
  }

  const char* names_[kTallySize];
  float sizes_[kTallySize];
  int chars_[kTallySize];
  int count_ = 0;
};

TRVDoc* docOf(const LayoutLine* line) { return line && line->page ? line->page->doc : nullptr; }

}  // namespace

void galleyGetMainFont(DItem* galley, char* name, float* size) {
  FontTally tally;
  tally.addGalley(galley);
  tally.main(galley->owner->doc, name, size);
}

void chainMainFont(DItem* galley, char* name, float* size) {
  FontTally tally;
  int steps = 0;
  // The step limit ends the walk if the chain leads back into itself; with 3 galleys on the page
  // at most 4 steps are tallied.
  for (const DItem* at = galley; at && steps <= galley->owner->galleys->count; at = at->galley.chainNext, ++steps)
    tally.addGalley(at);
  tally.main(galley->owner->doc, name, size);
}

void mainFontInRect(TRVPage* page, const FPRect* rect, char* name, float* size) {
  FontTally tally;
  for (const DItem* para = page->paraInfos; para; para = para->next)
    for (const LayoutLine* line = para->para.first; line; line = line->next) {
      FPRect box;
      lineBox(line, &box);
      // A line counts with all its words or not at all.
      if (fpRectWithin(&box, rect)) tally.addLine(line);
    }
  tally.main(page->doc, name, size);
}

void paraMainFont(TRVPage* page, LayoutLine* first, char* name, float* size) {
  FontTally tally;
  tally.addChain(first);
  tally.main(page->doc, name, size);
}

void lineGetMainFont(const LayoutLine* line, char* name, float* size) {
  FontTally tally;
  tally.addLine(line);
  tally.main(docOf(line), name, size);
}

int sameMainFont(DItem* a, DItem* b) {
  char fontA[kLineFontNameSize], fontB[kLineFontNameSize];
  float sizeA = 0, sizeB = 0;
  galleyGetMainFont(a, fontA, &sizeA);
  galleyGetMainFont(b, fontB, &sizeB);
  const float widthA = a->rect.right - a->rect.left, widthB = b->rect.right - b->rect.left;
  // A result of 0 from trvFontNameEqual is taken as a match. The width tolerance is a tenth of a's
  // width, so the order of the arguments can matter: 100 against 110.5 fails, 110.5 against 100
  // passes.
  return trvFontNameEqual(fontA, fontB) == 0 && sizeA == sizeB && std::fabs(widthA - widthB) < 0.1f * widthA ? 1 : 0;
}
