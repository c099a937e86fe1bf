#pragma once
// What the sub-commands over a layout document share: the toolkit record
// started over every library's services for one command, and owners of the
// layout document and of heap blocks.
#include <cstdlib>

#include "analysis/layout/layout_doc.h"
#include "analysis/services/analysis_services.h"
#include "core/ravlin/ravlin.h"
#include "doc/annotitems/annot_item_services.h"
#include "export/services/export_services.h"

struct FreeDeleter {
  void operator()(void* block) const { std::free(block); }
};

class ProbeToolkit {
 public:
  ProbeToolkit() {
    code_ = trvExportJoinToolkit();
    if (code_ == 0) code_ = trvAnalysisJoinToolkit();
    if (code_ == 0) code_ = trvDocJoinToolkit();
    if (code_ == 0) code_ = ravlinInit(nullptr, nullptr, nullptr, nullptr);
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
