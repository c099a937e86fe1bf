// Collecting a page's words from its display list. The page's text nodes
// hold whole shown strings, so each is cut into words at its spaces (space
// characters, the synthetic spaces and gaps the parser placed), and the
// pieces of neighbouring nodes that touch on one baseline join into one
// word, whatever their fonts: a word set partly in another font (a small
// capital, an italic letter) stays one word, its pieces its fragments.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/stats/font_base_names.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/word_list.h"
#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/quad.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_layers.h"
#include "doc/content/text_node.h"
#include "doc/page/page_display.h"

namespace {

constexpr std::size_t kWordChainBlock = 8 * 1024;
constexpr int kMaxFragments = 300;
constexpr int32_t kMaxWords = 1 << 30;
// Pieces of two nodes join when the gap between them is below this share of
// the em (80 percent of it above 40 units), as the pieces of one run do.
constexpr float kJoinGapShare = 0.057142857f;
// A piece drawn back over the one before by more than this share of the em
// is another word drawn there (a shadow, a fake bold), not its continuation.
constexpr float kOverlapShare = 0.2f;
constexpr float kLargeText = 40;
constexpr float kBaselineTolerance = 0.5f;
// A word whose baseline rises less than this is level.
constexpr float kLevelTolerance = 0.0001f;

bool breaksWord(char16_t unit) {
  return unit <= 32 || unit == 0xA0 || (unit >= 0x2000 && unit <= 0x200B) || unit == 0x3000 || unit == 0xFFFE;
}

// The Unicode string keeps each glyph's points: a glyph's first value has
// them, and the further values of a glyph that spells several characters
// share out its advance, each starting where the one before ended.
bool startsGlyph(const FPCharEntry& u, const FPCharEntry& g) {
  return u.x0 == g.x0 && u.y0 == g.y0 && u.y1 == g.y1;
}

bool continuesGlyph(const FPCharEntry& u, const FPCharEntry& before, const FPCharEntry& g) {
  if (u.y0 != g.y0 || u.y1 != g.y1 || u.x0 != before.x1) return false;
  if (g.x0 == g.x1) return u.x0 == g.x0 && u.x1 == g.x1;
  return std::fabs(u.x0 - g.x1) > 1e-3f * std::fabs(g.x1 - g.x0);
}

// Glyphs ahead within which a value that starts none is given up as read.
constexpr int32_t kResyncGlyphs = 4;

bool startsSoon(const FPCharEntry& u, const FPCharString* codes, int32_t from) {
  for (int32_t i = from; i < codes->count && i < from + kResyncGlyphs; ++i)
    if (startsGlyph(u, codes->entries[i])) return true;
  return false;
}

// The letters of the Latin ligatures U+FB00 to U+FB06.
const char16_t* const kLigatureLetters[] = {u"ff", u"fi", u"fl", u"ffi", u"ffl", u"st", u"st"};

// The values from U+FB00 up: with `splitLigatures` a ligature gives its
// letters, and a value above U+FFFF its pair of surrogates.
void appendUpperUnit(std::u16string* units, uint32_t code, bool splitLigatures) {
  if (splitLigatures && code >= 0xFB00 && code <= 0xFB06) {
    *units += kLigatureLetters[code - 0xFB00];
    return;
  }
  if (code > 0xFFFF && code <= 0x10FFFF) {
    code -= 0x10000;
    units->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    units->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    return;
  }
  units->push_back(static_cast<char16_t>(code));
}

// Appends a Unicode value (none for 0); most are one unit as they stand,
// appended here without a call.
inline void appendUnit(std::u16string* units, uint32_t code, bool splitLigatures) {
  if (code == 0) return;
  if (code < 0xFB00) units->push_back(static_cast<char16_t>(code));
  else appendUpperUnit(units, code, splitLigatures);
}

// The Unicode of a text node glyph by glyph: glyph i gives the units from
// starts[i] to starts[i + 1], its values found by their points; with the
// "Unicode" option ligatures are split into their letters.
struct NodeText {
  std::u16string units;
  std::vector<int32_t> starts;
  std::vector<uint8_t> breaks;  // the glyph parts words
  std::vector<FPCharEntry> unicode;  // the node's Unicode values, kept for the next node
};

int readNodeText(VisObj* node, int unicodeFlag, NodeText* out) {
  const FPCharString* codes = fpVisText(node)->glyphs;
  out->units.clear();
  out->starts.assign(1, 0);
  out->breaks.clear();
  if (!codes || codes->count <= 0) return 0;
  if (fpTextGetUnicodeEntries(node, unicodeFlag, &out->unicode) == kErrOutOfMemory) return kErrOutOfMemory;
  const FPCharEntry* unicode = out->unicode.data();
  int32_t next = 0;
  const auto values = static_cast<int32_t>(out->unicode.size());
  for (int32_t i = 0; i < codes->count; ++i) {
    const FPCharEntry& glyph = codes->entries[i];
    const std::size_t from = out->units.size();
    while (next < values && !startsGlyph(unicode[next], glyph) && !startsSoon(unicode[next], codes, i + 1))
      ++next;
    if (next < values && startsGlyph(unicode[next], glyph)) {
      appendUnit(&out->units, unicode[next++].code, unicodeFlag);
      while (next < values && continuesGlyph(unicode[next], unicode[next - 1], glyph))
        appendUnit(&out->units, unicode[next++].code, unicodeFlag);
    }
    bool space = fpTextBBoxIsUnset(&glyph) || glyph.code == kTextGapCode || glyph.code == kDeletedCharCode;
    for (std::size_t u = from; u < out->units.size(); ++u) space = space || breaksWord(out->units[u]);
    if (space) out->units.resize(from);
    out->starts.push_back(static_cast<int32_t>(out->units.size()));
    out->breaks.push_back(space ? 1 : 0);
  }
  trvWorkAdd(static_cast<uint64_t>(codes->count));
  return 0;
}

// 1 when the first piece of `next` continues the last piece of `last` (which
// ends at glyph `end`): one direction and baseline, a gap from
// -kOverlapShare to below kJoinGapShare of the em.
bool piecesTouch(VisObj* last, int32_t end, VisObj* next) {
  VisText* a = fpVisText(last);
  VisText* b = fpVisText(next);
  const FPQuad& qa = last->quad;
  const FPQuad& qb = next->quad;
  float dx = qa.p[3].x - qa.p[0].x, dy = qa.p[3].y - qa.p[0].y;
  const float width = std::hypot(dx, dy);
  if (width <= 0) return false;
  dx /= width;
  dy /= width;
  const float ex = qb.p[3].x - qb.p[0].x, ey = qb.p[3].y - qb.p[0].y;
  const float otherWidth = std::hypot(ex, ey);
  // The two run within a degree of one direction.
  if (otherWidth > 0 && (std::fabs(ex * dy - ey * dx) > 0.0175f * otherWidth || ex * dx + ey * dy <= 0)) return false;
  const FPCharEntry& e = a->glyphs->entries[end - 1];
  const FPCharEntry& s = b->glyphs->entries[0];
  const float gap = (s.x0 - e.x1) * dx + (s.y0 - e.y1) * dy;
  const float drift = (s.x0 - e.x1) * -dy + (s.y0 - e.y1) * dx;
  const float em = std::fabs(a->textHeight);
  const float limit = em * kJoinGapShare * (em > kLargeText ? 0.8f : 1.0f);
  return std::fabs(drift) <= kBaselineTolerance && gap >= -kOverlapShare * em && gap < limit;
}

// Words under construction: the open word's text and the extents of its
// characters, for the accent fix-up.
class WordCollector {
 public:
  // Without `withText` the words are only found, their text left out,
  // unless links the export writes may cut them (which needs their text).
  WordCollector(TRVPage* page, bool withText) : page_(page), withText_(withText || hasLinks()) {}

  int addNode(VisObj* node) {
    if (int rc = readNodeText(node, page_->doc->flags & kDocUnicode ? 1 : 0, &text_)) return rc;
    nameFont(fpVisText(node)->font);
    const int32_t count = static_cast<int32_t>(text_.breaks.size());
    bool continues = open_ >= 0 && count > 0 && !text_.breaks[0] && word().fragments + 1 < kMaxFragments &&
                     piecesTouch(lastNode_, word().endGlyph, node);
    if (!continues)
      if (int rc = close()) return rc;
    if (continues) ++word().fragments;
    for (int32_t i = 0; i < count; ++i) {
      if (text_.breaks[i] || (open_ >= 0 && i > 0 && !text_.breaks[i - 1] && drawnBackOver(node, i))) {
        if (int rc = close()) return rc;
      }
      if (text_.breaks[i]) continue;
      if (open_ < 0)
        if (int rc = open(node, i)) return rc;
      addGlyph(node, i);
    }
    lastNode_ = node;
    return 0;
  }

  int close() {
    if (open_ < 0) return 0;
    if (!withText_) {
      open_ = -1;
      return 0;
    }
    for (std::size_t cut = linkCut(); cut > 0; cut = linkCut())
      if (int rc = splitAt(cut)) return rc;
    const int rc = storeText(pending_.size());
    open_ = -1;
    pending_.clear();
    mids_.clear();
    places_.clear();
    return rc;
  }

 private:
  // Where a unit of the open word's text came from: its glyph, and the
  // fragment (text node) that holds it.
  struct UnitPlace {
    VisObj* node;
    int32_t fragment;
    int32_t glyph;
  };

  WordRec& word() { return page_->words[open_]; }

  // The first `count` units of the open word's text, into the word chain.
  int storeText(std::size_t count) {
    char16_t* text = static_cast<char16_t*>(trvChainAllocr(page_->wordChain, (count + 1) * sizeof(char16_t)));
    if (!text) return trvSetError(kErrOutOfMemory, "Word list");
    std::memcpy(text, pending_.data(), count * sizeof(char16_t));
    text[count] = 0;
    word().text = text;
    return 0;
  }

  // Whether the page has links the export writes.
  bool hasLinks() const {
    LinkSource** links = trvDocGetHyperSrc(page_->doc);
    return trvExportServices()->findHyperSrcCrossingRect && links && links[page_->index];
  }

  // Where a link the export writes starts or ends inside the open word:
  // the unit the second part starts with, or 0 (no link crosses it, or it
  // parts no units).
  std::size_t linkCut() {
    if (!hasLinks() || pending_.size() < 2) return 0;
    const auto crossing = trvExportServices()->findHyperSrcCrossingRect;
    FPQuad quad;
    FPRect box, area;
    wordUprightQuad(page_, &word(), &quad);
    fpQuadBBox(&box, &quad);
    // Units are placed along x: level text only.
    if (std::fabs(quad.p[0].y - quad.p[3].y) > kLevelTolerance || !crossing(page_, &box, &area)) return 0;
    const bool startsInside = area.left > box.left;
    for (std::size_t unit = 1; unit < mids_.size(); ++unit)
      if (startsInside ? mids_[unit] >= area.left : mids_[unit] > area.right) return unit;
    return 0;
  }

  // Ends the open word before unit `cut`; the rest becomes the open word.
  int splitAt(std::size_t cut) {
    const UnitPlace last = places_[cut - 1];
    const UnitPlace next = places_[cut];
    const uint16_t fragments = word().fragments;
    const int32_t endGlyph = word().endGlyph;
    word().fragments = static_cast<uint16_t>(last.fragment);
    word().endGlyph = last.glyph + 1;
    if (int rc = storeText(cut)) return rc;
    if (int rc = open(next.node, next.glyph)) return rc;
    word().fragments = static_cast<uint16_t>(fragments - next.fragment);
    word().endGlyph = endGlyph;
    pending_.erase(0, cut);
    mids_.erase(mids_.begin(), mids_.begin() + static_cast<std::ptrdiff_t>(cut));
    places_.erase(places_.begin(), places_.begin() + static_cast<std::ptrdiff_t>(cut));
    for (UnitPlace& place : places_) place.fragment -= next.fragment;
    return 0;
  }

  int open(VisObj* node, int32_t glyph) {
    if (page_->wordCount == page_->wordCapacity) {
      if (page_->wordCapacity > kMaxWords / 2) return trvSetError(kErrOutOfMemory, "Word list");
      const int32_t capacity = page_->wordCapacity ? page_->wordCapacity * 2 : 256;
      auto* grown = static_cast<WordRec*>(trvMalloc(sizeof(WordRec) * static_cast<std::size_t>(capacity), "Word list"));
      if (!grown) return kErrOutOfMemory;
      if (page_->wordCount) std::memcpy(grown, page_->words, sizeof(WordRec) * static_cast<std::size_t>(page_->wordCount));
      std::free(page_->words);
      page_->words = grown;
      page_->wordCapacity = capacity;
    }
    open_ = page_->wordCount++;
    WordRec& w = word();
    std::memset(&w, 0, sizeof w);
    w.node = node;
    w.firstGlyph = glyph;
    w.role = kWordNoRole;
    return 0;
  }

  // Appends the glyph's characters; one that starts left of the middle of
  // the character before it is drawn over it, and an accent over a letter
  // becomes the accented letter.
  void addGlyph(VisObj* node, int32_t i) {
    word().endGlyph = i + 1;
    if (!withText_) return;
    const FPCharEntry& g = fpVisText(node)->glyphs->entries[i];
    FPPoint start = {g.x0, g.y0}, end = {g.x1, g.y1};
    quadSpacePointToUpright(page_->quadSpace, &start);
    quadSpacePointToUpright(page_->quadSpace, &end);
    const float left = std::fmin(start.x, end.x), mid = (start.x + end.x) / 2;
    for (int32_t u = text_.starts[i]; u < text_.starts[i + 1]; ++u) {
      const char16_t unit = text_.units[u];
      if (!pending_.empty() && left < mids_.back()) {
        const int composed = composeAccent(inputMapChar(fontName_, pending_.back()), inputMapChar(fontName_, unit));
        if (composed) {
          pending_.back() = static_cast<char16_t>(composed);
          continue;
        }
      }
      pending_.push_back(unit);
      mids_.push_back(mid);
      places_.push_back({node, word().fragments, i});
    }
  }

  // Whether glyph `i` of the node lies within the glyph before it or
  // further back (it starts at or before that one's start and ends at or
  // before its end), more than kOverlapShare of the em back: the same text
  // drawn again (a fake bold, a shadow; runs of one font and paint were
  // joined into one node by the parser), not the word's next letter, which
  // tight spacing pulls back only part of the way. An accent drawn back
  // over its letter stays in the word, to be composed with it.
  bool drawnBackOver(VisObj* node, int32_t i) const {
    const FPCharEntry& before = fpVisText(node)->glyphs->entries[i - 1];
    const FPCharEntry& g = fpVisText(node)->glyphs->entries[i];
    float dx = before.x1 - before.x0, dy = before.y1 - before.y0;
    const float width = std::hypot(dx, dy);
    if (width <= 0) return false;
    dx /= width;
    dy /= width;
    const float back = (before.x1 - g.x0) * dx + (before.y1 - g.y0) * dy;
    const float beyond = (g.x1 - before.x1) * dx + (g.y1 - before.y1) * dy;
    if (back < width || beyond > 0 || back <= kOverlapShare * std::fabs(fpVisText(node)->textHeight)) return false;
    const int32_t previous = text_.starts[i] - 1, unit = text_.starts[i];
    if (previous < text_.starts[i - 1] || unit >= text_.starts[i + 1]) return true;
    const int a = inputMapChar(fontName_, text_.units[previous]), b = inputMapChar(fontName_, text_.units[unit]);
    return !isAccentChar(a) && !isAccentChar(b) && !composeAccent(a, b);
  }

  // The base name of the node's font for the input map's lookups ("" without
  // a map or a font).
  void nameFont(FPFont* font) { fontName_ = trvGetInputMap() && font ? names_.name(font) : ""; }

  TRVPage* page_;
  bool withText_;
  NodeText text_;
  int32_t open_ = -1;
  VisObj* lastNode_ = nullptr;
  std::u16string pending_;
  std::vector<float> mids_;
  std::vector<UnitPlace> places_;
  FontBaseNames names_;
  const char* fontName_ = "";
};

}  // namespace

int wordListCollect(TRVPage* page, std::size_t textListLimit) {
  page->wordChain = trvChainCreate(kWordChainBlock);
  if (!page->wordChain) return trvSetError(kErrOutOfMemory, "Word list");
  int rc = 0;
  VisObj* first = fpPageGetVisList(page->pdfPage, &rc);
  if (rc) return rc;
  trvClearError();
  WordCollector collector(page, trvChainUsed(page->pdfPage->chain) <= textListLimit);
  int depth = 0;
  try {
    for (VisObj* node = first; node && rc == 0; node = node->next) {
      trvWorkAdd(1);
      if (node->kind == kVisWidgetStart || node->kind == kVisWidgetEnd) {
        depth += node->kind == kVisWidgetStart ? 1 : depth > 0 ? -1 : 0;
        rc = collector.close();
      } else if (wordNodeUsable(node) && depth == 0) {
        rc = collector.addNode(node);
      } else if (node->kind == kVisText) {
        rc = collector.close();
      }
    }
    if (rc == 0) rc = collector.close();
  } catch (const std::bad_alloc&) {
    rc = trvSetError(kErrOutOfMemory, "Word list");
  }
  return rc;
}
