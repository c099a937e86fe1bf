// The baseline of a word: where its first glyph starts.
#include "analysis/joining/word_join.h"
#include "analysis/layout/layout_page.h"
#include "analysis/words/word_rec.h"
#include "core/geometry/quad_space.h"
#include "doc/content/vis_obj.h"

// The word's box is used as it stands, but the glyph origin is in page space and must be turned
// upright before its y can serve as the baseline.
WordBaseline wordBaselineInfo(const WordRec* word, const TRVPage* page) {
  const FPCharEntry& glyph = fpVisText(word->node)->glyphs->entries[word->firstGlyph];
  FPPoint origin = {glyph.x0, glyph.y0};
  quadSpacePointToUpright(page->quadSpace, &origin);
  return {word->box.top, word->box.left, origin.y, word->box.right};
}
