// fvprobe lines: a page's text held as the editing engine holds it: the
// words of each analysed line as a text-layout line of single-glyph
// character nodes, the lines of each analysed galley in one galley; with
// --explode-save the page so exploded and placed again is saved.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "analysis/words/word_rec.h"
#include "core/base/error_status.h"
#include "core/text/istr_convert.h"
#include "doc/write/save.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/text/page_explode.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "fvprobe/layout_galleys.h"
#include "fvprobe/layout_toolkit.h"

namespace {

struct LinesArgs {
  DocArgs doc;
  int32_t page = 0;
  const char* saveAs = nullptr;
};

bool parseLinesArgs(int argc, char** argv, LinesArgs* args) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--page") == 0) {
      if (++i == argc || !readProbeNumber(argv[i], &args->page) || args->page < 1) return false;
    } else if (std::strcmp(argv[i], "--explode-save") == 0) {
      if (++i == argc) return false;
      args->saveAs = argv[i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  return args->page > 0 && parseDocArgs(static_cast<int>(rest.size()), rest.data(), &args->doc) &&
         args->doc.rest.empty();
}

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
      for (const LayoutLine* line = galleys[g]->galley.paras[p]; line; line = line->next)
        if (!(line->flags & kLineAbsorbed)) plan.lines.push_back(lineGlyphs(line)), plan.endsPara.push_back(false);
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

std::string lineText(TLine* line) {
  std::unique_ptr<char16_t, FreeDeleter> text(fpTLLineGetText(line));
  if (!text) return "";
  for (char16_t* c = text.get(); *c; ++c)
    if (*c == kTLSoftSpace) *c = u' ';
  std::unique_ptr<char, FreeDeleter> utf8(istrtoUTF8Alloc(text.get()));
  std::string out = probeLineText(utf8 ? utf8.get() : "");
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string number(float value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// Builds the galleys of the plan into `built`: 0 or the error code.
int buildGalleys(FPPage* page, TRVPage* layoutPage, const std::vector<GalleyPlan>& plans,
                 const TLPageExplosion* explosion, std::vector<ProbeGalley>* built) {
  for (const GalleyPlan& plan : plans) {
    TLine* first = nullptr;
    TLine* last = nullptr;
    std::vector<TLine*> paraLasts;
    for (std::size_t i = 0; i < plan.lines.size(); ++i) {
      std::vector<VisObj*> nodes = pieces(explosion, plan.lines[i]);
      if (nodes.empty()) {
        if (plan.endsPara[i] && last && (paraLasts.empty() || paraLasts.back() != last)) paraLasts.push_back(last);
        continue;
      }
      TLine* line = fpTLLineFromNodes(page, nodes.data(), static_cast<int32_t>(nodes.size()), layoutPage);
      if (!line) return trvGetError();
      if (last) fpTLLinkLines(last, line);
      if (!first) first = line;
      last = line;
      if (plan.endsPara[i]) paraLasts.push_back(line);
    }
    if (!first) continue;
    FPRect rect = plan.rect;
    if (int rc = fpGalleyCreate(first, &rect)) return rc;
    built->push_back({first, std::move(paraLasts)});
  }
  return 0;
}

int linesOfPage(TRVDoc* doc, FPDoc* pdf, const LinesArgs& args) {
  TRVPage* layoutPage = trvDocGetPage(doc, args.page - 1);
  std::vector<ProbeGalley> built;
  if (!layoutPage || probeBuildGalleys(layoutPage, &built) != 0) return probeFail("lines");
  int n = 0;
  for (const ProbeGalley& galley : built) probePrintGalleyLines(++n, galley.first);
  if (args.saveAs && fpDocSave(args.saveAs, pdf, 0, 0, 0) != 0) return probeFail(args.saveAs);
  return 0;
}

}  // namespace

void probePrintGalleyLines(int galley, TLine* first) {
  int k = 0;
  for (TLine* line = first; line; line = line->next)
    std::printf("%d %d %s size=%s %s\n", galley, ++k, formatProbeBox(line->box).c_str(), number(line->size).c_str(),
                lineText(line).c_str());
}

int probeBuildGalleys(TRVPage* layoutPage, std::vector<ProbeGalley>* built) {
  if (trvPageAnalyse(layoutPage) != 0) return trvGetError();
  int count = 0;
  std::unique_ptr<DItem*, FreeDeleter> galleys(trvPageGetGalleys(layoutPage, nullptr, &count));
  if (!galleys && trvGetError()) return trvGetError();
  const std::vector<GalleyPlan> plans = planGalleys(galleys.get(), count);
  FPPage* page = layoutPage->pdfPage;
  std::unique_ptr<TLPageExplosion, void (*)(TLPageExplosion*)> explosion(fpTLExplodePage(page), fpTLExplosionFree);
  if (!explosion) return trvGetError();
  return buildGalleys(page, layoutPage, plans, explosion.get(), built);
}

int probeLines(int argc, char** argv) {
  LinesArgs args;
  if (!parseLinesArgs(argc, argv, &args)) return probeUsage();
  return withLayout(args.doc, args.page, [&](TRVDoc* doc, FPDoc* pdf) { return linesOfPage(doc, pdf, args); });
}
