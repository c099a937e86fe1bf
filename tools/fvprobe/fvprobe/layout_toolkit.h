#pragma once
// What the sub-commands over a layout document share: the toolkit record
// started over every library's services for one command, and owners of the
// layout document and of heap blocks.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "analysis/layout/layout_doc.h"
#include "analysis/services/analysis_services.h"
#include "core/ravlin/ravlin.h"
#include "doc/annotitems/annot_item_services.h"
#include "core/base/error_status.h"
#include "export/services/export_services.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "fvprobe/probe_engine.h"

class ProbeToolkit {
 public:
  ProbeToolkit() {
    code_ = trvExportJoinToolkit();
    if (code_ == 0) code_ = trvAnalysisJoinToolkit();
    if (code_ == 0) code_ = trvDocJoinToolkit();
    if (code_ == 0) code_ = ravlinInit(probeWordListPath(), nullptr, nullptr, nullptr);
  }
  ~ProbeToolkit() {
    if (code_ == 0) ravlinTerm();
  }
  ProbeToolkit(const ProbeToolkit&) = delete;
  ProbeToolkit& operator=(const ProbeToolkit&) = delete;
  int code() const { return code_; }

 private:
  int code_;
};

struct DocDeleter {
  void operator()(TRVDoc* doc) const { trvDocFree(doc); }
};

// Runs body(layout document, PDF document) over the command's file, once
// page `page` (from 1; 0 for none) is known to be in it.
template <typename Body>
int withLayout(const DocArgs& args, int32_t page, Body body) {
  ProbeDocument pdf(args);
  if (pdf.failed()) return pdf.failed();
  ProbeToolkit toolkit;
  if (toolkit.code()) return probeFail("toolkit");
  std::unique_ptr<TRVDoc, DocDeleter> doc(trvDocCreate(nullptr, 0, pdf.get()));
  if (!doc) return probeFail("layout");
  if (page > trvDocGetPageCount(doc.get())) {
    trvSetError(kErrOutOfRange, "Invalid page number - %d", page);
    return probeFail("page");
  }
  return body(doc.get(), pdf.get());
}
