// The page's story records and the lookups other passes and the export
// make in them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "analysis/chains/galley_chains.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/stories/stories.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"

namespace {

// Keeps one block of story records per page and answers questions about it: which story lists a
// galley or picture, which one overlaps it, which galley is nearest. The lookups walk the stories
// in order through one helper that accepts a page without stories. The records only point at
// galleys and pictures, while the story pointers handed out lead into the block itself and die
// when it is cleared. Two of the lookups also record the index of the story they found.
constexpr float kInsideShare = 0.95f;
constexpr int kShortChainWords = 9;
constexpr float kNoDistance = 1000000;

bool lists(const DItem* const* items, int count, const DItem* item) {
  return std::find(items, items + count, item) != items + count;
}

// The story lists the galley itself in any of its lists.
bool storyLists(const Story& s, const DItem* g) {
  // The galley must not be null, because a story without a byline holds null there and would
  // match.
  return lists(s.headlines, s.headlineCount, g) || s.byline == g || lists(s.breakOuts, s.breakOutCount, g) ||
         lists(s.texts, s.textCount, g) || lists(s.others, s.otherCount, g);
}

template <typename Visit>
void eachStory(TRVPage* page, Visit visit) {
  // Stops at the first story for which the visitor returns true. Written stories are visited too,
  // so each visitor decides whether to skip them.
  StoryArea* area = page->stories;
  for (int i = 0; area && i < area->count; ++i)
    if (visit(area->stories[i], i)) return;
}

float share(const FPRect& r, const FPRect& area) {
  const float a = fpRectArea(&r);
  FPRect common;
  // An empty rectangle yields 0 rather than a division by zero.
  return a > 0 && fpRectIntersect(&common, &r, &area) ? fpRectArea(&common) / a : 0;
}

// The distance of `r` to the galley rectangle `g`.
float distanceTo(const FPRect& r, const FPRect& g) {
  const bool vertical = g.bottom < r.top && g.top > r.bottom;
  const bool horizontal = g.left < r.right && g.right > r.left;
  if (vertical && horizontal) {
    float percent = 0;
    fpRectVertOverlap(&r, &g, &percent);
    return percent;
  }
  // Only the heights overlap here, so the gap is measured sideways: a galley ending at 180 beside
  // a rectangle starting at 200 is 20 away.
  if (vertical) return g.right <= r.left ? r.left - g.right : g.left - r.right;
  if (horizontal) return g.top <= r.bottom ? r.bottom - g.top : g.bottom - r.top;
  // Rectangles that lie diagonally share neither span. This value is also the starting distance in
  // nearestStoryGalley, so such a galley can't be chosen.
  return kNoDistance;
}

void consider(DItem* g, const FPRect* rect, DItem** best, float* distance) {
  if (!g) return;
  const float d = distanceTo(*rect, g->rect);
  if (d < *distance) {
    *distance = d;
    *best = g;
  }
}

}  // namespace

void storiesClear(TRVPage* page) {
  std::free(page->stories);
  page->stories = nullptr;
}

StoryArea* pageStories(TRVPage* page) {
  if (page->stories) return page->stories;
  auto* area = static_cast<StoryArea*>(trvMalloc(sizeof(StoryArea), "Stories"));
  if (!area) return nullptr;
  std::memset(area, 0, sizeof *area);
  // Zeroing leaves every list empty, but index 0 would name the first story, so "none found yet"
  // needs -1.
  area->current = -1;
  page->stories = area;
  return area;
}

int storyCount(const TRVPage* page) { return page->stories ? page->stories->count : 0; }

int storyOfHeadline(DItem* galley, Story** story) {
  int found = 0;
  eachStory(galley->owner, [&](Story& s, int i) {
    // A headline shared by several stories resolves to the first unwritten one. On a miss neither
    // the output pointer nor the current story changes.
    if (s.written || !lists(s.headlines, s.headlineCount, galley)) return false;
    *story = &s;
    galley->owner->stories->current = i;
    return (found = 1) != 0;
  });
  return found;
}

int storyOfText(DItem* galley, Story** story) {
  int found = 0;
  // Only the head of a chain can stand for a story's text; continuations are turned away before
  // the search.
  if (galley->galley.chainPrev) return 0;
  eachStory(galley->owner, [&](Story& s, int i) {
    if (s.written || s.textCount == 0 || s.texts[0] != galley) return false;
    *story = &s;
    galley->owner->stories->current = i;
    return (found = 1) != 0;
  });
  return found;
}

int pictureInStory(DItem* picture) {
  int found = 0;
  // Written stories count here, unlike in pictureNearStory.
  eachStory(picture->owner, [&](Story& s, int) { return (found = lists(s.pictures, s.pictureCount, picture)) != 0; });
  return found;
}

int pictureNearStory(DItem* picture) {
  int found = 0;
  eachStory(picture->owner, [&](Story& s, int) {
    found = !s.written && (lists(s.pictures, s.pictureCount, picture) || fpRectOverlap(&s.rect, &picture->rect));
    return found != 0;
  });
  return found;
}

int galleyOverlapsStory(DItem* galley) {
  int found = 0;
  eachStory(galley->owner, [&](Story& s, int) { return (found = !s.written && fpRectOverlap(&s.rect, &galley->rect)) != 0; });
  return found;
}

Story* storyContaining(DItem* galley) {
  if (!galley->owner || !galley->owner->stories) return nullptr;
  DItem* head = chainHead(galley);
  Story* found = nullptr;
  eachStory(galley->owner, [&](Story& s, int) {
    if (s.written) return false;
    // A continuation galley is found through its chain head even when the story does not list it.
    if (storyLists(s, galley) || storyLists(s, head)) found = &s;
    return found != nullptr;
  });
  return found;
}

DItem** findGalleysByBBox(TRVPage* page, const FPRect* rect, int* count) {
  *count = 0;
  const GalleyInfo* info = page->galleys;
  std::vector<DItem*> found;
  for (int i = 0; i < info->count; ++i) {
    DItem* g = info->items[i];
    // Continuations are left out, and so are heads of longer chains, which are running text rather
    // than small pieces inside a story.
    if (g->galley.chainPrev || (g->galley.chainNext && galleyWordCount(g) > kShortChainWords)) continue;
    // A galley of area 4000 with 3900 inside has a share of 0.975 and is kept; with 3700 inside it
    // has 0.925 and is dropped.
    if (share(g->rect, *rect) > kInsideShare) found.push_back(g);
  }
  // The spare element keeps the size above zero, so null means failure and an empty result is
  // still an array to free.
  auto* items = static_cast<DItem**>(trvMalloc(sizeof(DItem*) * (found.size() + 1), "Find galleys by bbox"));
  if (!items) return nullptr;
  std::copy(found.begin(), found.end(), items);
  *count = static_cast<int>(found.size());
  return items;
}

Story* bestStoryForGalley(DItem* galley) {
  Story* best = nullptr;
  float bestArea = 0;
  eachStory(galley->owner, [&](Story& s, int) {
    if (s.written || s.textCount == 0) return false;
    int count = 0;
    DItem** items = findGalleysByBBox(galley->owner, &s.rect, &count);
    const bool holds = items && lists(items, count, galley);
    std::free(items);
    const float area = fpRectArea(&s.rect);
    // The smallest holding story wins and the first wins a tie. A failed search counts as not
    // holding the galley.
    if (holds && (!best || area < bestArea)) {
      best = &s;
      bestArea = area;
    }
    return false;
  });
  return best;
}

DItem* nearestStoryGalley(Story* story, const FPRect* rect, float* distance) {
  *distance = kNoDistance;
  DItem* best = nullptr;
  // Ties go to the galley considered first, so headlines come before break-outs, texts and the
  // byline. The story's other galleys and its pictures are not measured.
  for (int i = 0; i < story->headlineCount; ++i) consider(story->headlines[i], rect, &best, distance);
  for (int i = 0; i < story->breakOutCount; ++i) consider(story->breakOuts[i], rect, &best, distance);
  for (int i = 0; i < story->textCount; ++i) consider(story->texts[i], rect, &best, distance);
  if (story->byline) {
    const int limit = story->byline->owner->galleys->count;
    int steps = 0;
    // The step limit ends the walk even if the chain links form a loop.
    for (DItem* g = story->byline; g && steps <= limit; g = g->galley.chainNext, ++steps) consider(g, rect, &best, distance);
  }
  return best;
}
