#include "fvprobe/begin_edit.h"

#include "core/base/error_status.h"
#include "core/objects/object_make.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"
#include "edit/undo/text_undo_switch.h"
#include "export/find/page_stories.h"

namespace {

// Ends each paragraph with a paragraph end holding a style of its first
// character's font and size.
int markParagraphs(FPDoc* doc, const PageStory& galley) {
  for (TLine* last : galley.paraLasts) {
    if (int rc = fpTLSetLineEnd(last, kTLParaEnd)) return rc;
    VisObj* end = nullptr;
    fpTLGetParaDict(last, &end);
    TLine* first = fpTLParaFirstLine(last);
    FPDict* style = fpDocCreateStyle(doc, nullptr, fpVisText(first->nodes[0])->font, first->size);
    if (!end || !style) return trvGetError() ? trvGetError() : kErrInternal;
    end->tag = fpObjMakeDict(style);
  }
  return 0;
}

int deriveParagraphs(const PageStory& galley) {
  for (TLine* last : galley.paraLasts) {
    TLine* first = fpTLParaFirstLine(last);
    if (int rc = fpTLDeriveAlignment(first)) return rc;
    if (int rc = fpTLDeriveLeading(first)) return rc;
  }
  fpTLDeriveParaGeometry(galley.first);
  return fpTLDeriveSpaceAfter(galley.first);
}

}  // namespace

int probeBeginTextEdit(FPDoc* doc, TRVPage* layoutPage, std::vector<TLine*>* stories) {
  // Building stories records no fine-grained undo: there is nothing to
  // take back to before editing began.
  TextUndoOff off(doc);
  std::vector<PageStory> built;
  if (int rc = trvPageBuildStories(layoutPage, &built)) return rc;
  for (const PageStory& galley : built) {
    if (!galley.paraLasts.empty()) {
      if (int rc = markParagraphs(doc, galley)) return rc;
      if (int rc = deriveParagraphs(galley)) return rc;
    }
    stories->push_back(galley.first);
  }
  return 0;
}
