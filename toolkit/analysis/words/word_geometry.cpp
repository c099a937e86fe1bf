// Where a word stands: the corners of its glyphs, which lie on their
// baselines, raised to the top and lowered to the bottom of their nodes.
#include <cmath>

#include "analysis/layout/layout_page.h"
#include "analysis/words/word_list.h"
#include "core/geometry/quad.h"
#include "core/geometry/quad_space.h"
#include "analysis/words/reading_angle.h"
#include "doc/content/text_node.h"

namespace {

constexpr double kDegrees = 57.29577951308232;

// The start of the node's first placed glyph: the origin its corners were
// made from.
const FPCharEntry* firstPlaced(const VisText* text) {
  for (int32_t i = 0; i < text->glyphs->count; ++i)
    if (!fpTextBBoxIsUnset(&text->glyphs->entries[i])) return &text->glyphs->entries[i];
  return nullptr;
}

// The upright quad of glyphs `first` to before `end` of `node`.
bool pieceQuad(const TRVPage* page, VisObj* node, int32_t first, int32_t end, FPQuad* out) {
  const VisText* text = fpVisText(node);
  const FPCharEntry* origin = text->glyphs ? firstPlaced(text) : nullptr;
  if (!origin || first >= end || end > text->glyphs->count) return false;
  const FPQuad& q = node->quad;
  const FPPoint down = {q.p[0].x - origin->x0, q.p[0].y - origin->y0};
  const FPPoint up = {q.p[1].x - origin->x0, q.p[1].y - origin->y0};
  const FPCharEntry& s = text->glyphs->entries[first];
  const FPCharEntry& e = text->glyphs->entries[end - 1];
  *out = {{{s.x0 + down.x, s.y0 + down.y}, {s.x0 + up.x, s.y0 + up.y}, {e.x1 + up.x, e.y1 + up.y},
           {e.x1 + down.x, e.y1 + down.y}}};
  quadSpaceQuadToUpright(page->quadSpace, out);
  return true;
}

}  // namespace

void wordUprightQuad(const TRVPage* page, const WordRec* word, FPQuad* quad) {
  VisObj* node = word->node;
  bool any = false;
  for (int f = 0; node && f <= word->fragments; ++f, node = wordNextFragment(node)) {
    const int32_t count = fpVisText(node)->glyphs ? fpVisText(node)->glyphs->count : 0;
    const int32_t first = f == 0 ? word->firstGlyph : 0;
    const int32_t end = f == word->fragments ? word->endGlyph : count;
    FPQuad piece;
    if (!pieceQuad(page, node, first, end, &piece)) continue;
    if (any) fpQuadMerge(quad, quad, &piece);
    else *quad = piece;
    any = true;
  }
  if (!any) *quad = {};
  fpQuadNormalise(quad);
}

float wordReadingAngle(const TRVPage* page, const WordRec* word) {
  if (!word->node) return 0;
  FPPoint bottom = word->node->quad.p[0], top = word->node->quad.p[1];
  quadSpacePointToUpright(page->quadSpace, &bottom);
  quadSpacePointToUpright(page->quadSpace, &top);
  if (bottom.x == top.x && bottom.y == top.y) return 0;
  return static_cast<float>(levelAngle(std::atan2(double{top.y} - bottom.y, double{top.x} - bottom.x) * kDegrees - 90));
}

int wordIsUpright(const WordRec* word) { return std::fabs(word->quad.p[0].y - word->quad.p[3].y) <= 0.0001f; }
