// The caption candidates of each picture: galleys inside it, below it,
// beside it and on it, scored; the best two become its caption links.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "analysis/captions/captions.h"
#include "analysis/captions/galley_grid.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/items/item_roles.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/word_list.h"
#include "core/base/alloc.h"
#include "core/base/work_counter.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"

namespace {

// Finds, for one picture after another, the galleys that could caption it and links the best of
// them to the picture. Control starts in captionPass, which builds one galley grid for the page
// and hands it to a PictureCandidates for each picture not skipped. That class gathers scored
// candidates from bands on and around the picture, and addLinks reduces them to at most two links,
// best first. A galley may end up linked to several pictures here, since nothing is marked as
// owned; assignCaptions settles that from the links and scores.
constexpr int kMaxCaptionWords = 50;
constexpr float kInsideShare = 0.95f;
constexpr float kLeftShare = 0.67f;
constexpr float kRightShare = 0.82f;
constexpr float kRightOverlap = 97;
constexpr float kOnShare = 0.5f;
constexpr float kBestScore = 0.75f;
constexpr float kFreeGapWidth = 10;
// Applies at three points: to each side in best(), to the galleys on() accepts, and to the links
// one addLinks call makes.
constexpr int kLinksKept = 2;
constexpr uint32_t kNotCaptionStart = kLineAbsorbed | kLineLargeInitial;

struct Candidate {
  DItem* galley;
  float score;
  uint8_t side;
};

float width(const FPRect& r) { return r.right - r.left; }
float height(const FPRect& r) { return r.top - r.bottom; }
float centreX(const FPRect& r) { return (r.left + r.right) / 2; }
float centreY(const FPRect& r) { return (r.top + r.bottom) / 2; }

// The share is of r, not of area, so a small galley wholly inside a large picture gives 1. An
// empty r gives 0 instead of dividing by zero.
float shareInside(const FPRect& r, const FPRect& area) {
  const float a = fpRectArea(&r);
  FPRect common;
  return a > 0 && fpRectIntersect(&common, &r, &area) ? fpRectArea(&common) / a : 0;
}

// The galley must have a first line, because the result is dereferenced unchecked; the other
// helpers that look at the first line rely on this too.
float firstSize(const DItem* galley) { return galleyFirstLine(galley)->startSize; }

bool chained(const DItem* g) { return g->galley.chainNext || g->galley.chainPrev; }

bool startsFree(const DItem* g) { return !(galleyFirstLine(g)->flags & kNotCaptionStart); }

bool inZoneOrInside(const DItem* g, const DItem* p) { return g->zone == p->zone || fpRectWithin(&g->rect, &p->rect); }

// A galley that already has a caption role passes whatever its length, chain or zone; the limits
// apply to other text only.
bool eligible(DItem* g, const DItem* p) {
  if (roleIsCaption(g->role)) return true;
  return startsFree(g) && galleyChainWordCount(g) <= kMaxCaptionWords && !chained(g) && inZoneOrInside(g, p);
}

bool horizontal(const DItem* g) {
  const LayoutLine* first = galleyFirstLine(g);
  return !(first->flags & kLineVertical) && lineAngle(first) == 0;
}

// The size factor of the scores: text near the body size scores highest.
float sizeFactor(const TRVDoc* doc, float size) {
  // Everything up to 0.2 above the body size gets the top factor of 5, smaller text included. With
  // a body size of 10, size 8 gives 5, size 12 gives 0.5, size 20 gives 0.1 and anything larger
  // gives 0.
  if (size > 2 * doc->bodySize) return 0;
  return 1 / std::fmax(0.2f, size - doc->bodySize);
}

// A line at least 10 wide crosses `gap` (a heading set much larger than
// the gap and standing above it does not count, with `headingsPass`).
bool textIn(TRVPage* page, const GalleyGrid& grid, const FPRect& gap, const DItem* except, bool headingsPass,
            DItem** blocker) {
  for (DItem* g : grid.near(gap)) {
    if (g == except) continue;
    for (int p = 0; p < g->galley.paraCount; ++p)
      for (const LayoutLine* line = g->galley.paras[p]; line; line = line->next) {
        FPRect box, common;
        lineBox(line, &box);
        // The width that counts is the part of the line within the gap, so a gap narrower than 10
        // can never be blocked.
        if (!fpRectIntersect(&common, &box, &gap) || width(common) < kFreeGapWidth) continue;
        if (headingsPass && fontStatHeadingLevel(page->doc, line->startSize, line->startFont) > 0 &&
            line->startSize > 3 * height(gap) && box.top > gap.top)
          continue;
        // The search stops at the first line that blocks, so the blocker is the first such galley
        // in grid order, not necessarily the nearest one.
        if (blocker) *blocker = g;
        return true;
      }
  }
  return false;
}

// Lives for one picture. It copies the picture's rectangle and sizes when made but keeps a
// reference to the grid, which must outlive it.
class PictureCandidates {
 public:
  PictureCandidates(TRVPage* page, const GalleyGrid& grid, DItem* picture)
      : page_(page), grid_(grid), p_(picture), r_(picture->rect), w_(width(picture->rect)), h_(height(picture->rect)) {}

  std::vector<Candidate> collect() {
    std::vector<Candidate> all;
    // Text inside a picture that has a caption below it is the picture's
    // own (a diagram's labels): inside text scores above any caption below,
    // so the labels would take the caption's place.
    std::vector<Candidate> under = best(below());
    if (under.empty()) append(&all, best(inside()));
    append(&all, under);
    append(&all, best(beside(true)));
    append(&all, best(beside(false)));
    // These skip best(), so they may enter with a score of 0.75 or less. They also come last, and
    // addLinks keeps the first entry of a galley found twice, so an earlier side's score and side
    // win even if this score is higher.
    append(&all, on());
    return all;
  }

 private:
  static void append(std::vector<Candidate>* all, const std::vector<Candidate>& side) {
    all->insert(all->end(), side.begin(), side.end());
  }

  // The highest score twice, each only when it exceeds 0.75.
  static std::vector<Candidate> best(std::vector<Candidate> side) {
    std::vector<Candidate> kept;
    for (int k = 0; k < kLinksKept && !side.empty(); ++k) {
      // Of equal scores the first is taken, so grid order decides ties.
      auto top = std::max_element(side.begin(), side.end(),
                                  [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
      if (top->score <= kBestScore) break;
      kept.push_back(*top);
      side.erase(top);
    }
    return kept;
  }

  std::vector<Candidate> inside() {
    std::vector<Candidate> found;
    for (DItem* g : grid_.near(r_))
      if (startsFree(g) && !chained(g) && galleyChainWordCount(g) <= kMaxCaptionWords &&
          shareInside(g->rect, r_) > kInsideShare)
        found.push_back({g, static_cast<float>(galleyChainWordCount(g) + kMaxCaptionWords), kCaptionInside});
    return found;
  }

  // Differs from eligible() in that even a caption role does not excuse a first line flagged as
  // absorbed or as a large initial. A following chain galley is allowed when its main font
  // differs, as the chain then does not continue in the same type.
  bool belowEligible(DItem* g) {
    if (!startsFree(g)) return false;
    if (roleIsCaption(g->role)) return true;
    DItem* next = g->galley.chainNext;
    return galleyChainWordCount(g) <= kMaxCaptionWords && horizontal(g) && !g->galley.chainPrev &&
           (!next || !sameMainFont(g, next)) && g->galley.paraCount < 3 && inZoneOrInside(g, p_);
  }

  std::vector<Candidate> below() {
    // The band runs from the picture's centre to half its height under it, cut at the analysis
    // box. A picture from 400 down to 200 gives a band from 300 down to 100.
    const FPRect band = {centreY(r_), r_.left, std::fmax(r_.bottom - h_ / 2, page_->analysisBox.bottom), r_.right};
    std::vector<Candidate> found;
    for (DItem* g : grid_.near(band)) {
      if (!belowEligible(g)) continue;
      const float score = 10 * captionScoreBelow(page_, p_, g);
      if (score > 0) found.push_back({g, score, kCaptionBelow});
    }
    blockByText(&found);
    return found;
  }

  // Walking the candidates below the picture from the top: text between
  // the picture (or the last candidate) and the next ends the candidates,
  // unless it is a candidate that scores higher.
  void blockByText(std::vector<Candidate>* found) {
    // Holds pointers into found, so found must not grow or shrink until the walk is over; losers
    // are set to 0 and erased at the end. Candidates whose top is not under the picture's bottom
    // edge stay out of the walk and keep their score.
    std::vector<Candidate*> lower;
    for (Candidate& c : *found)
      if (c.galley->rect.top < r_.bottom) lower.push_back(&c);
    std::stable_sort(lower.begin(), lower.end(),
                     [](const Candidate* a, const Candidate* b) { return a->galley->rect.top > b->galley->rect.top; });
    float from = r_.bottom;
    bool blocked = false;
    for (Candidate* c : lower) {
      if (!blocked && from > c->galley->rect.top) {
        const FPRect gap = {from, r_.left, c->galley->rect.top, r_.right};
        DItem* blocker = nullptr;
        if (textIn(page_, grid_, gap, c->galley, false, &blocker)) {
          const auto scored = std::find_if(found->begin(), found->end(), [&](const Candidate& o) { return o.galley == blocker; });
          // For a candidate scoring 20, text between that is itself a candidate with 30 does not
          // block, but one with 20, or text that is no candidate, does. Once set, blocked stays
          // set, so all lower candidates fall too.
          blocked = scored == found->end() || scored->score <= c->score;
        }
      }
      if (blocked) c->score = 0;
      from = c->galley->rect.bottom;
    }
    found->erase(std::remove_if(found->begin(), found->end(), [](const Candidate& c) { return c.score <= 0; }), found->end());
  }

  // The result is a product, so one zero factor rules the galley out, and a negative position is
  // dropped by the caller's test for a score above 0.
  float besideScore(DItem* g, bool left) {
    const FPRect& gr = g->rect;
    const bool vertical = !horizontal(g);
    float position;
    if (left) {
      const float t = r_.left - centreX(gr);
      // A galley centred within the picture's edge gets 2; otherwise the value falls with
      // distance. For a picture 200 wide, a centre 50 outside the edge gives 0.75.
      position = t < 0 ? 2 : w_ != 0 ? 1 - t / w_ : 0;
    } else {
      const float t = centreX(gr) - r_.right;
      position = w_ == 0 ? 0 : t < 0 ? 2 : 1 - t / w_;
    }
    const float size = sizeFactor(page_->doc, firstSize(g));
    const int ragged = left ? 4 : 1024;
    // Horizontal text of several lines must have the one alignment code expected on its side;
    // single lines and vertical text are exempt.
    const float alignment = !vertical && galleyLineCount(g) > 1 && galleyAlignment(g) != ragged ? 0 : 1;
    // Favours tall, narrow galleys: 100 high and 50 wide gives 2, while 50 high and 100 wide gives
    // 0.5.
    const float shape = width(gr) != 0 ? height(gr) / width(gr) : 0;
    const float score = position * size * alignment * shape;
    return !left && vertical ? 4 * score : score;
  }

  std::vector<Candidate> beside(bool left) {
    const FPRect& box = page_->analysisBox;
    const FPRect band = left ? FPRect{r_.top, std::fmax(r_.left - w_ / 2, box.left), r_.bottom, centreX(r_)}
                             : FPRect{r_.top, centreX(r_), r_.bottom, std::fmin(r_.right + w_ / 2, box.right)};
    std::vector<Candidate> found;
    for (DItem* g : grid_.near(band)) {
      const FPRect& gr = g->rect;
      if (!eligible(g, p_) || (galleyLineCount(g) == 1 && width(gr) > height(gr))) continue;
      if (shareInside(gr, band) <= (left ? kLeftShare : kRightShare)) continue;
      float overlap = 0;
      if (!left && !(fpRectVertOverlap(&gr, &band, &overlap) && overlap > kRightOverlap)) continue;
      const FPRect gap = left ? FPRect{gr.top, gr.right + 1, gr.bottom, r_.left} : FPRect{gr.top, r_.right, gr.bottom, gr.left - 1};
      // A galley that touches or overlaps the picture leaves no gap, so the search for text
      // between them is skipped.
      if (gap.right > gap.left && textIn(page_, grid_, gap, g, true, nullptr)) continue;
      const float score = besideScore(g, left);
      if (score > 0) found.push_back({g, score, left ? kCaptionLeft : kCaptionRight});
    }
    return found;
  }

  std::vector<Candidate> on() {
    const FPRect& box = page_->analysisBox;
    const float lift = 0.05f * h_;
    // This is the picture's own area moved up by 5 percent of its height and widened by 5 on both
    // sides, so it also catches text just over the top edge.
    const FPRect band = {std::fmin(r_.top + lift, box.top), r_.left - 5, r_.bottom + lift, r_.right + 5};
    std::vector<Candidate> found;
    for (DItem* g : grid_.near(band)) {
      // Stops at the first two that qualify in grid order, without comparing scores with later
      // ones.
      if (found.size() >= kLinksKept) break;
      const bool plain = g->galley.paraCount == 1 && !galleyFirstLine(g)->next && !chained(g) && inZoneOrInside(g, p_);
      if (!(roleIsCaption(g->role) || plain) || galleyChainWordCount(g) > kMaxCaptionWords) continue;
      if (shareInside(g->rect, band) <= kOnShare) continue;
      const float d = r_.top - centreY(g->rect);
      // For a picture 200 high, lift is 10: a centre 5 under the top edge gives 0.75, and 20 or
      // more under it gives 0.
      const float position = centreY(g->rect) > r_.top ? 2 : lift != 0 ? std::fmax(0.0f, 1 - d / (2 * lift)) : 0;
      // Only text smaller than the body scores. With a body size of 10, size 8 centred above the
      // top edge gives 2 * 2 = 4.
      const float score = std::fmax(0.0f, page_->doc->bodySize - firstSize(g)) * position;
      if (score > 0) found.push_back({g, score, kCaptionOn});
    }
    return found;
  }

  TRVPage* page_;
  const GalleyGrid& grid_;
  DItem* p_;
  FPRect r_;
  float w_, h_;
};

bool lone(const DItem* g) {
  const LayoutLine* first = galleyFirstLine(g);
  // The word count is tested before words[0] is read, so a first line without words is not
  // indexed.
  return galleyWordCount(const_cast<DItem*>(g)) == 1 && first->wordCount == 1 && wordTextLength(first->words[0]->text) == 1;
}

void addLinks(DItem* picture, std::vector<Candidate> all) {
  std::vector<Candidate> unique;
  // Duplicates go before the cut to two, otherwise one galley found on two sides could fill both
  // places.
  for (const Candidate& c : all)
    if (std::none_of(unique.begin(), unique.end(), [&](const Candidate& u) { return u.galley == c.galley; })) unique.push_back(c);
  unique.erase(std::remove_if(unique.begin(), unique.end(),
                              [](const Candidate& c) { return lone(c.galley) || roleIsByline(c.galley->role); }),
               unique.end());
  std::stable_sort(unique.begin(), unique.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
  if (unique.size() > kLinksKept) unique.resize(kLinksKept);
  // Each link is put at the head of the list, so going from worst to best leaves the best first.
  // Links the picture already had stay behind the new ones, and a failed allocation loses just
  // that link.
  for (auto c = unique.rbegin(); c != unique.rend(); ++c) {
    auto* link = static_cast<CaptionLink*>(trvMalloc(sizeof(CaptionLink), "Caption"));
    if (!link) continue;
    *link = {c->galley, c->score, c->side, picture->picture.captions};
    picture->picture.captions = link;
  }
}

}  // namespace

int skipForCaptions(TRVPage* page, DItem* picture) {
  if (!picture->picture.streamObject && !picture->picture.imageNode) return 1;
  FPRect common;
  // A picture that misses the analysis box is not skipped; the size and width tests concern only
  // pictures that meet it.
  if (!fpRectIntersect(&common, &picture->rect, &page->analysisBox)) return 0;
  const float box = fpRectArea(&page->analysisBox);
  if (box > 0 && fpRectArea(&common) > 0.65f * box) return 1;
  return picture->rect.left <= page->analysisBox.left && picture->rect.right >= page->analysisBox.right ? 1 : 0;
}

float captionScoreBelow(TRVPage* page, DItem* picture, DItem* galley) {
  const FPRect& p = picture->rect;
  const FPRect& g = galley->rect;
  const float w = width(p), h = height(p) / 2;
  const FPRect band = {centreY(p), p.left, std::fmax(p.bottom - h, page->analysisBox.bottom), p.right};
  FPRect common;
  // Zero sizes leave here because w and h are divisors further down. The galley must also have
  // more than half its area in the band.
  if (h == 0 || w == 0 || !fpRectIntersect(&common, &g, &band) || fpRectArea(&common) <= 0.5f * fpRectArea(&g)) return 0;
  const bool caption = roleIsCaption(galley->role);
  const float size = sizeFactor(page->doc, firstSize(galley));
  // A galley 210 wide under a picture 200 wide gets 1 / 1.05^3, about 0.86; a narrower one gets
  // the share of the picture's width it covers, so 100 wide gives 0.5.
  const float widthFactor = width(g) > w ? 1 / std::pow(width(g) / w, 3.0f) : width(common) / w;
  float d = p.bottom - centreY(g);
  if (caption) d /= 2;
  // h is half the picture's height. With h = 100 and a centre 20 under the picture this gives
  // 0.64, or 0.81 for a caption role, whose distance was halved. A centre above the bottom edge
  // gives 2.
  const float distance = d < 0 ? 2 : std::pow(std::fmax(0.0f, 1 - d / h), 2.0f);
  const float l = (g.left - p.left) * 100 / w, r = (p.right - g.right) * 100 / w;
  // Insets are percentages of the picture's width. Sticking out by more than 5 on either side
  // fails, and so does being well inside both edges but off centre: 20 and 22 fail, 20 and 20.5
  // pass. An inset of 5 and 50 passes as aligned to one edge.
  const bool offset = l < -5 || r < -5 || (l > 9 && r > 9 && std::fabs(r - l) >= 0.05f * l);
  const int lines = galleyLineCount(galley);
  const float lineFactor = caption || lines == 0 ? 1 : 1.0f / static_cast<float>(lines);
  return offset ? 0 : size * widthFactor * distance * lineFactor;
}

// Uses the same factor of 10 as below(), so the scores compare, but applies neither its word limit
// nor its check for text in between. It reads no caption links, so it does not depend on
// captionPass.
float galleyCaptionScore(TRVPage* page, DItem* galley) {
  float best = 0;
  for (DItem* picture = page->pictures; picture; picture = picture->next) {
    trvWorkAdd(1);
    if (!skipForCaptions(page, picture) && (roleIsCaption(galley->role) || startsFree(galley)))
      best = std::fmax(best, 10 * captionScoreBelow(page, picture, galley));
  }
  return best;
}

void captionPass(TRVPage* page) {
  if (!page->pictures || page->galleys->count == 0) return;
  // Built once and shared by all pictures, so the galleys should not change while the loop runs.
  const GalleyGrid grid(page);
  for (DItem* picture = page->pictures; picture; picture = picture->next) {
    if (skipForCaptions(page, picture)) continue;
    PictureCandidates candidates(page, grid, picture);
    addLinks(picture, candidates.collect());
  }
}
