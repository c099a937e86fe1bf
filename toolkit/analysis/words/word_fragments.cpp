// The fragments of a word: the text nodes its glyphs come from.
#include <cmath>

#include "analysis/layout/layout_doc.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/word_list.h"
#include "doc/content/text_node.h"

int wordNodeUsable(const VisObj* node) { return node->kind == kVisText && !(node->excluded & kVisExcluded); }

VisObj* wordNextFragment(VisObj* node) {
  for (VisObj* at = node->next; at; at = at->next) {
    // wordListCollect closes the open word at a widget's start or end, so no fragment of it lies
    // beyond one.
    if (at->kind == kVisWidgetStart || at->kind == kVisWidgetEnd) return nullptr;
    if (wordNodeUsable(at)) return at;
  }
  return nullptr;
}

void wordLastFont(TRVDoc* doc, const WordRec* word, const char** name, float* size) {
  *name = word->fontName;
  *size = word->size;
  VisObj* node = word->node;
  // The fragments field counts the nodes after the first, so a value of 2 visits three nodes.
  // Later known fonts overwrite earlier ones, and the word's own values stand when none is known.
  for (int f = 0; node && f <= word->fragments; ++f, node = wordNextFragment(node)) {
    const char* known = fontNameFor(doc, fpVisText(node)->font);
    if (!known) continue;
    *name = known;
    *size = std::fabs(fpVisText(node)->textHeight);
  }
}
