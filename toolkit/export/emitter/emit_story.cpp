// Writing a story through the "Story" scheme: the story's items become the
// toolkit's current items and the scheme's role macros write them.
#include <algorithm>
#include <vector>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "analysis/stories/stories.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "export/emitter/emit_state_internal.h"
#include "export/roles/proforma.h"

namespace {

// The story's items in the order the scheme's items are listed: headlines,
// text, pictures, other roles, break-outs, byline; an item written earlier
// (a galley of a chain already read) is left out, so that clearing the
// written marks of the listed items does not write it twice.
std::vector<DItem*> storyItems(const Story* story) {
  std::vector<DItem*> items(story->headlines, story->headlines + story->headlineCount);
  items.insert(items.end(), story->texts, story->texts + story->textCount);
  items.insert(items.end(), story->pictures, story->pictures + story->pictureCount);
  items.insert(items.end(), story->others, story->others + story->otherCount);
  items.insert(items.end(), story->breakOuts, story->breakOuts + story->breakOutCount);
  if (story->byline) items.push_back(story->byline);
  items.erase(std::remove_if(items.begin(), items.end(), [](const DItem* item) { return item->written; }), items.end());
  return items;
}

// Items of roles the scheme does not name (break-outs, say) follow the
// story rather than being lost.
int writeLeftOver(EmitState* state, const std::vector<DItem*>& items) {
  for (DItem* item : items) {
    if (item->written) continue;
    const int rc = item->kind == kItemPicture ? emitPicture(state, item) : emitGalley(state, item);
    if (rc) return rc;
  }
  return 0;
}

int applyStoryScheme(EmitState* state, const std::vector<DItem*>& items) {
  const int scheme = trvProFormaIndex("Story");
  if (scheme < 0) return trvSetError(kErrOutOfRange, "ProForma id out of range");
  trvClearDItems();
  if (int rc = trvAddDItems(items.data(), static_cast<int>(items.size()))) return rc;
  const int rc = trvDocApplyProForma(state->page->doc, scheme, state->style);
  trvClearDItems();
  return rc;
}

}  // namespace

int emitStory(EmitState* state, Story* story) {
  if (story->written) return 0;
  story->written = 1;
  const std::vector<DItem*> items = storyItems(story);
  if (items.empty()) return 0;
  if (int rc = applyStoryScheme(state, items)) return rc;
  return writeLeftOver(state, items);
}

Story* storyOfGalley(DItem* galley) {
  Story* story = nullptr;
  if (storyOfHeadline(galley, &story)) return story;
  story = storyContaining(galley);
  if (!story) return nullptr;
  const bool text = std::find(story->texts, story->texts + story->textCount, galley) != story->texts + story->textCount;
  return text ? story : nullptr;
}
