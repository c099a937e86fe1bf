#include <cmath>
#include <cstdint>

#include "analysis/lines/layout_line.h"
#include "analysis/words/word_rec.h"
#include "doc/content/text_node.h"
#include "doc/page/page_record.h"
#include "edit/text/page_explode.h"
#include "fonts/encoding/font_unicode.h"
#include "export/begin/begin_internal.h"

namespace {

// One glyph of a source text node; a null node stands for a word gap.
struct GlyphRef {
  const VisObj* node;
  int32_t entry;
};

using GlyphRefs = std::vector<GlyphRef>;

const VisObj* nextTextNode(const LayoutPieces* pieces, const VisObj* node) {
  auto it = pieces->nextText.find(node);
  return it == pieces->nextText.end() ? nullptr : it->second;
}

int32_t glyphCount(const VisObj* node) {
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  return glyphs ? glyphs->count : 0;
}

void addRange(GlyphRefs* refs, const VisObj* node, int32_t from, int32_t to) {
  for (int32_t i = from; i < to; ++i) refs->push_back({node, i});
}

// The word's glyphs; `*lastNode` and `*end` say where it stops.
void addWord(GlyphRefs* refs, const LayoutPieces* pieces, const WordRec& word, const VisObj** lastNode,
             int32_t* end) {
  const VisObj* node = word.node;
  for (int f = 0; f < word.fragments && node; ++f) {
    addRange(refs, node, f == 0 ? word.firstGlyph : 0, glyphCount(node));
    node = nextTextNode(pieces, node);
  }
  if (!node) return;
  addRange(refs, node, word.fragments == 0 ? word.firstGlyph : 0, word.endGlyph);
  *lastNode = node;
  *end = word.endGlyph;
}

const FPCharEntry* glyphAt(const VisObj* node, int32_t entry) {
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  return glyphs && entry >= 0 && entry < glyphs->count ? &glyphs->entries[entry] : nullptr;
}

// Whether two glyphs stand apart as words do: the pen moves on a sixth of
// an em or more from where the first ends. Kerned, letter-spaced and
// fullwidth pieces of one word (a logo, small capitals, wide letters)
// stand closer and get no blank between them.
bool standApart(const VisObj* node, int32_t entry, const WordRec& next) {
  const FPCharEntry* a = glyphAt(node, entry);
  const FPCharEntry* b = glyphAt(next.node, next.firstGlyph);
  if (!a || !b || next.size <= 0) return true;
  const FPMatrix& m = fpVisText(node)->textMatrix;
  float dx = a->x1 - a->x0, dy = a->y1 - a->y0;
  if (std::hypot(dx, dy) < 1e-4f) dx = m.a, dy = m.b;
  const float length = std::hypot(dx, dy);
  if (length < 1e-6f) return true;
  const float along = ((b->x0 - a->x1) * dx + (b->y0 - a->y1) * dy) / length;
  return along >= next.size / 6;
}

// Between two words: the source's own glyphs there (its spaces), else a gap
// where they stand apart.
void addGap(GlyphRefs* refs, const VisObj* lastNode, int32_t end, const WordRec& next) {
  const std::size_t before = refs->size();
  if (lastNode == next.node) {
    addRange(refs, lastNode, end, next.firstGlyph);
  } else {
    addRange(refs, lastNode, end, glyphCount(lastNode));
    addRange(refs, next.node, 0, next.firstGlyph);
  }
  if (refs->size() == before && standApart(lastNode, end - 1, next)) refs->push_back({nullptr, 0});
}

// The pieces standing for the glyphs, gaps kept once between pieces.
std::vector<VisObj*> piecesOf(const TLPageExplosion* explosion, const GlyphRefs& refs) {
  std::vector<VisObj*> out;
  for (const GlyphRef& ref : refs) {
    VisObj* piece = ref.node ? fpTLExplodedGlyph(explosion, ref.node, ref.entry) : nullptr;
    if (!ref.node && !out.empty() && out.back()) out.push_back(nullptr);
    if (piece) out.push_back(piece);
  }
  if (!out.empty() && !out.back()) out.pop_back();
  return out;
}

// The blanks of the source after the line's last word: they go with the
// line, so that nothing of it stays behind when it is laid out again.
void addTrailingBlanks(GlyphRefs* refs, const VisObj* node, int32_t from) {
  const VisText* text = fpVisText(node);
  for (int32_t i = from; i < glyphCount(node) && fpFontCodeIsSpace(text->font, static_cast<int>(text->glyphs->entries[i].code));
       ++i)
    refs->push_back({node, i});
}

}  // namespace

LayoutPieces::~LayoutPieces() { fpTLExplosionFree(explosion); }

std::unique_ptr<LayoutPieces> layoutPiecesOfPage(FPPage* page) {
  auto pieces = std::make_unique<LayoutPieces>();
  const VisObj* before = nullptr;
  for (const VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind != kVisText) continue;
    if (before) pieces->nextText[before] = node;
    before = node;
  }
  pieces->explosion = fpTLExplodePage(page);
  return pieces->explosion ? std::move(pieces) : nullptr;
}

std::vector<VisObj*> linePieces(const LayoutLine* line, const LayoutPieces* pieces) {
  GlyphRefs refs;
  const VisObj* lastNode = nullptr;
  int32_t end = 0;
  for (int32_t w = 0; w < line->wordCount; ++w) {
    const WordRec& word = *line->words[w];
    if (!word.node) continue;
    if (lastNode) addGap(&refs, lastNode, end, word);
    addWord(&refs, pieces, word, &lastNode, &end);
  }
  if (lastNode) addTrailingBlanks(&refs, lastNode, end);
  return piecesOf(pieces->explosion, refs);
}

std::vector<VisObj*> wordPieces(const WordRec& word, const LayoutPieces* pieces) {
  GlyphRefs refs;
  const VisObj* lastNode = nullptr;
  int32_t end = 0;
  if (word.node) addWord(&refs, pieces, word, &lastNode, &end);
  return piecesOf(pieces->explosion, refs);
}
