/*
 * Asks the user for what a page command needs, a file or a range of pages, and hands the answer to
 * PageOperations. AskRange and AskImage refuse before asking when no page is shown, and a non-zero
 * code from either ends the command before anything is changed. Questions and answers count pages
 * from 1 while the operations take indices from 0, so the range commands convert on the way.
 */
#include "view/page_commands.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "edit/query/select_query.h"
#include "shell/page_range_rules.h"
#include "shell/prompt.h"

const char* const kRotationChoices[3] = {"Counterclockwise 90 degrees", "Clockwise 90 degrees", "180 degrees"};

namespace {

// Labels and pattern lists alternate, split by '|'. The patterns come in both cases so that a name
// such as SCAN.JPG is still listed where case counts.
constexpr const char* kImageFilter =
    "Image Files (*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.bmp)|*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.bmp;*.JPG;*.JPEG;*.PNG;"
    "*.TIF;*.TIFF;*.BMP|All Files (*.*)|*.*";
constexpr const char* kPdfFilter = "PDF Document (*.pdf)|*.pdf;*.PDF|All Files (*.*)|*.*";

// The rotation code of page `index` as its record's space holds it.
int pageRotationCode(FPDoc* doc, int index) {
  FPPage* page = fpDocGetPage(doc, index);
  if (!page) {
    // An unreadable page gives code 0 and its error is cleared: the code only feeds the note of
    // the question, which can be asked all the same.
    trvClearError();
    return 0;
  }
  QuadSpace space{};
  fpPageCopyQuadSpace(page, &space);
  fpPageRelease(page);
  return space.rotation;
}

}  // namespace

std::vector<int32_t> pageIndexList(const PageRangeAnswer& answer, int pageCount) {
  // Pages 3 to 5 become 2, 3, 4. A last page before the first gives an empty list, as the length
  // is held at 0 or more.
  const int first = answer.allPages ? 0 : answer.first - 1;
  const int last = answer.allPages ? pageCount - 1 : answer.last - 1;
  std::vector<int32_t> pages(static_cast<std::size_t>(std::max(last - first + 1, 0)));
  std::iota(pages.begin(), pages.end(), first);
  return pages;
}

int PageCommands::AskRange(PageRangeKind kind, const char* title, PageRangeAnswer* answer) {
  FPDoc* doc = view_->GetDocument();
  if (!doc || view_->GetPageNumber() < 0) return kErrOutOfRange;
  PageRangeQuestion question;
  question.kind = kind;
  question.title = title;
  question.pageCount = doc->pageCount;
  question.current = view_->GetPageNumber() + 1;
  if (kind == PageRangeKind::Rotate) {
    question.choices.assign(std::begin(kRotationChoices), std::end(kRotationChoices));
    question.initialChoice = kRotateClockwise;
    question.note = currentRotationText(pageRotationCode(doc, view_->GetPageNumber()));
  }
  if (!appPrompt().pageRange(question, answer)) return kErrUserCancel;
  // `answer` is filled even when this check fails, so callers may use it only after a result of 0.
  return checkPageRange(question, *answer);
}

int PageCommands::AskImage(std::string* path) {
  if (!view_->GetDocument() || view_->GetPageNumber() < 0) return kErrOutOfRange;
  return appPrompt().openFileName({"Insert Image", kImageFilter}, path) ? 0 : kErrUserCancel;
}

int PageCommands::OnInsertImage() {
  std::string path;
  if (int rc = AskImage(&path)) return rc;
  return ops_->InsertImageFile(path, nullptr);
}

bool PageCommands::HasSingleImage() const {
  return fpSelectIsSingleImage(fpDocGetSelect(view_->GetDocument())) == 1;
}

int PageCommands::OnReplaceImage() {
  // The document is tested first, because HasSingleImage goes straight to its selection.
  if (!view_->GetDocument() || !HasSingleImage()) return kErrInvalidArgument;
  VisObj* image = fpSelectGetFirstImage(fpDocGetSelect(view_->GetDocument()));
  std::string path;
  if (int rc = AskImage(&path)) return rc;
  return ops_->InsertImageFile(path, image);
}

int PageCommands::OnPlacePdf() {
  if (!view_->GetDocument() || view_->GetPageNumber() < 0) return kErrOutOfRange;
  std::string path;
  if (!appPrompt().openFileName({"Place PDF", kPdfFilter}, &path)) return kErrUserCancel;
  return ops_->PlacePdfFromFile(path);
}

int PageCommands::OnDeletePages() {
  PageRangeAnswer answer;
  if (int rc = AskRange(PageRangeKind::Delete, "Delete Pages", &answer)) return rc;
  // DeletePages works backwards and so takes the last index and a count: pages 3 to 5 become 4 and
  // 3.
  return ops_->DeletePages(answer.last - 1, answer.last - answer.first + 1);
}

int PageCommands::OnRotatePages() {
  PageRangeAnswer answer;
  if (int rc = AskRange(PageRangeKind::Rotate, "Rotate Pages", &answer)) return rc;
  return ops_->RotatePages(pageIndexList(answer, view_->GetDocument()->pageCount), answer.choice);
}

int PageCommands::OnExtractPages() {
  PageRangeAnswer answer;
  if (int rc = AskRange(PageRangeKind::Extract, "Extract Pages", &answer)) return rc;
  // Here the first index goes with the count: pages 3 to 5 become 2 and 3.
  return ops_->ExtractPages(answer.first - 1, answer.last - answer.first + 1);
}
