#pragma once
// The Document menu's page commands without a window: each asks its
// question through the prompt (a file, a page range) and runs the page
// operation on the answer. 0, 31 when the question was cancelled, 19 for a
// range outside the document, or the operation's error.
#include "view/page_operations.h"

// The rotation entries of the Rotate Pages question, in PageRotationChoice order.
extern const char* const kRotationChoices[3];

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
  // The range answered for `title` (pages from 0 in `*first`, `*last`).
  int AskRange(const char* title, bool withRotation, int* first, int* last, int* choice);
  int AskImage(std::string* path);

  PageOperations* ops_;
  PageOpsView* view_;
};
