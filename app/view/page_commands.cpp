#include "view/page_commands.h"

#include <numeric>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/model/document_access.h"
#include "edit/query/select_query.h"
#include "shell/prompt.h"

const char* const kRotationChoices[3] = {"90 degrees anticlockwise", "90 degrees clockwise", "180 degrees"};

namespace {

constexpr const char* kImageFilter =
    "Image Files (*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.bmp)|*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.bmp;*.JPG;*.JPEG;*.PNG;"
    "*.TIF;*.TIFF;*.BMP|All Files (*.*)|*.*";
constexpr const char* kPdfFilter = "PDF Document (*.pdf)|*.pdf;*.PDF|All Files (*.*)|*.*";

}  // namespace

int PageCommands::AskRange(const char* title, bool withRotation, int* first, int* last, int* choice) {
  FPDoc* doc = view_->GetDocument();
  if (!doc || view_->GetPageNumber() < 0) return kErrOutOfRange;
  PageRangeQuestion question;
  question.title = title;
  question.pageCount = doc->pageCount;
  question.current = view_->GetPageNumber() + 1;
  if (withRotation) question.choices.assign(std::begin(kRotationChoices), std::end(kRotationChoices));
  PageRangeAnswer answer;
  if (!appPrompt().pageRange(question, &answer)) return kErrUserCancel;
  if (answer.first < 1 || answer.last < answer.first || answer.last > doc->pageCount) return kErrOutOfRange;
  *first = answer.first - 1;
  *last = answer.last - 1;
  *choice = answer.choice;
  return 0;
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
  return ops_->PlacePdf(path);
}

int PageCommands::OnDeletePages() {
  int first = 0, last = 0, choice = 0;
  if (int rc = AskRange("Delete Pages", false, &first, &last, &choice)) return rc;
  return ops_->DeletePages(last, last - first + 1);
}

int PageCommands::OnRotatePages() {
  int first = 0, last = 0, choice = 0;
  if (int rc = AskRange("Rotate Pages", true, &first, &last, &choice)) return rc;
  std::vector<int32_t> pages(static_cast<std::size_t>(last - first + 1));
  std::iota(pages.begin(), pages.end(), first);
  return ops_->RotatePages(pages, choice);
}

int PageCommands::OnExtractPages() {
  int first = 0, last = 0, choice = 0;
  if (int rc = AskRange("Extract Pages", false, &first, &last, &choice)) return rc;
  return ops_->ExtractPages(first, last - first + 1);
}
