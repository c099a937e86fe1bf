/*
 * Writes the input bytes to a file in the run folder, opens it as a PDF with an optional layout
 * document, and can save the document and open the result again. Failures to write, open or save
 * are tolerated; checkFailed is for saved output that proves wrong. The constructor does not start
 * the toolkit, so layoutReady has to succeed first.
 */
#include "layout_input.h"

#include "analysis/services/analysis_services.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "doc/annotitems/annot_item_services.h"
#include "doc/model/document_open.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/write/save.h"
#include "export/services/export_services.h"
#include "fuzz_input.h"

namespace folvo::fuzz {

bool layoutReady() {
  // Runs on the first call only, so a failed start is remembered, not retried; the first nonzero
  // code skips the later steps.
  static const int code = [] {
    if (!engineReady()) return -1;
    int rc = trvExportJoinToolkit();
    if (rc == 0) rc = trvAnalysisJoinToolkit();
    if (rc == 0) rc = trvDocJoinToolkit();
    if (rc == 0) rc = ravlinInit(nullptr, nullptr, nullptr, nullptr);
    return rc;
  }();
  return code == 0;
}

LayoutInput::LayoutInput(const RunFolder& folder, const uint8_t* data, size_t size, bool withLayout)
    : path_(folder.file("in.pdf")) {
  trvClearError();
  if (!folder.ready() || !writeInput(path_, data, size)) return;
  pdf_ = fpDocOpen(path_.c_str());
  layout_ = pdf_ && withLayout ? trvDocCreate(nullptr, 0, pdf_) : nullptr;
  // Both or neither: when the layout fails the PDF is closed too, and pdf() is null.
  if (withLayout && !layout_) close();
  trvClearError();
}

LayoutInput::~LayoutInput() { close(); }

void LayoutInput::close() {
  // The layout document owns no PDF document here: each is freed on its own.
  if (layout_) trvDocFree(layout_);
  if (pdf_) fpDocClose(pdf_);
  // Lets the destructor run after an explicit close without freeing twice.
  layout_ = nullptr;
  pdf_ = nullptr;
}

void checkReopens(const std::string& path, int32_t pageCount) {
  trvClearError();
  OpenDocPtr doc(fpDocOpen(path.c_str()));
  if (!doc) checkFailed("a document saved without error does not open again");
  if (doc->pageCount != pageCount) checkFailed("a document saved without error has other pages");
  if (doc->pageCount > 0) {
    FPPage* page = fpDocGetPage(doc.get(), 0);
    if (page) fpPageParse(page);
    fpPageRelease(page);
  }
}

void saveAndReopen(const RunFolder& folder, FPDoc* doc) {
  const std::string output = folder.file("out.pdf");
  trvClearError();
  fpSetCheckWrittenContent(1);
  const int rc = fpDocSave(output.c_str(), doc, 0, 0, 0);
  fpSetCheckWrittenContent(0);
  // Other error codes pass, and no reopening is tried.
  if (rc == kErrMismatch) checkFailed(trvGetErrorMsg());
  if (rc == 0) checkReopens(output, doc->pageCount);
  trvClearError();
}

}  // namespace folvo::fuzz
