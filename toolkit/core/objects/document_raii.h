#pragma once
// The C++ layer over the engine and document records: a started engine held
// for a scope, and a document record held in a unique_ptr.
#include <memory>

#include "core/objects/document_record.h"
#include "core/base/engine.h"

namespace folvo {

struct DocFree {
  void operator()(FPDoc* doc) const { fpDocFreeRecord(doc); }
};
using DocPtr = std::unique_ptr<FPDoc, DocFree>;

// Starts the engine for its lifetime; `code` is the start's result, and only
// a successful start is stopped again.
class EngineScope {
 public:
  EngineScope() : code_(fpEngineStart()) {}
  ~EngineScope() {
    if (code_ == 0) fpEngineStop();
  }
  EngineScope(const EngineScope&) = delete;
  EngineScope& operator=(const EngineScope&) = delete;
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace folvo
