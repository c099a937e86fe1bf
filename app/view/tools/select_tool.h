#pragma once
// The selection tool's hold on the document's selection: a click selects
// the object under the pointer, a drag the objects its rectangle meets;
// the object commands (stacking order, groups, locks, clipping paths,
// hiding, the clipboard, colours and line width) work on the selected
// objects of the page shown through it. Each returns 0 or the engine's
// error; the caller repaints and marks the document modified.
#include <memory>

#include "doc/colour/colour_record.h"
#include "doc/content/vis_obj.h"
#include "edit/select/select_record.h"
#include "view/tools/page_tool.h"

class VantaSelectObj {
 public:
  VantaSelectObj(ToolHost* host, FPSelect* select) : host_(host), select_(select) {}
  VantaSelectObj(const VantaSelectObj&) = delete;
  VantaSelectObj& operator=(const VantaSelectObj&) = delete;

  void ClearSelection();
  // Selects `node` of the current page alone: 0 or the engine's error.
  int SelectObject(VisObj* node);
  void Start(ViewPoint point);
  void Track(int flags, ViewPoint point);
  // A click toggles the object under the press; a drag the objects the
  // band meets. 0 or the engine's error.
  int Finish();
  void Redraw(GuideCanvas& canvas) const;
  FPSelect* GetSelect() const { return select_; }
  // Objects are selected (on any page).
  bool HasSelection() const;

  // The object commands on the current page.
  int Align(char side);  // 'T', 'M', 'B', 'L', 'C' or 'R'
  int BringToFront();
  int SendToBack();
  int Group();
  int Ungroup();
  int Lock();
  // Unlocks every object of `page`, the record the view holds.
  int UnlockAll(FPPage* page);
  int Hide();
  int ShowAll();
  int AddToClip();
  int RemoveFromClip();
  int ConvertToClip();
  int ConvertFromClip();
  int SelectAll();
  int Copy();
  // Copy, then the selection is deleted as "cut".
  int Cut();
  // The copied objects, centred in `target` (upright page space).
  int Paste(const FPRect& target);
  int Delete();
  // Colours and width; `closeGroup` as the engine's colour edits take it.
  int SetFillColour(const FPColour& colour, int closeGroup);
  int SetStrokeColour(const FPColour& colour, int openGroup);
  int RemoveFill(int closeGroup);
  int RemoveStroke(int openGroup);
  int SetLineWidth(float width);

 private:
  // The current page's index, -1 without a page or a selection.
  int PageIndex() const;
  int DeleteAs(const char* label);

  ToolHost* host_;
  FPSelect* select_;
  bool dragging_ = false, moved_ = false;
  FPRect band_ = {};
};

// The Select mode's tool: a press selects through the selection tool,
// Delete or Backspace deletes the objects selected.
std::unique_ptr<PageTool> makeSelectTool(ToolContext& context);
