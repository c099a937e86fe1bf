#pragma once
// The arguments of the sub-commands over a document, and its opening.
#include <vector>

#include "core/objects/document_raii.h"
#include "doc/model/document_raii.h"

struct DocArgs {
  const char* file = nullptr;
  const char* password = nullptr;
  std::vector<const char*> rest;  // further positional arguments
};

// FILE, then positional arguments, with --password P anywhere. False
// without a file or with --password last.
bool parseDocArgs(int argc, char** argv, DocArgs* args);

// The engine started and the file opened for one sub-command, the password
// tried as user and as owner password; both end with it. When either fails
// the error is printed and failed() is the exit code, else 0.
class ProbeDocument {
 public:
  explicit ProbeDocument(const DocArgs& args);
  ProbeDocument(const ProbeDocument&) = delete;
  ProbeDocument& operator=(const ProbeDocument&) = delete;

  int failed() const { return failed_; }
  FPDoc* get() const { return doc_.get(); }
  FPDoc* operator->() const { return doc_.get(); }

 private:
  folvo::EngineScope engine_;
  folvo::OpenDocPtr doc_;
  int failed_ = 0;
};

// The key of object `number` in the cross-reference, or 0.
FPObjKey keyOfNumber(FPDoc* doc, long number);
