// The page view's page operations run on a document from a list of steps
// (as the application's page dialogs and the probe's pageops run them):
// deleting, rotating, cropping, re-ordering and resizing pages, inserting
// blank pages and the pages of a file, extracting pages, undoing; then the
// document saved: the written content must read back as its lists, the
// file must open again. Refusals are allowed; faults are not, and no step
// may leave the document without a page.
// Bytes: the number of steps (at most kMostSteps), three bytes a step (the
// operation, two arguments taken within the pages there are), then the
// document.
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/model/document_access.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "layout_input.h"
#include "shell/scripted_prompt.h"
#include "view/page_operations.h"
#include "view/page_units.h"
#include "view/whole_page_view.h"

namespace {

constexpr int kMostSteps = 12;

struct Step {
  uint8_t op, a, b;
};

int pageOf(FPDoc* doc, uint8_t value) { return doc->pageCount > 0 ? value % doc->pageCount : 0; }

void runStep(PageOperations& ops, WholePageView& view, FPDoc* doc, const std::string& self, const Step& s) {
  const int a = pageOf(doc, s.a), b = pageOf(doc, s.b);
  switch (s.op % 10) {
    case 0: view.GoToPage(a + 1); break;
    case 1: ops.DeletePages(a, std::min(a + 1, s.b % 3 + 1)); break;
    case 2: ops.RotatePages({a}, s.b % 3); break;
    case 3: {
      const FPRect rect = {float(s.b) * 3 + 20, float(s.b), 0, float(s.b) * 2 + 20};
      ops.CropPages({a}, s.b & 1 ? &rect : nullptr);
      break;
    }
    case 4: ops.ReorderPages(a, 1, b, s.b & 1); break;
    case 5: ops.ResizePages(kUnitPercent, float(s.b % 8 + 1) * 25, float(s.b / 8 % 8 + 1) * 25, a, 1); break;
    case 6: ops.InsertBlankPages(a, s.b & 1); break;
    case 7: {
      PageRange range{};
      pageRangeAdd(&range, s.b % 4, s.b % 4 + s.a % 3);
      ops.InsertPdfPages(self, &range, a, s.b & 1);
      break;
    }
    case 8: ops.ExtractPages(a, std::min(doc->pageCount - a, s.b % 3 + 1)); break;
    default:
      if (fpSelectCanUndo(fpDocGetSelect(doc))) fpUndoInfoFree(fpSelectUndoStep(fpDocGetSelect(doc)));
  }
  trvClearError();
  if (doc->pageCount < 1) folvo::fuzz::checkFailed("a page operation left the document without a page");
}

}  // namespace

int fuzzPageOps(const uint8_t* data, size_t size) {
  static const folvo::fuzz::RunFolder folder;
  if (!folvo::fuzz::layoutReady() || !folder.ready()) return 0;
  folvo::fuzz::InputBytes in(data, size);
  std::vector<Step> steps(in.byte() % (kMostSteps + 1));
  for (Step& s : steps) s = {in.byte(), in.byte(), in.byte()};
  {
    folvo::fuzz::LayoutInput input(folder, in.rest(), in.restSize(), false);
    FPDoc* doc = input.pdf();
    if (doc && doc->pageCount > 0) {
      ScriptedPrompt prompt;
      prompt.fileName = folder.file("extract.pdf");
      WholePageView view(doc);
      PageOperations ops(&view);
      for (const Step& s : steps) runStep(ops, view, doc, input.path(), s);
      folvo::fuzz::saveAndReopen(folder, doc);
    }
  }
  folder.empty();
  return 0;
}
