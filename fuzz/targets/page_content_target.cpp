// A page's content on a fixed one-page document: read into the display
// list and written back as the page's new content stream, which is read
// again and compared with the list it was written from (the writer's own
// check): content read whole must read back whole and equivalent, with its
// save levels in balance.
#include <string>

#include "content_document.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/write/content_writer.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

namespace {

void readWriteAndReread(const std::string& path) {
  trvClearError();
  folvo::OpenDocPtr doc(fpDocOpen(path.c_str()));
  if (!doc) folvo::fuzz::checkFailed("the fixed document did not open");
  FPPage* page = fpDocGetPage(doc.get(), 0);
  if (!page) folvo::fuzz::checkFailed("the fixed document's page did not load");
  // Failures are allowed anywhere (the content is hostile); faults are
  // not, and neither is content read whole that reads back short or
  // otherwise once written.
  trvClearError();
  fpPageParse(page);
  const bool whole = fpPageIsComplete(page);
  fpPageSetModified(page);
  trvClearError();
  fpSetCheckWrittenContent(1);
  const int written = fpPageWriteContent(page);
  fpSetCheckWrittenContent(0);
  if (written == kErrMismatch) folvo::fuzz::checkFailed(trvGetErrorMsg());
  if (written == 0) {
    fpPageUnparse(page);
    trvClearError();
    fpPageParse(page);
    if (whole && !fpPageIsComplete(page)) folvo::fuzz::checkFailed("the written content does not read back whole");
  }
  trvClearError();
  fpPageRelease(page);
}

}  // namespace

int fuzzPageContent(const uint8_t* data, size_t size) {
  if (!folvo::fuzz::engineReady()) return 0;
  static const folvo::fuzz::RunFolder folder;
  std::string path;
  if (folvo::fuzz::writeContentDocument(folder, data, size, &path)) readWriteAndReread(path);
  folder.empty();
  return 0;
}
