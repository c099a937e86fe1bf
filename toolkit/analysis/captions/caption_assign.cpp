// Which picture owns which caption. A caption galley belongs to one
// picture at most and a picture takes at most its two links, so the best
// assignment is a matching of most total score. The pictures and galleys
// that links join fall into groups with nothing in common; a small group
// is solved exactly by trying every choice, a large one (where that would
// cost too much) by taking links from the highest score down.
#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "analysis/captions/captions.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/items/item_roles.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/stories/stories.h"
#include "core/base/alloc.h"
#include "core/base/work_counter.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "core/text/char_class.h"

namespace {

// Groups of up to this many pictures are solved by trying every choice
// (four per picture: both links, either, none).
constexpr std::size_t kExhaustivePictures = 6;
constexpr int kBorrowDepth = 500;
constexpr int kManyPictures = 14;
constexpr int kBorrowLimit = 100;

void unlink(CaptionLink** at) {
  CaptionLink* link = *at;
  *at = link->next;
  std::free(link);
}

template <typename Drop>
void dropLinks(DItem* picture, Drop drop) {
  for (CaptionLink** at = &picture->picture.captions; *at;)
    if (drop(*at)) unlink(at);
    else at = &(*at)->next;
}

void own(DItem* picture, DItem* galley) {
  galley->galley.captionOwner = picture;
  ++picture->picture.captionCount;
  for (int p = 0; p < galley->galley.paraCount; ++p) galley->galley.paras[p]->flags |= kLineCaption;
}

// The pictures of one group and the links among them.
struct Group {
  std::vector<DItem*> pictures;
};

// Groups by union-find: pictures linking one galley fall into one group.
std::vector<Group> groups(TRVPage* page) {
  std::vector<DItem*> pictures;
  for (DItem* p = page->pictures; p; p = p->next)
    if (p->picture.captions) pictures.push_back(p);
  std::vector<std::size_t> parent(pictures.size());
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
  auto find = [&](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  std::unordered_map<const DItem*, std::size_t> firstLinker;
  for (std::size_t i = 0; i < pictures.size(); ++i)
    for (CaptionLink* link = pictures[i]->picture.captions; link; link = link->next) {
      const auto [at, fresh] = firstLinker.emplace(link->galley, i);
      if (!fresh) parent[find(i)] = find(at->second);
    }
  std::vector<Group> result;
  std::unordered_map<std::size_t, std::size_t> groupOf;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const auto [at, fresh] = groupOf.emplace(find(i), result.size());
    if (fresh) result.push_back({});
    result[at->second].pictures.push_back(pictures[i]);
  }
  return result;
}

// The links (at most two) of each picture of the group.
std::vector<CaptionLink*> linksOf(DItem* picture) {
  std::vector<CaptionLink*> links;
  for (CaptionLink* link = picture->picture.captions; link && links.size() < 2; link = link->next) links.push_back(link);
  return links;
}

// Every choice of links of every picture, the galleys taken at most once.
class Exhaustive {
 public:
  explicit Exhaustive(const Group& group) : pictures_(group.pictures) {
    for (DItem* p : pictures_) links_.push_back(linksOf(p));
    choice_.assign(pictures_.size(), 0);
  }

  void solve() {
    search(0, 0);
    for (std::size_t i = 0; i < pictures_.size(); ++i)
      for (std::size_t k = 0; k < links_[i].size(); ++k)
        if (best_[i] & (1u << k)) own(pictures_[i], links_[i][k]->galley);
  }

 private:
  void search(std::size_t at, float total) {
    trvWorkAdd(1);
    if (at == pictures_.size()) {
      if (best_.empty() || total > bestTotal_) {
        bestTotal_ = total;
        best_ = choice_;
      }
      return;
    }
    const std::size_t n = links_[at].size();
    for (unsigned mask = (1u << n) - 1;; --mask) {
      float score = 0;
      bool free = true;
      for (std::size_t k = 0; k < n && free; ++k)
        if (mask & (1u << k)) {
          free = !taken(links_[at][k]->galley);
          score += links_[at][k]->score;
        }
      if (free) {
        choice_[at] = mask;
        search(at + 1, total + score);
      }
      if (mask == 0) break;
    }
    choice_[at] = 0;
  }

  bool taken(const DItem* galley) const {
    for (std::size_t i = 0; i < pictures_.size(); ++i)
      for (std::size_t k = 0; k < links_[i].size(); ++k)
        if ((choice_[i] & (1u << k)) && links_[i][k]->galley == galley) return true;
    return false;
  }

  std::vector<DItem*> pictures_;
  std::vector<std::vector<CaptionLink*>> links_;
  std::vector<unsigned> choice_;
  std::vector<unsigned> best_;
  float bestTotal_ = 0;
};

// The highest-scoring links first, each taken while its galley is free.
void greedy(const Group& group) {
  std::vector<std::pair<DItem*, CaptionLink*>> links;
  for (DItem* p : group.pictures)
    for (CaptionLink* link : linksOf(p)) links.push_back({p, link});
  std::stable_sort(links.begin(), links.end(), [](const auto& a, const auto& b) { return a.second->score > b.second->score; });
  for (const auto& [picture, link] : links)
    if (!link->galley->galley.captionOwner) own(picture, link->galley);
}

// With many pictures each galley goes to the picture whose link scores
// highest (the first of equal ones).
void bestPicturePerGalley(TRVPage* page) {
  std::unordered_map<DItem*, std::pair<DItem*, float>> best;
  std::vector<DItem*> order;
  for (DItem* p = page->pictures; p; p = p->next)
    for (CaptionLink* link = p->picture.captions; link; link = link->next) {
      const auto [at, fresh] = best.emplace(link->galley, std::make_pair(p, link->score));
      if (fresh) order.push_back(link->galley);
      else if (link->score > at->second.second) at->second = {p, link->score};
    }
  for (DItem* galley : order) own(best[galley].first, galley);
}

// A picture without captions takes one from a picture it overlaps (through
// a run of overlapping pictures).
void borrow(TRVPage* page, DItem* picture) {
  std::vector<DItem*> passed = {picture};
  FPRect area = picture->rect;
  DItem* lender = nullptr;
  for (int depth = 0; depth < kBorrowDepth && !lender; ++depth) {
    DItem* next = nullptr;
    for (DItem* other = page->pictures; other && !next; other = other->next) {
      trvWorkAdd(1);
      if (std::find(passed.begin(), passed.end(), other) == passed.end() && fpRectOverlap(&area, &other->rect)) next = other;
    }
    if (!next) return;
    passed.push_back(next);
    fpRectUnion(&area, &area, &next->rect);
    if (next->picture.captionCount > 0) lender = next;
  }
  if (!lender) return;
  CaptionLink* chosen = nullptr;
  for (CaptionLink* link = picture->picture.captions; link && !chosen; link = link->next)
    if (link->galley->galley.captionOwner == lender) chosen = link;
  for (CaptionLink* link = lender->picture.captions; link && !chosen; link = link->next)
    if (link->galley->galley.captionOwner == lender) chosen = link;
  if (!chosen) return;
  auto* copy = static_cast<CaptionLink*>(trvMalloc(sizeof(CaptionLink), "Caption"));
  if (!copy) return;
  *copy = {chosen->galley, chosen->score, static_cast<uint8_t>(chosen->side | kCaptionBorrowed), picture->picture.captions};
  picture->picture.captions = copy;
  ++picture->picture.captionCount;
}

}  // namespace

void assignCaptions(TRVPage* page) {
  int count = 0;
  for (DItem* p = page->pictures; p; p = p->next) {
    ++count;
    p->picture.captionCount = 0;
    // Borrowed links are made again below, from the owners found now.
    dropLinks(p, [](const CaptionLink* link) {
      return (link->side & kCaptionBorrowed) || roleIsByline(link->galley->role) || storyContaining(link->galley);
    });
    for (CaptionLink* link = p->picture.captions; link; link = link->next) link->galley->galley.captionOwner = nullptr;
  }
  if (count > kManyPictures) {
    bestPicturePerGalley(page);
  } else {
    for (const Group& group : groups(page)) {
      if (group.pictures.size() <= kExhaustivePictures) Exhaustive(group).solve();
      else greedy(group);
    }
  }
  if (count < kBorrowLimit)
    for (DItem* p = page->pictures; p; p = p->next)
      if (!skipForCaptions(page, p) && p->picture.captionCount == 0) borrow(page, p);
  for (DItem* p = page->pictures; p; p = p->next)
    dropLinks(p, [&](const CaptionLink* link) {
      return !(link->side & kCaptionBorrowed) && link->galley->galley.captionOwner != p;
    });
}

int captionScoreOf(TRVPage* page, DItem* galley, float* score) {
  *score = 0;
  for (DItem* p = page->pictures; p; p = p->next)
    for (CaptionLink* link = p->picture.captions; link; link = link->next)
      if (link->galley == galley) {
        *score = link->score;
        return 1;
      }
  return 0;
}

DItem* bestPictureForCaption(TRVPage* page, DItem* galley) {
  DItem* best = nullptr;
  float bestScore = 0;
  for (DItem* p = page->pictures; p; p = p->next)
    for (CaptionLink* link = p->picture.captions; link; link = link->next)
      if (link->galley == galley && (!best || link->score > bestScore)) {
        best = p;
        bestScore = link->score;
      }
  return best;
}

void freeCaptionLinks(TRVPage* page) {
  for (DItem* p = page->pictures; p; p = p->next) {
    dropLinks(p, [](const CaptionLink*) { return true; });
    p->picture.captionCount = 0;
  }
}

DItem* firstCaptionGalley(const DItem* picture) {
  return picture->picture.captions ? picture->picture.captions->galley : nullptr;
}

int captionNamesEps(const DItem* picture) {
  const DItem* caption = firstCaptionGalley(picture);
  const LayoutLine* line = caption ? galleyFirstLine(caption) : nullptr;
  static const char16_t kEps[] = u".eps";
  for (int i = 0; line && i + 4 <= line->charCount; ++i) {
    int k = 0;
    while (k < 4 && toLowerChar(line->text[i + k]) == kEps[k]) ++k;
    if (k == 4) return 1;
  }
  return 0;
}

int pictureHasCaption(const DItem* picture, const DItem* galley) {
  for (const CaptionLink* link = picture->picture.captions; link; link = link->next)
    if (link->galley == galley) return 1;
  return 0;
}
