// fvprobe pages: page-tree edits, extraction and placement applied in order
// to a document, which is then saved.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/text/page_range.h"
#include "doc/arrange/page_edits.h"
#include "doc/copy/page_place.h"
#include "doc/write/save.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"

namespace {

// The pages of `doc` a range text holds, in its order: false (with the
// range error) for a part reversed or outside the document, and with
// `once` for a page named twice.
bool readRange(FPDoc* doc, const char* text, std::vector<int32_t>* pages, int once = 0) {
  PageRange range{};
  // The order of the tests matters: a null text must not reach the parse, and the check needs a
  // parsed range.
  if (!text || pageRangeParse(&range, text) != 0 || pageRangeCheck(&range, doc->pageCount, once) != 0) return false;
  pages->assign(static_cast<std::size_t>(doc->pageCount), 0);
  pages->resize(static_cast<std::size_t>(pageRangeCollect(&range, doc->pageCount, pages->data(), doc->pageCount)));
  return true;
}

// Page numbers from 1, 0 for the front: before page 1, else after page n.
void insertionPoint(int32_t at, int32_t* refIndex, int* before) {
  *before = at == 0;
  *refIndex = at == 0 ? 0 : at - 1;
}

int fail(const char* what) { return probeFail(what); }

int blank(FPDoc* doc, ProbeWords& words) {
  int32_t at = 0, refIndex = 0;
  int before = 0;
  if (!readProbeNumber(words.take(), &at)) return probeUsage();
  // Typing 0 gives index 0 with `before` set; typing 3 gives index 2 with it clear, so the blank
  // page follows page 3.
  insertionPoint(at, &refIndex, &before);
  return fpDocInsertBlankPages(doc, refIndex, before, refIndex) ? fail("blank") : 0;
}

int remove(FPDoc* doc, ProbeWords& words) {
  std::vector<int32_t> pages;
  if (!readRange(doc, words.take(), &pages)) return fail("delete");
  return fpDocDeletePageList(doc, pages.data(), static_cast<int32_t>(pages.size())) ? fail("delete") : 0;
}

int move(FPDoc* doc, ProbeWords& words) {
  std::vector<int32_t> pages;
  int32_t after = 0;
  if (!readRange(doc, words.take(), &pages)) return fail("move");
  if (!readProbeNumber(words.take(), &after)) return probeUsage();
  // The move below takes a first page and a count, so the list has to be consecutive: 2-4 gives 1,
  // 2, 3 and passes, while pages 2 and 4 give 1, 3 and are refused.
  for (std::size_t i = 1; i < pages.size(); ++i) {
    if (pages[i] != pages[0] + static_cast<int32_t>(i)) {
      std::fprintf(stderr, "fvprobe: move: the pages must be one run\n");
      return 1;
    }
  }
  // An empty list must stop here, since pages[0] is read below.
  if (pages.empty()) return 0;
  const int32_t target = after == 0 ? 0 : after - 1;
  if (fpDocMovePages(doc, pages[0], static_cast<int32_t>(pages.size()), target, after == 0)) return fail("move");
  return 0;
}

int insert(FPDoc* doc, ProbeWords& words) {
  // Each take moves on to the next word, so these statements follow the order typed: file, range,
  // position.
  const char* file = words.take();
  const char* text = words.take();
  int32_t at = 0, refIndex = 0;
  int before = 0;
  PageRange range{};
  if (!file || !text || !readProbeNumber(words.take(), &at)) return probeUsage();
  // The range belongs to the inserted file, so it is not checked against the page count of `doc`.
  if (pageRangeParse(&range, text) != 0) return fail("insert");
  insertionPoint(at, &refIndex, &before);
  return fpDocInsertPageRange(doc, file, &range, refIndex, before, nullptr) ? fail(file) : 0;
}

int place(FPDoc* doc, ProbeWords& words) {
  const char* file = words.take();
  int32_t page = 0, onto = 0;
  // The tests run from left to right, which makes the first number the page of the file and the
  // second the page it is placed onto. Both are typed from 1 and passed on from 0.
  if (!file || !readProbeNumber(words.take(), &page) || !readProbeNumber(words.take(), &onto) || page < 1 || onto < 1) {
    return probeUsage();
  }
  return fpDocPlacePage(doc, file, page - 1, onto - 1, nullptr, 0) ? fail(file) : 0;
}

// Writes the named pages to `out` in place of the edited document. run() returns this result
// directly, so no ordinary save follows and extraction has to be the last operation; words left
// over are refused before anything is written.
int extract(FPDoc* doc, ProbeWords& words, const char* out) {
  std::vector<int32_t> pages;
  if (!readRange(doc, words.take(), &pages, 1)) return fail("extract");
  if (!words.done()) return probeUsage();
  if (fpDocExtractPageList(doc, out, pages.data(), static_cast<int32_t>(pages.size()), 0)) return fail(out);
  std::printf("pages: %zu\n", pages.size());
  return 0;
}

int run(FPDoc* doc, ProbeWords& words, const char* out) {
  while (!words.done()) {
    // Each operation takes its own words from the shared list, which leaves the next operation's
    // name at the front for the next round.
    const std::string operation = words.take();
    int rc;
    if (operation == "blank") rc = blank(doc, words);
    else if (operation == "delete") rc = remove(doc, words);
    else if (operation == "move") rc = move(doc, words);
    else if (operation == "insert") rc = insert(doc, words);
    else if (operation == "place") rc = place(doc, words);
    else if (operation == "extract") return extract(doc, words, out);
    else rc = probeUsage();
    // The first failure ends the run before the save, so the edits already made are not written to
    // `out`.
    if (rc) return rc;
  }
  if (fpDocSave(out, doc, 0, 0, 0) != 0) return fail(out);
  std::printf("pages: %d\n", doc->pageCount);
  return 0;
}

}  // namespace

int probePages(int argc, char** argv) { return runProbeEdit(argc, argv, run); }
