#pragma once
// The Document menu's page commands without a window: each asks its
// question through the prompt (a file, a page range) and runs the page
// operation on the answer. 0, 31 when the question was cancelled, 19 for a
// range outside the document, or the operation's error.
#include <cstdint>
#include <vector>

#include "shell/prompt.h"
#include "view/page_operations.h"

// The rotation entries of the Rotate Pages question, in PageRotationChoice order.
extern const char* const kRotationChoices[3];

// The indices (from 0) of the pages answered: every page of `pageCount`, or
// first to last.
std::vector<int32_t> pageIndexList(const PageRangeAnswer& answer, int pageCount);

class PageCommands {
 public:
  PageCommands(PageOperations* ops, PageOpsView* view) : ops_(ops), view_(view) {}

  int OnInsertImage();
  // Replaces the one selected image (24 without one: nothing asked).
  int OnReplaceImage();
  bool HasSingleImage() const;
  int OnPlacePdf();
  int OnDeletePages();
  int OnRotatePages();
  int OnExtractPages();

 private:
  // The pages answered in dialog `kind`, checked (shell/page_range_rules.h).
  int AskRange(PageRangeKind kind, const char* title, PageRangeAnswer* answer);
  int AskImage(std::string* path);

  PageOperations* ops_;
  PageOpsView* view_;
};
