// A whole PDF file through open, page parsing and a full save: the first
// pages are read, the ones read whole are marked edited so that the save
// writes their content anew (each written stream read again and compared
// with the list it was written from, by the writer's own check), and the
// saved file must open again with as many pages and its first page readable.
#include <string>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"
#include "doc/write/save.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "layout_input.h"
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
  fpSetCheckWrittenContent(1);
  const int rc = fpDocSave(output.c_str(), doc.get(), 1, 0, 0);
  fpSetCheckWrittenContent(0);
  if (rc == kErrMismatch) folvo::fuzz::checkFailed(trvGetErrorMsg());
  const bool saved = rc == 0;
  const int32_t pageCount = doc->pageCount;
  doc.reset();
  // The saved file is the toolkit's own writing: it must open again with
  // the same pages (its content may still fail to parse, as the
  // original's may have).
  if (saved) folvo::fuzz::checkReopens(output, pageCount);
}

}  // namespace

int fuzzDocument(const uint8_t* data, size_t size) {
  static const folvo::fuzz::RunFolder folder;
  if (!folvo::fuzz::engineReady() || !folder.ready()) return 0;
  if (folvo::fuzz::writeInput(folder.file("in.pdf"), data, size)) openParseAndSave(folder);
  folder.empty();
  return 0;
}
