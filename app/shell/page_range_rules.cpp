/*
 * Checks what the page dialogs' fields hold and translates it into page numbers or indexes. The
 * range checks share one refusal, which sets the toolkit's error, shows the message and returns
 * the code, so a caller only has to keep its dialog open on a result other than 0. Go to Page
 * differs: it hands its message back as text and shows nothing itself. Pages are counted from 1 in
 * the answers and from 0 in the insertion index.
 */
#include "shell/page_range_rules.h"

#include <charconv>
#include <cstdlib>

#include "core/base/error_status.h"
#include "core/text/istr_convert.h"
#include "core/text/istr_numeric.h"
#include "shell/string_table.h"

const char* pageRangeWindowKey(PageRangeKind kind) {
  switch (kind) {
    case PageRangeKind::Delete: return "DeletePageDialog";
    case PageRangeKind::Extract: return "ExtractPageDialog";
    case PageRangeKind::Rotate: return "RotatePageDialog";
    case PageRangeKind::Crop: return "CropPageDialog";
    case PageRangeKind::Resize: return "ResizePageDialog";
    case PageRangeKind::Plain: break;
  }
  return "PageRangeDialog";
}

bool offersAllPages(PageRangeKind kind) {
  return kind == PageRangeKind::Rotate || kind == PageRangeKind::Crop || kind == PageRangeKind::Resize;
}

const char* currentRotationText(int rotationCode) {
  switch (rotationCode) {
    case 1: return appString(kStrRotation90);
    case 2: return appString(kStrRotation180);
    case 3: return appString(kStrRotation270);
    default: return appString(kStrRotation0);
  }
}

int readPageNumber(const std::string& text) {
  char16_t* wide = utf8toistrAlloc(text.c_str());
  const bool numeric = wide && istrIsNumeric(wide);
  // The converted text serves only the numeric test and is freed before any return; freeing null
  // is harmless when the conversion failed.
  std::free(wide);
  if (!numeric) return 0;
  // std::from_chars does not skip blanks, so leading ones are stepped over here.
  std::size_t start = text.find_first_not_of(" \t");
  int number = 0;
  if (start == std::string::npos) return 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), number);
  (void)end;
  // A number too large for int gives 0, which the range checks refuse because pages start at 1.
  return error == std::errc() ? number : 0;
}

int checkPageRange(const PageRangeQuestion& question, const PageRangeAnswer& answer) {
  // The first and last fields are ignored here, so they may hold anything once all pages are
  // chosen.
  if (answer.allPages && offersAllPages(question.kind)) return 0;
  const int count = question.pageCount;
  // The three comparisons together also keep the first page within the document, and a document of
  // 0 pages fails them for every range.
  bool valid = answer.first >= 1 && answer.last <= count && answer.last >= answer.first;
  if (question.kind == PageRangeKind::Delete && answer.first == 1 && answer.last == count) valid = false;
  return valid ? 0 : refusePageRange();
}

int refusePageRange() {
  trvSetError(kErrOutOfRange, "Page Range");
  appPrompt().message({loadStringA(kStrInvalidPageRange), loadStringA(kStrAppTitle), PromptIcon::Exclamation});
  return kErrOutOfRange;
}

const char* insertPagesTitle(const InsertPagesQuestion& question) {
  return question.path.empty() ? "Insert New Page" : "Insert Document";
}

int insertionPageIndex(const InsertPagesQuestion& question, const InsertPagesAnswer& answer, int* index) {
  switch (answer.place) {
    case InsertPlace::First: *index = 0; return 0;
    case InsertPlace::Last: *index = question.pageCount - 1; return 0;
    case InsertPlace::Page: break;
  }
  // On refusal the index is left unwritten, so it may be used only after a result of 0.
  if (answer.page < 1 || answer.page > question.pageCount) return refusePageRange();
  *index = answer.page - 1;
  return 0;
}

int checkReorder(int pageCount, const ReorderAnswer& answer) {
  const bool pages = answer.first >= 1 && answer.last <= pageCount && answer.last >= answer.first;
  if (!pages) return refusePageRange();
  // This must come before the target tests: with every page moved, any target in the document lies
  // inside the range and would be refused.
  if (reordersEveryPage(pageCount, answer)) return 0;
  if (answer.target < 1 || answer.target > pageCount) return refusePageRange();
  // For pages 3 to 5, targets 2 and 6 pass while 3, 4 and 5 fall through to the refusal.
  if (answer.target < answer.first || answer.target > answer.last) return 0;
  trvSetError(kErrOutOfRange, "Page Range Invalid");
  appPrompt().message({loadStringA(kStrReorderInsideRange), "Error", PromptIcon::Stop});
  return kErrOutOfRange;
}

bool reordersEveryPage(int pageCount, const ReorderAnswer& answer) {
  return answer.first == 1 && answer.last == pageCount;
}

std::string checkGoToPage(const std::string& text, int pageCount, int* page) {
  const std::size_t start = text.find_first_not_of(" \t");
  const std::size_t end = text.find_last_not_of(" \t");
  long long number = 0;
  // Blank text makes both ends equal, which the test below reports as no number.
  const char* first = start == std::string::npos ? text.data() : text.data() + start;
  const char* last = start == std::string::npos ? first : text.data() + end + 1;
  const auto [stop, error] = std::from_chars(first, last, number);
  // Leftover characters, as in "12a", count as no number. Digits too many for long long are all
  // consumed with a different error, so they get the range message instead.
  if (first == last || stop != last || error == std::errc::invalid_argument) return "Please enter a number.";
  if (error != std::errc() || number < 1 || number > pageCount)
    return "Enter an integer between 1 and " + std::to_string(pageCount) + ".";
  *page = static_cast<int>(number);
  return {};
}
