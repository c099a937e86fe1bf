// The analysis' galley chains made the text tool's stories: a galley whose
// text runs on in another galley of the page shares its story.
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "export/begin/begin_internal.h"

int linkChainedStories(const std::unordered_map<const DItem*, TLine*>& stories) {
  for (const auto& [galley, story] : stories) {
    if (galley->galley.chainPrev) continue;
    TLine* head = story;
    const int limit = galley->owner->galleys ? static_cast<int>(stories.size()) : 0;
    int steps = 0;
    for (const DItem* next = galley->galley.chainNext; next && steps < limit; next = next->galley.chainNext, ++steps) {
      const auto found = stories.find(next);
      if (found == stories.end() || !found->second->galley) continue;
      // Linked without an undo record: text-layout recording is off while
      // the stories are built, and the "Begin Edit" group stays as it is.
      fpTLLinkLines(fpTLLastLine(head), found->second->galley->firstLine);
    }
    // Joined as the page stands: nothing of the story is edited yet.
    fpTLStoryClearModified(head);
  }
  return 0;
}
