#include "export/find/page_stories.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "analysis/words/word_rec.h"
#include "core/base/error_status.h"
#include "doc/content/text_node.h"
#include "doc/page/page_record.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/text/page_explode.h"

namespace {

struct FreeBlock {
  void operator()(void* block) const { std::free(block); }
};

// One glyph of a source text node; a null node stands for a word gap.
struct GlyphRef {
  const VisObj* node;
  int32_t entry;
};

using GlyphRefs = std::vector<GlyphRef>;

const VisObj* nextTextNode(const VisObj* node) {
  for (node = node->next; node && node->kind != kVisText; node = node->next) {
  }
  return node;
}

int32_t glyphCount(const VisObj* node) {
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  return glyphs ? glyphs->count : 0;
}

void addRange(GlyphRefs* refs, const VisObj* node, int32_t from, int32_t to) {
  for (int32_t i = from; i < to; ++i) refs->push_back({node, i});
}

// The word's glyphs; `*lastNode` and `*end` say where it stops.
void addWord(GlyphRefs* refs, const WordRec& word, const VisObj** lastNode, int32_t* end) {
  const VisObj* node = word.node;
  for (int f = 0; f < word.fragments && node; ++f) {
    addRange(refs, node, f == 0 ? word.firstGlyph : 0, glyphCount(node));
    node = nextTextNode(node);
  }
  if (!node) return;
  addRange(refs, node, word.fragments == 0 ? word.firstGlyph : 0, word.endGlyph);
  *lastNode = node;
  *end = word.endGlyph;
}

// Between two words: the source's own glyphs there (its spaces), else a gap.
void addGap(GlyphRefs* refs, const VisObj* lastNode, int32_t end, const WordRec& next) {
  const std::size_t before = refs->size();
  if (lastNode == next.node) {
    addRange(refs, lastNode, end, next.firstGlyph);
  } else {
    addRange(refs, lastNode, end, glyphCount(lastNode));
    addRange(refs, next.node, 0, next.firstGlyph);
  }
  if (refs->size() == before) refs->push_back({nullptr, 0});
}

GlyphRefs lineGlyphs(const LayoutLine* line) {
  GlyphRefs refs;
  const VisObj* lastNode = nullptr;
  int32_t end = 0;
  for (int32_t w = 0; w < line->wordCount; ++w) {
    const WordRec& word = *line->words[w];
    if (!word.node) continue;
    if (lastNode) addGap(&refs, lastNode, end, word);
    addWord(&refs, word, &lastNode, &end);
  }
  return refs;
}

struct GalleyPlan {
  FPRect rect;  // upright
  std::vector<GlyphRefs> lines;
  std::vector<bool> endsPara;  // per line: the last line of its paragraph
};

std::vector<GalleyPlan> planGalleys(DItem** galleys, int count) {
  std::vector<GalleyPlan> plans;
  for (int g = 0; g < count; ++g) {
    GalleyPlan plan{galleys[g]->rect, {}, {}};
    for (int p = 0; p < galleys[g]->galley.paraCount; ++p) {
      for (const LayoutLine* line = galleys[g]->galley.paras[p]; line; line = line->next) {
        if (line->flags & kLineAbsorbed) continue;
        plan.lines.push_back(lineGlyphs(line));
        plan.endsPara.push_back(false);
      }
      if (!plan.endsPara.empty()) plan.endsPara.back() = true;
    }
    plans.push_back(std::move(plan));
  }
  return plans;
}

// The pieces standing for the glyphs, gaps kept once between pieces.
std::vector<VisObj*> pieces(const TLPageExplosion* explosion, const GlyphRefs& refs) {
  std::vector<VisObj*> out;
  for (const GlyphRef& ref : refs) {
    VisObj* piece = ref.node ? fpTLExplodedGlyph(explosion, ref.node, ref.entry) : nullptr;
    if (!ref.node && !out.empty() && out.back()) out.push_back(nullptr);
    if (piece) out.push_back(piece);
  }
  if (!out.empty() && !out.back()) out.pop_back();
  return out;
}

// An empty line ending a paragraph hands the end to the line before it.
void notePara(std::vector<TLine*>* paraLasts, TLine* last) {
  if (last && (paraLasts->empty() || paraLasts->back() != last)) paraLasts->push_back(last);
}

int buildGalleys(FPPage* page, TRVPage* layoutPage, const std::vector<GalleyPlan>& plans,
                 const TLPageExplosion* explosion, std::vector<PageStory>* built) {
  for (const GalleyPlan& plan : plans) {
    TLine* first = nullptr;
    TLine* last = nullptr;
    std::vector<TLine*> paraLasts;
    for (std::size_t i = 0; i < plan.lines.size(); ++i) {
      std::vector<VisObj*> nodes = pieces(explosion, plan.lines[i]);
      if (!nodes.empty()) {
        TLine* line = fpTLLineFromNodes(page, nodes.data(), static_cast<int32_t>(nodes.size()), layoutPage);
        if (!line) return trvGetError();
        if (last) fpTLLinkLines(last, line);
        if (!first) first = line;
        last = line;
      }
      if (plan.endsPara[i]) notePara(&paraLasts, last);
    }
    if (!first) continue;
    FPRect rect = plan.rect;
    if (int rc = fpGalleyCreate(first, &rect)) return rc;
    if (built) built->push_back({first, std::move(paraLasts)});
  }
  return 0;
}

}  // namespace

int trvPageBuildStories(TRVPage* layoutPage, std::vector<PageStory>* built) {
  if (!layoutPage || !layoutPage->pdfPage) return trvSetError(kErrInvalidArgument, "No page");
  FPPage* page = layoutPage->pdfPage;
  if (page->galleys) return 0;
  if (int rc = trvPageAnalyse(layoutPage)) return rc;
  int count = 0;
  std::unique_ptr<DItem*, FreeBlock> galleys(trvPageGetGalleys(layoutPage, nullptr, &count));
  if (!galleys && trvGetError()) return trvGetError();
  const std::vector<GalleyPlan> plans = planGalleys(galleys.get(), count);
  std::unique_ptr<TLPageExplosion, void (*)(TLPageExplosion*)> explosion(fpTLExplodePage(page), fpTLExplosionFree);
  if (!explosion) return trvGetError();
  return buildGalleys(page, layoutPage, plans, explosion.get(), built);
}

std::vector<TextGalley*> trvPageGalleysInOrder(const TRVPage* layoutPage) {
  std::vector<TextGalley*> galleys;
  if (!layoutPage || !layoutPage->pdfPage) return galleys;
  for (TextGalley* galley = layoutPage->pdfPage->galleys; galley; galley = galley->next) galleys.push_back(galley);
  return {galleys.rbegin(), galleys.rend()};
}
