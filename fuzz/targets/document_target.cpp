// A whole PDF file through open, page parsing and a full save: the first
// pages are read, the ones read whole are marked edited so that the save
// writes their content anew, and the saved file must open again with as many
// pages and its first page readable.
#include <string>

#include "core/base/error_status.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"
#include "doc/write/save.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

namespace {

// Enough pages to reach shared resources and inherited attributes while
// keeping a run short.
constexpr int32_t kPagesParsed = 4;

// Parses page `index`; a page read whole is marked edited and so stays
// loaded, with its list, until the save writes it.
void parsePage(FPDoc* doc, int32_t index) {
  FPPage* page = fpDocGetPage(doc, index);
  if (!page) return;
  if (fpPageParse(page) == 0 && fpPageIsComplete(page)) fpPageSetModified(page);
  fpPageRelease(page);
}

// The saved file is the toolkit's own writing: it must open again with the
// same pages, and its first page must load (its content may still fail to
// parse, as the original's may have).
void checkReopens(const std::string& path, int32_t pageCount) {
  trvClearError();
  folvo::OpenDocPtr doc(fpDocOpen(path.c_str()));
  if (!doc) folvo::fuzz::checkFailed("a document saved without error does not open again");
  if (doc->pageCount != pageCount) folvo::fuzz::checkFailed("a document saved without error has other pages");
  if (doc->pageCount > 0) parsePage(doc.get(), 0);
}

void openParseAndSave(const folvo::fuzz::RunFolder& folder) {
  const std::string input = folder.file("in.pdf");
  const std::string output = folder.file("out.pdf");
  trvClearError();
  folvo::OpenDocPtr doc(fpDocOpen(input.c_str()));
  if (!doc) return;
  for (int32_t i = 0; i < doc->pageCount && i < kPagesParsed; ++i) {
    trvClearError();
    parsePage(doc.get(), i);
  }
  trvClearError();
  const bool saved = fpDocSave(output.c_str(), doc.get(), 1, 0, 0) == 0;
  const int32_t pageCount = doc->pageCount;
  doc.reset();
  if (saved) checkReopens(output, pageCount);
}

}  // namespace

int fuzzDocument(const uint8_t* data, size_t size) {
  static const folvo::fuzz::RunFolder folder;
  if (!folvo::fuzz::engineReady() || !folder.ready()) return 0;
  if (folvo::fuzz::writeInput(folder.file("in.pdf"), data, size)) openParseAndSave(folder);
  folder.empty();
  return 0;
}
