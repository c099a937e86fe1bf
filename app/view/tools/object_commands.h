#pragma once
// The Edit and Object menus' commands on the document's object selection
// (undo, clipboard, hide, group, stacking order, locks, clipping paths,
// alignment, colours, deleting and selecting), without a window: each runs
// one operation of the view's selection tool; the view is reached through
// ObjectCommandView.
#include "core/geometry/geometry_types.h"
#include "core/objects/document_record.h"
#include "shell/commands/object_attributes.h"
#include "view/tools/select_tool.h"

// The view holds its current page record, whose objects the selection
// refers to, while it shows the page.
class ObjectCommandView {
 public:
  virtual ~ObjectCommandView() = default;
  virtual FPDoc* GetDocument() const = 0;
  // The current page (from 0), -1 without one.
  virtual int GetPageNumber() const = 0;
  // The view's selection tool over the current page (made when first
  // needed); null without a document.
  virtual VantaSelectObj* GetSelectTool() = 0;
  // Shows page `number` (from 1), keeping the zoom.
  virtual void GoToPage(int number) = 0;
  virtual void SetModified() = 0;
  // The visible part of the window on the current page (pasting centres there).
  virtual FPRect GetVisiblePageRect() const = 0;
  // Repaints the current page.
  virtual void RepaintPage() = 0;
  // The size or turn of pages changed: the view reads its pages again.
  virtual void PagesChanged() = 0;
  // An undo step is about to change the page's text: the Text tool lets go
  // of its caret, whose line the step may replace.
  virtual void ForgetTextCaret() = 0;
  // The tool of the mouse mode runs `id` itself (the Text tool's clipboard
  // while text is edited): true when it took it.
  virtual bool ToolRunsCommand(int id) = 0;
};

// Whether `id` is one of the commands RunObjectCommand runs.
bool isObjectCommand(int id);

// Runs object command `id` on the current page: 0, or the toolkit's error,
// which the user is shown (the view is repainted and the document marked
// modified after a change).
int RunObjectCommand(ObjectCommandView* view, int id);

// Applies what `chosen` changes from `before` to the selection: a line
// width that differs by 0.0001 or more, then the fill, then the line (a
// mixed colour left alone, none removed). One undo group "object
// attributes". 0 or the error.
int applyObjectAttributes(VantaSelectObj& tool, const ObjectAttributes& before, const ObjectAttributes& chosen);
