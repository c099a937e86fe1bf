#pragma once
// The page view's page operations without a window: inserting an image
// file, placing a page of another PDF, inserting, deleting, cropping,
// re-ordering, rotating and resizing pages, and writing pages or the
// selected objects to a new PDF. The toolkit's page model does the work;
// these rules report each step on the status bar, tell failures through
// the prompt (shell/prompt.h), mark the document modified and move the
// view when the page it shows was affected. The view is reached through
// PageOpsView, which the window class and the tests implement.
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/geometry_types.h"
#include "core/text/page_range.h"
#include "doc/content/vis_obj.h"
#include "doc/page/page_record.h"

class VantaSelectObj;

// What the operations need of the page view and its document.
class PageOpsView {
 public:
  virtual ~PageOpsView() = default;
  virtual FPDoc* GetDocument() const = 0;
  // The current page (from 0), -1 without one.
  virtual int GetPageNumber() const = 0;
  // Lets go of the current page's record, which a page-tree change frees.
  virtual void DropPage() = 0;
  // Shows page `number` (from 1) of the document's pages as they now are,
  // keeping the zoom, and repaints.
  virtual void GoToPage(int number) = 0;
  // The document's page count changed (navigation bar, page moves).
  virtual void PageCountChanged() = 0;
  virtual void SetModified() = 0;
  // The visible part of the window on the current page, upright page space.
  virtual FPRect GetVisiblePageRect() const = 0;
  // Repaints `rect` (upright page space) grown by a few pixels; null: all.
  virtual void InvalidatePageRect(const FPRect* rect) = 0;
  // The selection tool becomes the mouse tool.
  virtual void SelectSelectionTool() = 0;
  // The document's font list grew (a page was placed): the font lists of
  // the format bar and the Text menu are built again.
  virtual void FontsChanged() {}
  // The view's selection tool, made when first needed: a page turn records
  // its undo step there and the selected objects are written through it.
  // Null where the view has none (no window: nothing is undone there).
  virtual VantaSelectObj* SelectTool() { return nullptr; }
};

// Choices of RotatePages.
enum PageRotationChoice : int { kRotateAnticlockwise = 0, kRotateClockwise = 1, kRotateHalf = 2 };

class PageOperations {
 public:
  explicit PageOperations(PageOpsView* view) : view_(view) {}

  // Inserts the picture at `path` (UTF-8) into the visible part of the
  // current page, or in place of `replaced`, and selects it. 0 or the error.
  int InsertImageFile(const std::string& path, VisObj* replaced);
  // Places a page of the PDF at `path` on the current page: a one-page file
  // at once, else the page the prompt chooses. 0 or the error (31 when the
  // choice was cancelled).
  int PlacePdfFromFile(const std::string& path);
  int PlacePageAndSelect(const std::string& path, int page);
  // Places page `page` (from 0) of the PDF at `path` on the current page,
  // fitted into `rect` (page space; null: the crop box), and repaints it.
  int PlacePage(const std::string& path, int page, const FPRect* rect);
  // After a placement on `page`: the fonts of the nodes after `last` (the
  // page's last node before it; null: all) join the document's font list,
  // and the view's font lists are built again.
  void refreshAfterPlace(FPPage* page, VisObj* last);
  // Inserts the pages of the PDF at `path` that `range` holds (null: all),
  // or one blank page, before or after page `position` (from 0).
  int InsertPdfPages(const std::string& path, const PageRange* range, int position, bool before);
  int InsertBlankPages(int position, bool before);
  // Deletes `count` pages ending with page `last` (from 0), the last first.
  int DeletePages(int last, int count);
  // Sets the crop box of the pages listed to `rect` (upright page space), or
  // removes it when `rect` is null.
  int CropPages(const std::vector<int32_t>& pages, const FPRect* rect);
  // Moves `count` pages from `first` before or after page `target`.
  int ReorderPages(int first, int count, int target, bool before);
  // Turns the pages listed by a PageRotationChoice, as one undo step of
  // the selection tool ("Rotate Page") when the view has one.
  int RotatePages(const std::vector<int32_t>& pages, int choice);
  // The analysed pages among the `count` listed take the turn of their PDF
  // pages again (after a turn or its undo); with `reset` they take the PDF
  // pages' boxes again too and are always turned anew. The page shown is
  // read again when it was among them. 0, or the first failure, told
  // (string 698), which stops the loop.
  int SetPagesRotation(const int32_t* indices, int32_t count, bool reset);
  // Scales `count` pages from `first` to the size `w` x `h` in `unit`
  // (page_units.h), as one undo step "Resize Page/s".
  int ResizePages(int unit, float w, float h, int first, int count);
  // Writes pages `first` to `first + count - 1`, or the selected objects of
  // the current page, to a new PDF the prompt names (nothing without
  // selected objects or a selection tool). Pages go onto the open document's own file only when
  // the user agrees (else 31); a selection never does.
  int ExtractPages(int first, int count);
  int ExtractSelection();

 private:
  FPDoc* Document() const { return view_->GetDocument(); }
  void ClearSelection();
  void ShowCurrentAgain(int index);
  int ResizeOne(int index, int unit, float w, float h, bool* stop);
  int AskExtractTarget(const char* pattern, const char* title, std::string* path);
  // Whether the user agrees that the extract replaces the open document's
  // own file (asked through the prompt).
  bool AgreeToReplaceOwnFile(const std::string& path);

  PageOpsView* view_;
};

// The page (from 1) the view shows after a deletion that left `count`
// pages: `remembered` is the deleted page (from 1) that was current or just
// before it, 0 for none; `current` the view's page (from 0). 0: stay.
int pageAfterDelete(int remembered, int count, int current);

