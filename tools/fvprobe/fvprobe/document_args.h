#pragma once
// The arguments of the sub-commands over a document, and its opening.
#include <vector>

#include "doc/document_raii.h"

struct DocArgs {
  const char* file = nullptr;
  const char* password = nullptr;
  std::vector<const char*> rest;  // further positional arguments
};

// FILE, then positional arguments, with --password P anywhere. False
// without a file or with --password last.
bool parseDocArgs(int argc, char** argv, DocArgs* args);

// Opens the file, trying the password as user and as owner password; null
// with the error status set on failure.
folvo::OpenDocPtr openDocument(const DocArgs& args);
