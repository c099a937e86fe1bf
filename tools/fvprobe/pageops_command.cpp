// fvprobe pageops: the page view's page operations applied in order to a
// document, as its commands run them, then the document saved.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/text/page_range.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/write/save.h"
#include "doc/model/document_access.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "shell/scripted_prompt.h"
#include "view/page_operations.h"
#include "view/page_units.h"
#include "view/whole_page_view.h"

namespace {

// Answers the file and page questions with the step's own values and
// tells the messages on standard error.
class ProbePrompt : public ScriptedPrompt {
 protected:
  void tell(const std::string& text) override { std::fprintf(stderr, "fvprobe: pageops: %s\n", text.c_str()); }
};

// Splits "A:B" at the first (or last) colon.
bool splitAt(const std::string& text, bool last, std::string* head, std::string* tail) {
  const std::size_t colon = last ? text.rfind(':') : text.find(':');
  if (colon == std::string::npos) return false;
  *head = text.substr(0, colon);
  *tail = text.substr(colon + 1);
  return true;
}

// The pages (from 0) a range text names, in its order. 0, the parse's
// error, or the range error for a part reversed or outside the document
// and, with `once`, for a page named twice.
int readPages(FPDoc* doc, const std::string& text, std::vector<int32_t>* pages, int once = 0) {
  PageRange range{};
  if (int rc = pageRangeParse(&range, text.c_str())) return rc;
  if (int rc = pageRangeCheck(&range, doc->pageCount, once)) return rc;
  // The page count is the capacity given to the collect; the list then takes the size it returns,
  // a negative one leaving it empty.
  pages->assign(static_cast<std::size_t>(doc->pageCount), 0);
  const int32_t n = pageRangeCollect(&range, doc->pageCount, pages->data(), static_cast<int32_t>(pages->size()));
  pages->resize(static_cast<std::size_t>(std::max(n, 0)));
  return 0;
}

// A range that must be one run of pages: its first page and count. 0 or
// the range's error.
int readRun(FPDoc* doc, const std::string& text, int* first, int* count) {
  std::vector<int32_t> pages;
  if (int rc = readPages(doc, text, &pages)) return rc;
  // Each page must be the first plus its place in the list: 4-6 gives 3, 4, 5 and passes, while
  // pages 4 and 6 give 3, 5 and fail at i = 1, where 4 was due.
  for (std::size_t i = 1; i < pages.size(); ++i)
    if (pages[i] != pages[0] + static_cast<int32_t>(i))
      return trvSetError(kErrOutOfRange, "Invalid page range - %s is not one run of pages", text.c_str());
  *first = pages[0];
  *count = static_cast<int>(pages.size());
  return 0;
}

bool readNumber(const std::string& text, int32_t* value) { return readProbeNumber(text.c_str(), value); }

// A turn of 270 is the same as one of -90, so both share a choice. Other text gives -1, which
// step() turns into a malformed word.
int rotationChoice(const std::string& degrees) {
  if (degrees == "90") return kRotateClockwise;
  if (degrees == "-90" || degrees == "270") return kRotateAnticlockwise;
  if (degrees == "180") return kRotateHalf;
  return -1;
}

// The order of every page as LIST names them, made by moving one page at a
// time to its place.
int reorder(PageOperations& ops, FPDoc* doc, const std::string& list) {
  std::vector<int32_t> wanted;
  if (int rc = readPages(doc, list, &wanted, 1)) return rc;
  // With no page named twice and as many named as the document has, the list holds every page
  // exactly once, so each search below finds its page.
  if (static_cast<int>(wanted.size()) != doc->pageCount)
    return trvSetError(kErrOutOfRange, "Invalid page range - every page once, %d of %d named",
                       static_cast<int>(wanted.size()), doc->pageCount);
  // The document's order as the moves change it: now[k] is the original index of the page at
  // position k. ReorderPages works on current positions, so this list must follow each move.
  std::vector<int32_t> now(wanted.size());
  for (std::size_t i = 0; i < now.size(); ++i) now[i] = static_cast<int32_t>(i);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // Positions before i are already settled, so the search starts at i.
    const auto at = std::find(now.begin() + static_cast<long>(i), now.end(), wanted[i]);
    if (at == now.end()) return -1;
    const int from = static_cast<int>(at - now.begin());
    if (from == static_cast<int>(i)) continue;
    if (int rc = ops.ReorderPages(from, 1, static_cast<int>(i), true)) return rc;
    // Repeats the move in the list. For the order 3, 1, 2 wanted is 2, 0, 1: page 2 is found at
    // position 2 and moved to 0, the rotate turns 0, 1, 2 into 2, 0, 1, and the later rounds find
    // their pages in place.
    std::rotate(now.begin() + static_cast<long>(i), at, at + 1);
  }
  return 0;
}

// Takes back `count` steps, ending at the first that fails; the ones before it stay undone. A
// count of zero or less does nothing and succeeds.
int undo(FPDoc* doc, int32_t count) {
  FPSelect* select = fpDocGetSelect(doc);
  for (int32_t i = 0; i < count; ++i) {
    fpSelectClear(select);
    FPUndoInfo* info = fpSelectUndoStep(select);
    // An error already set is returned as it is; without one, the missing info is taken as an
    // empty undo stack.
    if (!info) return trvGetError() ? trvGetError() : trvSetError(kErrStackUnderflow, "No undos left");
    fpUndoInfoFree(info);
  }
  return 0;
}

// "AT:FILE:RANGE" or "PAGE:FILE:N": the number before the first colon, the
// text after the last and the file between.
bool splitFileStep(const std::string& value, int32_t* number, std::string* file, std::string* tail) {
  std::string head, rest;
  // "3:a:b.pdf:2-4" splits first into 3 and "a:b.pdf:2-4", then into "a:b.pdf" and "2-4", so the
  // file name may hold colons of its own.
  return splitAt(value, false, &head, &rest) && readNumber(head, number) && splitAt(rest, true, file, tail);
}

// Runs one NAME=VALUE word. run() reads a negative result as a malformed word and a positive one
// as an operation that failed, so the sign matters. Page numbers in a value count from 1, the
// indexes from readPages and readRun from 0.
int step(PageOperations& ops, WholePageView& view, ProbePrompt& prompt, FPDoc* doc, const std::string& name,
         const std::string& value) {
  std::string head, tail;
  int first = 0, count = 0;
  int32_t number = 0;
  if (name == "view") {
    if (!readNumber(value, &number)) return -1;
    // Called for its check against the document's pages; the view is then given the number as
    // typed, from 1.
    if (int rc = readRun(doc, value, &first, &count)) return rc;
    view.GoToPage(number);
    return 0;
  }
  if (name == "delete") {
    if (int rc = readRun(doc, value, &first, &count)) return rc;
    // The operation takes the last page of the run and the count: 3-5 gives first 2 and count 3,
    // so 4 and 3 are passed.
    return ops.DeletePages(first + count - 1, count);
  }
  if (name == "rotate") {
    std::vector<int32_t> pages;
    if (!splitAt(value, true, &head, &tail) || rotationChoice(tail) < 0) return -1;
    if (int rc = readPages(doc, head, &pages)) return rc;
    return ops.RotatePages(pages, rotationChoice(tail));
  }
  if (name == "crop") {
    std::vector<int32_t> pages;
    float v[4];
    // A value without a colon is a range alone, for which the crop gets a null rectangle.
    const bool withRect = splitAt(value, true, &head, &tail);
    if (!withRect) head = value;
    if (withRect && !readProbeNumbers(tail.c_str(), 4, v)) return -1;
    if (int rc = readPages(doc, head, &pages)) return rc;
    FPRect rect{};
    // The four numbers are read in the order left, bottom, right, top.
    rect.left = v[0], rect.bottom = v[1], rect.right = v[2], rect.top = v[3];
    return ops.CropPages(pages, withRect ? &rect : nullptr);
  }
  if (name == "reorder") return reorder(ops, doc, value);
  if (name == "resize") {
    float f[2];
    if (!splitAt(value, true, &head, &tail) || !readProbeNumbers(tail.c_str(), 2, f)) return -1;
    if (int rc = readRun(doc, head, &first, &count)) return rc;
    // The typed factors become percentages: 0.5 and 2 are passed as 50 and 200.
    return ops.ResizePages(kUnitPercent, f[0] * 100.0f, f[1] * 100.0f, first, count);
  }
  if (name == "insert-blank") {
    if (!readNumber(value, &number)) return -1;
    // 0 asks for the front, as index 0 with the last argument true; 3 gives index 2 with it false,
    // so the new page follows page 3.
    return ops.InsertBlankPages(number == 0 ? 0 : number - 1, number == 0);
  }
  if (name == "insert") {
    PageRange range{};
    // The range names pages of the file to insert, so it is parsed but not checked against this
    // document's page count.
    if (!splitFileStep(value, &number, &head, &tail) || pageRangeParse(&range, tail.c_str()) != 0) return -1;
    return ops.InsertPdfPages(head, &range, number == 0 ? 0 : number - 1, number == 0);
  }
  if (name == "place") {
    if (!splitFileStep(value, &number, &head, &tail) || number < 1 || !readNumber(tail, &prompt.page) ||
        prompt.page < 1)
      return -1;
    --prompt.page;
    // The placement is told only the file. Its target page is the one in view, and the page to
    // take from the file waits in the prompt, counted from 0.
    view.GoToPage(number);
    return ops.PlacePdfFromFile(head);
  }
  if (name == "extract") {
    // The output name goes into the prompt, as the extraction has no argument for it. Splitting at
    // the first colon lets that name hold more of them.
    if (!splitAt(value, false, &head, &prompt.fileName)) return -1;
    if (int rc = readRun(doc, head, &first, &count)) return rc;
    return ops.ExtractPages(first, count);
  }
  if (name == "undo") return readNumber(value, &number) ? undo(doc, number) : -1;
  if (name == "answer") {
    if (value != "yes" && value != "no") return -1;
    // Kept in the prompt for later questions, so this step has to come before the one that asks.
    prompt.answer = value == "yes" ? PromptAnswer::Yes : PromptAnswer::No;
    return 0;
  }
  return -1;
}

int run(FPDoc* doc, ProbeWords& words, const char* out) {
  ProbePrompt prompt;
  WholePageView view(doc);
  // Destruction runs in reverse, so the operations go before the view they point to.
  PageOperations ops(&view);
  while (!words.done()) {
    const std::string word = words.take();
    // Only the first equals sign splits the word; a file name in the value may hold others.
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) return probeUsage();
    const int rc = step(ops, view, prompt, doc, word.substr(0, equals), word.substr(equals + 1));
    if (rc < 0) return probeUsage();
    if (rc > 0) return probeFail(word.c_str());
  }
  // Reached only when every step succeeded, as a failing word returns above without saving.
  if (fpDocSave(out, doc, 0, 0, 0) != 0) return probeFail(out);
  std::printf("pages: %d\nview: %d\n", doc->pageCount, view.GetPageNumber() + 1);
  return 0;
}

}  // namespace

int probePageOps(int argc, char** argv) { return runProbeEdit(argc, argv, run); }
