// Body galleys that share a headline chained left to right, then stories
// made of the chains that have headlines, each headline left to one story.
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "analysis/chains/galley_chains.h"
#include "analysis/columns/column_flow.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/stories/stories.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/geometry/rect.h"

namespace {

// Builds the page's stories from the headline lists stored in the galleys. HeadlineChains first
// links galleys that list the same headline, and createStories then makes a story from each sorted
// chain head that has headlines. resolveOnce is repeated until no two live stories share a
// headline or the round limit is reached. The phases communicate through the galleys' chain links,
// headline lists and current headline index, so their order in headlinePass matters.
constexpr int kHeadlinePasses = 5;
constexpr std::size_t kSharers = 50;
constexpr int kMergedHeadlines = 9;

// Compares by identity; slot is written only when the result is true.
bool listsHeadline(const DItem* g, const DItem* h, int* slot) {
  for (int i = 0; i < g->galley.headlineCount; ++i)
    if (g->galley.headlines[i] == h) {
      *slot = i;
      return true;
    }
  return false;
}

// Works through the chain heads and their unplaced headlines. Galleys that have become successors
// go into removed_, because the copied list of heads still contains them.
class HeadlineChains {
 public:
  explicit HeadlineChains(TRVPage* page) : page_(page) {}

  // One pass over the chain heads: true when any reported a change.
  bool pass() {
    bool changed = false;
    std::vector<DItem*> heads(page_->galleys->sorted, page_->galleys->sorted + page_->galleys->sortedCount);
    for (DItem* g : heads) {
      if (removed_.count(g) || g->galley.headlineCount == 0) continue;
      // findHeadlines stores the nearest headline in the last slot, so counting down takes the
      // nearest first.
      for (int k = g->galley.headlineCount - 1; k >= 0; --k) {
        DItem* h = g->galley.headlines[k];
        if (h->placed) continue;
        const int outcome = chainSharers(g, h, heads);
        if (outcome < 0) {
          changed = true;
          break;
        }
      }
    }
    // From the second pass on nobody is made to wait, so chainSharers returns 0 throughout, pass
    // reports no change and the loop in headlinePass ends.
    firstPass_ = false;
    return changed;
  }

 private:
  // -1 when G must wait (another head still has nearer headlines), else 0.
  int chainSharers(DItem* g, DItem* h, const std::vector<DItem*>& heads) {
    std::vector<DItem*> sharers;
    for (DItem* q : heads) {
      trvWorkAdd(1);
      int slot = 0;
      if (removed_.count(q) || !listsHeadline(q, h, &slot) || sharers.size() >= kSharers) continue;
      // A slot below the current index means Q still has a nearer headline to use. With index 1
      // and H in slot 0, the headline in slot 1 comes first. If Q is another head, G waits for the
      // next pass; if Q is G itself, waiting is switched off for the rest of this pass.
      if (firstPass_ && slot < q->galley.headlineIndex) {
        if (q != g) return -1;
        firstPass_ = false;
        return 0;
      }
      sharers.push_back(q);
    }
    std::stable_sort(sharers.begin(), sharers.end(),
                     [](const DItem* a, const DItem* b) { return readingRect(a).left < readingRect(b).left; });
    const auto initial = std::find_if(sharers.begin(), sharers.end(),
                                      [](const DItem* q) { return galleyFirstLine(q)->flags & kLineLargeInitial; });
    // A large initial opens a text, so sharers to the left of the first one are left out. With
    // sharers at 50, 200 and 350 and the initial at 200, only the last two are chained.
    if (initial != sharers.end()) sharers.erase(sharers.begin(), initial);
    if (sharers.empty()) return 0;
    chainLeftToRight(sharers);
    consume(sharers.front(), h);
    return 0;
  }

  void chainLeftToRight(const std::vector<DItem*>& sharers) {
    DItem* tail = chainTail(sharers.front());
    for (std::size_t i = 1; i < sharers.size(); ++i) {
      DItem* next = sharers[i];
      // The first refusal ends the chaining, so a galley further right is never linked past one
      // that did not fit.
      if (next != tail && !galleysMayChain(tail, next)) return;
      if (next->galley.chainPrev) {
        // A galley that already has a predecessor brings its whole chain, joined at its head. The
        // join is then at another galley, so the test is made again, and the head may turn out to
        // be the tail itself, which must not be linked to itself.
        next = chainHead(next);
        if (!galleysMayChain(tail, next)) return;
      }
      if (next == tail || !linkGalleys(tail, next)) return;
      removed_.insert(next);
      tail = chainTail(next);
    }
  }

  // H is used: each galley of the walk's chain that lists it at or after
  // its current headline moves its current headline before it.
  static void consume(DItem* first, DItem* h) {
    // Bounds the walk so that a circular chain cannot hold it.
    const int limit = first->owner->galleys->count;
    int steps = 0;
    for (DItem* g = first; g && steps <= limit; g = g->galley.chainNext, ++steps) {
      if (g->galley.headlineIndex < 0) continue;
      for (int slot = g->galley.headlineIndex; slot < g->galley.headlineCount; ++slot)
        if (g->galley.headlines[slot] == h) {
          // With index 2 and H in slot 1 the index becomes 0. H in slot 0 gives -1, which means no
          // headline is left, and the test above then skips the galley.
          g->galley.headlineIndex = slot - 1;
          break;
        }
    }
    h->placed = 1;
  }

  TRVPage* page_;
  bool firstPass_ = true;
  std::unordered_set<const DItem*> removed_;
};

void sortUnique(DItem** items, int* count) {
  // std::unique drops only neighbouring duplicates, so equal entries must first be brought
  // together; the list ends up in galley index order.
  std::sort(items, items + *count, [](const DItem* a, const DItem* b) { return a->galley.index < b->galley.index; });
  *count = static_cast<int>(std::unique(items, items + *count) - items);
}

// Computed afresh from the members, so the rectangle can shrink after a headline is dropped. The
// first member is copied, since a union with the old rectangle would keep its extent.
void storyRect(Story* s) {
  bool any = false;
  auto add = [&](const DItem* g) {
    if (!g) return;
    if (any) fpRectUnion(&s->rect, &s->rect, &g->rect);
    else s->rect = g->rect;
    any = true;
  };
  for (int i = 0; i < s->headlineCount; ++i) add(s->headlines[i]);
  add(s->byline);
  for (int i = 0; i < s->textCount; ++i) add(s->texts[i]);
  for (int i = 0; i < s->breakOutCount; ++i) add(s->breakOuts[i]);
}

// Headlines of successors in other columns join the head's list.
void mergeHeadlines(DItem* q) {
  GalleyBody& body = q->galley;
  const int limit = q->owner->galleys->count;
  int steps = 0;
  for (DItem* at = q; at->galley.chainNext && steps <= limit; at = at->galley.chainNext, ++steps) {
    DItem* next = at->galley.chainNext;
    // A successor in the same column does not pass on its headlines.
    if (shareColumn(at, next)) continue;
    for (int i = 0; i < next->galley.headlineCount && body.headlineCount < kMergedHeadlines; ++i) {
      int slot = 0;
      if (!listsHeadline(q, next->galley.headlines[i], &slot)) body.headlines[body.headlineCount++] = next->galley.headlines[i];
    }
  }
  sortUnique(body.headlines, &body.headlineCount);
}

void createStories(TRVPage* page, StoryArea* area) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->sortedCount; ++i) {
    DItem* q = info->sorted[i];
    mergeHeadlines(q);
    if (q->galley.headlineCount == 0 || area->count >= kStoryCapacity) continue;
    Story& s = area->stories[area->count++];
    // headlinePass only resets the count, so the slot may still hold an earlier story.
    std::memset(&s, 0, sizeof s);
    for (int k = 0; k < q->galley.headlineCount && k < kStoryHeadlines; ++k) s.headlines[s.headlineCount++] = q->galley.headlines[k];
    int steps = 0;
    for (DItem* g = q; g && s.textCount < kStoryTexts && steps <= info->count; g = g->galley.chainNext, ++steps)
      s.texts[s.textCount++] = g;
    storyRect(&s);
  }
}

// The story whose body starts first (in one column the higher, else the
// one further left) keeps a headline that several list.
bool readFirst(const Story* a, const Story* b) {
  DItem* ta = a->texts[0];
  DItem* tb = b->texts[0];
  if (shareColumn(ta, tb)) return readingRect(ta).top > readingRect(tb).top;
  return readingRect(ta).left < readingRect(tb).left;
}

void dropHeadline(Story* s, const DItem* h) {
  s->headlineCount = static_cast<int>(std::remove(s->headlines, s->headlines + s->headlineCount, h) - s->headlines);
  // The remaining headlines are ordered from the largest average font size down, with ties keeping
  // their order.
  std::stable_sort(s->headlines, s->headlines + s->headlineCount, [](const DItem* a, const DItem* b) {
    return lineAvgFontSize(galleyFirstLine(a)) > lineAvgFontSize(galleyFirstLine(b));
  });
}

// Frees the galleys of a story left without headlines: their lists are emptied and the links cut
// on both sides, so no neighbour points to a galley that no longer points back.
void dissolve(Story* s) {
  for (int i = 0; i < s->textCount; ++i) {
    DItem* g = s->texts[i];
    g->galley.headlineCount = 0;
    if (DItem* previous = g->galley.chainPrev) previous->galley.chainNext = nullptr;
    g->galley.chainPrev = nullptr;
  }
  std::memset(s, 0, sizeof *s);
  // Set after the memset, which would erase it. The slot stays in the area, and this flag makes
  // resolveOnce pass over it.
  s->written = 1;
}

bool resolveOnce(StoryArea* area) {
  for (int i = 0; i < area->count; ++i) {
    Story& s = area->stories[i];
    for (int k = 0; !s.written && k < s.headlineCount; ++k) {
      const DItem* h = s.headlines[k];
      std::vector<Story*> sharing;
      for (int j = 0; j < area->count; ++j) {
        Story& o = area->stories[j];
        if (!o.written && o.textCount > 0 && std::find(o.headlines, o.headlines + o.headlineCount, h) != o.headlines + o.headlineCount)
          sharing.push_back(&o);
      }
      if (sharing.size() < 2) continue;
      std::stable_sort(sharing.begin(), sharing.end(), readFirst);
      // Entry 0 reads first and keeps the headline. Of three stories sharing it the other two lose
      // it, and one that had no other headline is dissolved.
      for (std::size_t j = 1; j < sharing.size(); ++j) {
        dropHeadline(sharing[j], h);
        if (sharing[j]->headlineCount > 0) storyRect(sharing[j]);
        else dissolve(sharing[j]);
      }
      // Dropping and dissolving change the lists being walked, so the caller starts again from the
      // first story.
      return true;
    }
  }
  return false;
}

}  // namespace

// Returns 0 on success and otherwise the error code of the step that failed. Bylines and
// break-outs are assigned only after each headline has been settled, since dissolving a story
// clears its whole record.
int headlinePass(TRVPage* page) {
  clearGalleyMarks(page);
  HeadlineChains chains(page);
  for (int n = 0; n < kHeadlinePasses && chains.pass(); ++n) {
  }
  if (int rc = identifyGalleyChains(page)) return rc;
  StoryArea* area = pageStories(page);
  if (!area) return trvGetError();
  area->count = 0;
  createStories(page, area);
  // Each round takes one headline from all but one of the stories listing it.
  for (int round = 0; round < kStoryCapacity * kStoryHeadlines && resolveOnce(area); ++round) {
  }
  attachAlignedGalleys(page);
  if (int rc = assignBylinesAndBreakOuts(page)) return rc;
  return splitBylines(page);
}
