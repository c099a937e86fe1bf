// Dating and numbering the output: TODAY, TOMORROW and YESTERDAY (the
// expander's first target), PAGENUM, PAGECOUNT, PAGELABEL and STORY_NUM.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "export/macro/srep_write.h"
#include "export/macros/date_macros.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/macro_text.h"
#include "export/macros/named_macro.h"
#include "export/macros/page_labels.h"

namespace {

// An int takes at most 11 characters with its sign, and macroPutFormatted asks for more than this
// many units.
constexpr std::ptrdiff_t kNumberRoom = 11;
constexpr int kOffsetBytes = 20;
// Bounds both the format read from the argument and the finished date, whose buffer also holds the
// terminator.
constexpr std::size_t kDateBytes = 100;
constexpr std::size_t kLabelUnits = 99;
constexpr long kSecondsADay = 86400;

// The day offsets of TODAY, TOMORROW and YESTERDAY.
constexpr int kDayOffsets[] = {0, 1, -1};

// Unlike macroPutFormatted, this measures the text itself, so an exact fit is accepted, and a
// failure carries a message.
int putWide(char16_t** cur, char16_t* end, const std::string& text, const char* message) {
  if (static_cast<std::ptrdiff_t>(text.size()) > end - *cur) return trvSetError(kErrBufferTooSmall, "%s", message);
  return macroPutAscii(cur, end, text.c_str());
}

int expandDate(const NamedMacro* macro, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc > 1) return trvSetError(kErrTooManyArguments, "Too many parameters for date macro");
  // `which` indexes kDayOffsets, so TOMORROW (1) adds 86400 seconds and YESTERDAY (2) takes them
  // away.
  const std::time_t when = std::time(nullptr) + kDayOffsets[macro->which] * kSecondsADay;
  std::tm local{};
  localtime_r(&when, &local);
  const std::string format = argc == 1 ? macroArgBytes(argv[0], kDateBytes) : "%d/%m/%Y";
  char text[kDateBytes];
  // strftime returns 0 when the date does not fit, and the buffer's contents are then unspecified;
  // emptying it makes the macro write nothing.
  if (std::strftime(text, sizeof text, format.c_str(), &local) == 0) text[0] = '\0';
  return putWide(cur, end, text, "dateGenerate");
}

// The argument as an integer offset: no number reads as 0.
int offsetArg(const char16_t* text) {
  // The result of the read is ignored on purpose of the rule above: a failed read leaves 0.
  double value = 0;
  macroNumberArg(text, kOffsetBytes, &value);
  // The fraction is dropped towards zero, so -2.7 is -2, and the bounds keep a huge number within
  // an int: 5e12 becomes 1000000000.
  return static_cast<int>(std::clamp(std::trunc(value), -1e9, 1e9));
}

// A counted number (page or story) from 1, with an optional offset that
// keeps it within 1 to `count`.
int putCounted(char16_t** cur, char16_t* end, int current, int count, int argc, char16_t** argv) {
  // `current` counts from 0. Index 2 of 6 pages gives 3, written "03"; with the offset 5 it is 8,
  // held to 6. Without an argument nothing is clamped. The upper bound is at least 1 because
  // std::clamp needs its bounds in order, even with a count of 0.
  long number = current + 1;
  if (argc == 1) number = std::clamp<long>(number + offsetArg(argv[0]), 1, std::max(count, 1));
  return macroPutFormatted(cur, end, kNumberRoom, "%02ld", number);
}

int expandPageNum(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc > 1) return trvSetError(kErrTooManyArguments, "Too many arguments for PAGENUM macro");
  // Passing this check also means that a document is active, so `doc` below is not null.
  if (int rc = macroNeedsPage("PAGENUM")) return rc;
  const TRVDoc* doc = trvGetActiveDoc();
  return putCounted(cur, end, doc->currentPage, doc->pageCount, argc, argv);
}

int expandPageCount(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  if (int rc = macroNeedsDocument("PAGECOUNT")) return rc;
  // The count is not padded, unlike the numbers of putCounted: 6 pages give "6", where PAGENUM
  // writes "06".
  return macroPutFormatted(cur, end, kNumberRoom, "%ld", static_cast<long>(trvGetActiveDoc()->pageCount));
}

int expandPageLabel(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  if (int rc = macroNeedsPage("PAGELABEL")) return rc;
  TRVPage* page = macroCurrentPage();
  int32_t start = 0;
  FPObj* label = pageLabelFind(page, &start);
  // A page that no label covers writes nothing and still succeeds.
  if (!label) return 0;
  // The same page->index that the lookup used, so the distance from the range's start holds;
  // PAGENUM counts by currentPage instead.
  std::u16string text = pageLabelFormat(label, start, page->index);
  // The cut is made before escaping, so the text written may take more units than this.
  if (text.size() > kLabelUnits) text.resize(kLabelUnits);
  return macroPutDocumentText(cur, end, text.c_str());
}

int expandStoryNum(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc > 1) return trvSetError(kErrTooManyArguments, "Too many arguments for STORY_NUM macro");
  if (int rc = macroNeedsPage("STORY_NUM")) return rc;
  // The story's position and count belong to the page, so the numbering starts again at 01 on each
  // page.
  const TRVPage* page = macroCurrentPage();
  return putCounted(cur, end, page->outputStory, page->storyCount, argc, argv);
}

}  // namespace

// The names must stay in the order of kDayOffsets. This target is returned for the caller to add,
// and its outputMapFlag is 1 where the targets registered below keep the default 0.
SrepTarget* dateTargetCreate() { return namedTargetCreate("TODAY|TOMORROW|YESTERDAY", expandDate, 1); }

// Each name has a target of its own, so these functions have no need of `which`.
void registerPageMacros(Srep* srep) {
  addNamedTarget(srep, "PAGENUM", expandPageNum);
  addNamedTarget(srep, "PAGECOUNT", expandPageCount);
  addNamedTarget(srep, "PAGELABEL", expandPageLabel);
}

// Apart from registerPageMacros because registerExportMacros calls it later, after the font
// registrars.
void registerStoryNumMacro(Srep* srep) { addNamedTarget(srep, "STORY_NUM", expandStoryNum); }
