#pragma once
// The Document menu's other page commands without a window: Insert
// Document (the pages of a chosen file before or after a page), New Page,
// Re-order, Resize Pages and Remove Crop. Each asks through the prompt and
// runs the page operation on the answer: 0, 31 when the question was
// cancelled, 19 for pages outside the document, or the operation's error.
#include <string>

#include "view/page_operations.h"

// The list of the position questions, in order: after, before.
extern const char* const kPositionChoices[2];

class PageMenuCommands {
 public:
  PageMenuCommands(PageOperations* ops, PageOpsView* view) : ops_(ops), view_(view) {}

  // Inserts every page of the PDF at `path` before or after the page chosen.
  int InsertDocumentWithDialog(const std::string& path);
  // Inserts a blank page before or after the page chosen.
  int OnNewPage();
  int OnReorderPages();
  int OnResizePages();
  // Remove Crop...: removes the crop box of the pages chosen.
  int ShowCropDialogAll();
  // Crops the pages chosen to `rect` (upright page space, drawn with the
  // crop tool); a missing or empty rectangle removes their crop.
  int ShowCropDialogRect(const FPRect* rect);

 private:
  // The page (from 0) and side chosen for an insertion of the PDF at
  // `path` (empty: a blank page).
  int AskPosition(const std::string& path, int* position, bool* before);

  // The Crop Pages dialog titled `title`, then the crop (null: removed).
  int CropWithDialog(const char* title, const FPRect* rect);

  PageOperations* ops_;
  PageOpsView* view_;
};
