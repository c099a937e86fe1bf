// Pictures and galleys of other roles added to the stories they lie in.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "analysis/captions/captions.h"
#include "analysis/dividers/dividers.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/items/item_roles.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/stories/stories.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_layers.h"

namespace {

// Gives stories the pictures and the galleys of other roles that lie in or near them. Pictures go
// first by shared area; captioned strays are then matched by distance, leaving out those a story
// already lists. Each picture added widens its story's rectangle, and the galley search and later
// overlap tests read that same rectangle, so the order of the calls affects what a story takes in.
// Stories flagged as written gain nothing.
constexpr float kPictureShare = 0.5f;
constexpr float kStrayDistance = 108;

FPPoint centreOf(const FPRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

bool listed(DItem* const* items, int count, const DItem* item) {
  return std::find(items, items + count, item) != items + count;
}

bool storyLists(const Story& s, const DItem* g) {
  return listed(s.headlines, s.headlineCount, g) || s.byline == g || listed(s.breakOuts, s.breakOutCount, g) ||
         listed(s.texts, s.textCount, g) || listed(s.others, s.otherCount, g);
}

// Callers must have checked that pictureCount is below kStoryPictures.
void addPicture(Story* s, DItem* picture) {
  s->pictures[s->pictureCount++] = picture;
  fpRectUnion(&s->rect, &s->rect, &picture->rect);
}

// The role is one of the story template's (the active template, else "Story").
bool schemeRole(uint8_t role) {
  const auto has = trvExportServices()->proFormaHasRole;
  // With no service to ask, no role counts as the scheme's and no galley is added.
  if (!has) return false;
  int proForma = trvGetProFormaId();
  if (proForma < 0) proForma = trvProFormaIndex("Story");
  return proForma >= 0 && has(proForma, role);
}

}  // namespace

int addPicturesToStories(TRVPage* page) {
  StoryArea* area = page->stories;
  for (DItem* picture = page->pictures; area && picture; picture = picture->next) {
    const float pictureArea = fpRectArea(&picture->rect);
    if (pictureArea <= 0) continue;
    Story* best = nullptr;
    float bestArea = 0;
    for (int i = 0; i < area->count; ++i) {
      Story& s = area->stories[i];
      FPRect common;
      if (s.written || !fpRectIntersect(&common, &s.rect, &picture->rect)) continue;
      // The strict comparison leaves a tie with the earlier story.
      if (fpRectArea(&common) > bestArea) {
        bestArea = fpRectArea(&common);
        best = &s;
      }
    }
    // A picture of 100 by 80 has area 8000, so the best story must cover more than 4000 of it. If
    // that story is full the picture stays unplaced; the next best is not tried.
    if (best && bestArea > kPictureShare * pictureArea && best->pictureCount < kStoryPictures) addPicture(best, picture);
  }
  return 0;
}

int addRoleGalleysToStories(TRVPage* page) {
  StoryArea* area = page->stories;
  for (int i = 0; area && i < area->count; ++i) {
    Story& s = area->stories[i];
    if (s.written || s.textCount == 0) continue;
    int count = 0;
    GalleyArray found(findGalleysByBBox(page, &s.rect, &count));
    if (!found) return trvGetError();
    for (int k = 0; k < count && s.otherCount < kStoryOthers; ++k) {
      DItem* g = found.get()[k];
      if (!schemeRole(g->role) || roleIsCaption(g->role) || storyLists(s, g)) continue;
      Story* best = bestStoryForGalley(g);
      // Where stories overlap, the galley waits for the smallest one that holds it.
      if (best && best != &s) continue;
      s.others[s.otherCount++] = g;
    }
  }
  return 0;
}

void placeStrayPictures(TRVPage* page) {
  StoryArea* area = page->stories;
  for (DItem* picture = page->pictures; area && picture; picture = picture->next) {
    const DItem* caption = firstCaptionGalley(picture);
    if (!caption || captionNamesEps(picture) || pictureInStory(picture) || pictureNearStory(picture)) continue;
    Story* best = nullptr;
    float bestDistance = kStrayDistance;
    for (int i = 0; i < area->count; ++i) {
      Story& s = area->stories[i];
      if (s.written || s.textCount == 0) continue;
      float distance = 0;
      DItem* nearest = nearestStoryGalley(&s, &picture->rect, &distance);
      // A distance of exactly 108 still qualifies for the first candidate; later ones must be
      // strictly nearer.
      if (!nearest || distance > bestDistance || (best && distance == bestDistance)) continue;
      const FPPoint p = centreOf(picture->rect), g = centreOf(nearest->rect);
      if (verticalRuleBetween(page, &p, &g) || horizontalRuleBetween(page, &p, &g)) continue;
      if (caption->zone != s.texts[0]->zone) continue;
      best = &s;
      // The limit tightens only after the rule and zone tests pass, so a nearer story behind a
      // rule does not shut out a farther one.
      bestDistance = distance;
    }
    if (best && best->pictureCount < kStoryPictures) addPicture(best, picture);
  }
}
