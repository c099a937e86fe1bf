/*
 * Runs the page commands that need more than a plain range: where to insert, how to re-order, what
 * size, and which pages to crop. Each command first makes sure a page is shown, asks through the
 * prompt, checks the answer against the page count and only then calls PageOperations with indices
 * from 0. The two insert commands share AskPosition and the two crop commands share
 * CropWithDialog.
 */
#include "view/page_menu_commands.h"

#include <numeric>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "core/geometry/rect.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "shell/page_range_rules.h"
#include "shell/prompt.h"
#include "view/page_commands.h"
#include "view/page_units.h"

const char* const kPositionChoices[2] = {"After", "Before"};

namespace {

// Both ends count from 1 and are included: 3 to 5 fails in a document of 4 pages, and so does 5 to
// 3.
bool withinDocument(int first, int last, int count) { return first >= 1 && first <= last && last <= count; }

}  // namespace

int PageMenuCommands::AskPosition(const std::string& path, int* position, bool* before) {
  FPDoc* doc = view_->GetDocument();
  if (!doc || view_->GetPageNumber() < 0) return kErrOutOfRange;
  const InsertPagesQuestion question{path, doc->pageCount, view_->GetPageNumber() + 1};
  InsertPagesAnswer answer;
  if (!appPrompt().insertPages(question, &answer)) return kErrUserCancel;
  // insertionPageIndex turns the answer into an index from 0 or an error. `before` is set only
  // after it succeeds, so callers read both only on 0.
  if (int rc = insertionPageIndex(question, answer, position)) return rc;
  *before = answer.before;
  return 0;
}

int PageMenuCommands::InsertDocumentWithDialog(const std::string& path) {
  int position = 0;
  bool before = false;
  if (int rc = AskPosition(path, &position, &before)) return rc;
  return ops_->InsertPdfPages(path, nullptr, position, before);
}

int PageMenuCommands::OnNewPage() {
  int position = 0;
  bool before = false;
  if (int rc = AskPosition({}, &position, &before)) return rc;
  return ops_->InsertBlankPages(position, before);
}

int PageMenuCommands::OnReorderPages() {
  FPDoc* doc = view_->GetDocument();
  if (!doc || view_->GetPageNumber() < 0) return kErrOutOfRange;
  ReorderAnswer answer;
  if (!appPrompt().reorderPages(doc->pageCount, view_->GetPageNumber() + 1, &answer)) return kErrUserCancel;
  const int count = doc->pageCount;
  if (int rc = checkReorder(count, answer)) return rc;
  // Moving all the pages together would leave their order as it was, so this counts as done
  // without touching the document.
  if (reordersEveryPage(count, answer)) return 0;
  return ops_->ReorderPages(answer.first - 1, answer.last - answer.first + 1, answer.target - 1, answer.before);
}

int PageMenuCommands::OnResizePages() {
  FPDoc* doc = view_->GetDocument();
  if (!doc || view_->GetPageNumber() < 0) return kErrOutOfRange;
  ResizeQuestion question{doc->pageCount, view_->GetPageNumber() + 1};
  // The size shown at first is that of the current page. If the page cannot be read, the question
  // keeps its default size and is asked anyway.
  if (FPPage* page = fpDocGetPage(doc, view_->GetPageNumber())) {
    const ShownPageSize shown = shownPageSize(*fpPageGetMediaBox(page), fpPageGetRotation(page));
    fpPageRelease(page);
    question.pageWidth = shown.width;
    question.pageHeight = shown.height;
  }
  ResizeAnswer answer;
  if (!appPrompt().resizePages(question, &answer)) return kErrUserCancel;
  // Written as !(x > 0) rather than x <= 0 so that a size that is not a number is refused too.
  if (!withinDocument(answer.first, answer.last, doc->pageCount) || !(answer.width > 0) || !(answer.height > 0))
    return kErrOutOfRange;
  return ops_->ResizePages(answer.unit, answer.width, answer.height, answer.first - 1, answer.last - answer.first + 1);
}

int PageMenuCommands::ShowCropDialogAll() { return CropWithDialog("Remove Crop", nullptr); }

int PageMenuCommands::ShowCropDialogRect(const FPRect* rect) {
  // A null or empty rectangle has nothing to crop to and turns into the removal command, under
  // that title.
  if (!rect || fpRectIsNull(rect)) return ShowCropDialogAll();
  return CropWithDialog("Crop Pages", rect);
}

int PageMenuCommands::CropWithDialog(const char* title, const FPRect* rect) {
  FPDoc* doc = view_->GetDocument();
  if (!doc || view_->GetPageNumber() < 0) return kErrOutOfRange;
  PageRangeQuestion question;
  question.kind = PageRangeKind::Crop;
  question.title = title;
  question.pageCount = doc->pageCount;
  question.current = view_->GetPageNumber() + 1;
  PageRangeAnswer answer;
  if (!appPrompt().pageRange(question, &answer)) return kErrUserCancel;
  if (int rc = checkPageRange(question, answer)) return rc;
  // A null `rect` is passed on as it is: CropPages takes it as the wish to remove the crop box.
  return ops_->CropPages(pageIndexList(answer, doc->pageCount), rect);
}
