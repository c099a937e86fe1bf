#include "fvprobe/begin_edit.h"

#include "edit/undo/text_undo_switch.h"
#include "export/find/page_stories.h"

int probeBeginTextEdit(FPDoc* doc, TRVPage* layoutPage, std::vector<TLine*>* stories) {
  // Building stories records no fine-grained undo: there is nothing to
  // take back to before editing began.
  TextUndoOff off(doc);
  std::vector<PageStory> built;
  if (int rc = trvPageBuildStories(layoutPage, &built)) return rc;
  for (const PageStory& galley : built) stories->push_back(galley.first);
  return 0;
}
