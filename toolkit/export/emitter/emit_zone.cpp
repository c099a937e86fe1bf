// Writing a zone of a page, item by item in reading order.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "analysis/captions/captions.h"
#include "analysis/driver/page_analyse.h"
#include "analysis/stories/stories.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/zones/page_zone.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_layers.h"
#include "export/emitter/emit_state_internal.h"
#include "export/links/link_rects.h"
#include "export/style/trv_style.h"

namespace {

using ListPtr = ScopedFree<DisplayEntry>;

// Writes a zone by collecting its unwritten items, sorting them, flattening galley chains and
// handing each item to the writer for its kind; an item of another zone makes the walk descend
// into that zone. The page section and the link targets belong to zone 0 alone. This pointer names
// the state of the walk in progress, so that table and single-item writers called from within it
// continue the same output. Scoped objects set and restore it, and so must end in reverse order of
// their creation.
EmitState* gCurrentState = nullptr;

bool zoneWritten(const EmitState* state, int zone) {
  return std::find(state->writtenZones.begin(), state->writtenZones.end(), zone) != state->writtenZones.end();
}

int emitZoneIn(EmitState* state, int zoneId, float share);

int walkList(EmitState* state, DisplayEntry* list, int count, int zoneId, float share) {
  // The caller makes sure that count is above 0. A share of 0.5 over 4 entries advances the
  // progress by 0.125 each.
  const float step = share / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    if (trvProgressAdvance(trvGetProgress(), step)) return kErrUserCancel;
    DItem* item = list[i].item;
    // The first item of a nested zone writes that whole zone; its later items find it written and
    // do nothing. It gets share 0 because this list's steps already count its entries.
    const int rc = item->zone == zoneId ? emitItem(state, item) : emitZoneIn(state, item->zone, 0);
    if (rc) return rc;
  }
  return 0;
}

// Unless the document keeps its articles' order, items lying between chained
// galleys are read between them.
int readBetweenGalleys(TRVPage* page, ListPtr* list, int* count, int zoneId) {
  if (page->doc->flags & kDocArticleSorting) return 0;
  DisplayEntry* flat = sortBetweenGalleys(list->get(), count, zoneId);
  // On failure the old array still belongs to the list, so it is released only after this test.
  if (!flat) return trvGetError();
  list->release();  // freed by the flattening
  list->reset(flat);
  return 0;
}

FPRect zoneRect(TRVPage* page, int zoneId) {
  const PageZone* zone = pageZoneFind(page, zoneId);
  return zone ? zone->rect : page->analysisBox;
}

int emitZoneIn(EmitState* state, int zoneId, float share) {
  TRVPage* page = state->page;
  if (!pageZoneFind(page, zoneId) || zoneWritten(state, zoneId)) return 0;
  // Must come before the list is built, since the list takes only the heads of chains and a cut
  // makes new heads.
  if (zoneId == 0 && !(page->doc->flags & kDocArticleSorting)) cutChainsAgainstReadingOrder(page);
  // A zone with nothing left to write (a page without text) still opens
  // and closes its page, with the anchors links lead to.
  int count = 0;
  // A null list means either no items or a failure, and only the error status tells them apart, so
  // an older error must not linger.
  trvClearError();
  ListPtr list(buildDisplayList(page, zoneId, &count));
  if (!list)
    if (int rc = trvGetError()) return rc;
  // From here on errors are carried in rc instead of returned, so that the previous style is
  // always restored.
  TRVStyle* previous = trvSetActiveStyle(state->style);
  page->outputRect = zoneRect(page, zoneId);
  int rc = zoneId == 0 ? emitSection(page->doc, state->style, kSectionPage, 1) : 0;
  if (rc == 0 && zoneId == 0) rc = writePendingPageTarget(page, state->style);
  if (rc == 0) {
    // Recorded before the walk, so that a nested zone whose list leads back here does not write it
    // again.
    state->writtenZones.push_back(zoneId);
    if (count > 0) {
      sortDisplayList(page, list.get(), count);
      rc = readBetweenGalleys(page, &list, &count, zoneId);
      if (rc == 0) rc = walkList(state, list.get(), count, zoneId, share);
    }
  }
  // The items moved the output rectangle; the closing texts get the zone's again.
  page->outputRect = zoneRect(page, zoneId);
  // Anchors the page's text did not reach still close the page, so that a
  // link into it never leads nowhere.
  if (rc == 0 && zoneId == 0) rc = writeRemainingPageTargets(page, state->style);
  if (rc == 0 && zoneId == 0) rc = emitSection(page->doc, state->style, kSectionPage, 0);
  trvSetActiveStyle(previous);
  return rc;
}

}  // namespace

int emitItem(EmitState* state, DItem* item) {
  if (item->kind == kItemTable) return tableWrite(item, state->style, 0);
  // A story's picture is left to emitStory, which lists it with the story's other items.
  if (item->kind == kItemPicture) return pictureInStory(item) ? 0 : emitPicture(state, item);
  if (item->kind == kItemWidget) return outputFormField(item, state->style);
  if (item->kind != kItemGalley) return trvSetError(kErrUnexpectedFormat, "Unknown display item");
  // The first galley met writes the entire story; for its later ones emitStory returns at once.
  if (Story* story = storyOfGalley(item)) return emitStory(state, story);
  // A caption is written with its picture.
  if (item->galley.paraCount > 0 && (item->galley.paras[0]->flags & kLineCaption)) return 0;
  const int rc = emitGalley(state, item);
  item->written = 1;
  return rc;
}

int emitZone(TRVPage* page, TRVStyle* style, int zone, float share) {
  // Starts with no last line and no written zones, so gaps and the zone check do not carry over
  // from an earlier call.
  EmitState state{page, style, nullptr, nullptr, {}};
  ScopedEmitState current(&state);
  return emitZoneIn(&state, zone, share);
}

ScopedEmitState::ScopedEmitState(EmitState* state) : previous_(gCurrentState) { gCurrentState = state; }

ScopedEmitState::~ScopedEmitState() { gCurrentState = previous_; }

// Relies on the member order own, state, current: the last initializer reads the other two. The
// state is still null there when none matched, hence the choice is made twice.
ItemEmitState::ItemEmitState(TRVPage* page, TRVStyle* style)
    : own{page, style, nullptr, nullptr, {}}, state(currentEmitState(page, style)), current(state ? state : &own) {
  if (!state) state = &own;
}

EmitState* currentEmitState(const TRVPage* page, const TRVStyle* style) {
  // Both must match: another page or style would otherwise measure its gaps from lines that are
  // not its own.
  return gCurrentState && gCurrentState->page == page && gCurrentState->style == style ? gCurrentState : nullptr;
}

int trvPageExportText(TRVPage* page, TRVStyle* style, int zone, float share) {
  if (int rc = trvPageAnalyse(page)) return rc;
  return emitZone(page, style, zone, share);
}

int outputDItem(DItem* item, TRVStyle* style, int flag) {
  if (item->kind != kItemGalley && item->kind != kItemTable && item->kind != kItemPicture && item->kind != kItemWidget)
    return trvSetError(kErrUnexpectedFormat, "Unknown display item");
  TRVDoc* doc = item->owner->doc;
  const int32_t page = doc->currentPage;
  // Set only after the kind test, whose early return would leave it changed; both it and the
  // active style are put back below.
  doc->currentPage = item->owner->index;
  TRVStyle* previous = trvSetActiveStyle(style);
  ItemEmitState writing(item->owner, style);
  EmitState* state = writing.state;
  const int rc = item->kind == kItemGalley  ? emitGalley(state, item)
                 : item->kind == kItemTable   ? tableWrite(item, style, flag)
                 : item->kind == kItemPicture ? emitPicture(state, item)
                                              : outputFormField(item, style);
  trvSetActiveStyle(previous);
  doc->currentPage = page;
  item->written = 1;
  return rc;
}

int outputGalley(TRVStyle* style, DItem* galley) {
  // This state is not made current, so currentEmitState does not hand it out while the galley is
  // written.
  EmitState state{galley->owner, style, nullptr, nullptr, {}};
  return emitGalley(&state, galley);
}
