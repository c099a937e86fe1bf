// The analysis' galley chains made the text tool's stories: a galley whose
// text runs on at the head of another column shares its story with it.
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "export/begin/begin_internal.h"

namespace {

// The link from `a` to `b` turns to another column: the two stand side by
// side. A galley that goes on below (the next block of the same column,
// a page number under the text) keeps a story of its own, so that an edit
// does not pour text into a block made for other text.
bool turnsToAnotherColumn(const DItem* a, const DItem* b) {
  return b->rect.left >= a->rect.right || b->rect.right <= a->rect.left;
}

}  // namespace

int linkChainedStories(const std::unordered_map<const DItem*, TLine*>& stories) {
  for (const auto& [galley, story] : stories) {
    if (galley->galley.chainPrev) continue;
    TLine* head = story;
    const DItem* prev = galley;
    const int limit = galley->owner->galleys ? static_cast<int>(stories.size()) : 0;
    int steps = 0;
    for (const DItem* next = galley->galley.chainNext; next && steps < limit;
         prev = next, next = next->galley.chainNext, ++steps) {
      const auto found = stories.find(next);
      if (found == stories.end() || !found->second->galley) continue;
      if (!turnsToAnotherColumn(prev, next)) {
        head = found->second;
        continue;
      }
      // Linked without an undo record: text-layout recording is off while
      // the stories are built, and the "Begin Edit" group stays as it is.
      fpTLLinkLines(fpTLLastLine(head), found->second->galley->firstLine);
      // Joined as the page stands: nothing of the story is edited yet.
      fpTLStoryClearModified(head);
    }
  }
  return 0;
}
