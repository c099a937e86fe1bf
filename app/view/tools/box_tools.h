#pragma once
// The Table box (3), Link (4) and Image box (5) modes' tool over the view's
// link/box frame (view/tools/page_boxes.h). A drag beside the boxes draws
// a new frame: a table or image box is made at once, a link once Link
// Properties says what it does; a drag on a box of the mode's kind moves
// it, one from a corner handle resizes it. A double click edits a link in
// Link Properties, or gives a box the page scope; Delete removes the box
// marked. While the tool is chosen the boxes of its kinds are shown.
// The Article mode's tool (view/tools/article_tool.h) drags its frame the
// same way (FrameDragTool).
#include <memory>

#include "view/tools/page_tool.h"

class PageBox;

// The sizing arrow of corner handle `handle` (1 and 3 north-west, 2 and 4
// north-east), the standard arrow for none.
ToolCursor handleCursor(int handle);

// A tool that drags one of the view's frames: the frame follows the
// pointer from the press the tool started it at to the release, which the
// tool then completes; the pointer's cursor says what a press would do.
class FrameDragTool : public PageTool {
 public:
  bool Drag(int flags, ViewPoint point, bool inside) override;
  bool Hover(int flags, ViewPoint point) override;
  bool Release(int flags, ViewPoint point, bool wasDown) override;
  void Draw(GuideCanvas& canvas) const override;
  bool IsDrawing() const override;

 protected:
  explicit FrameDragTool(ToolContext* context) : context_(context) {}
  // The frame dragged.
  virtual PageBox& Frame() const = 0;
  virtual ToolCursor CursorAt(ViewPoint point) const = 0;
  // Completes the drag that the release ended (the frame was dragged to the release point).
  virtual void EndDrag() = 0;
  // A drag starts at `point`: the view holds the pointer until the release.
  void StartDrag(ViewPoint point);
  ToolViewHost& Host() const { return context_->Host(); }
  PageBoxes& Boxes() const { return context_->Boxes(); }

 private:
  ToolContext* context_;
  ViewPoint previous_ = {};
};

std::unique_ptr<PageTool> makeTableBoxTool(ToolContext& context);
std::unique_ptr<PageTool> makeLinkTool(ToolContext& context);
std::unique_ptr<PageTool> makeImageBoxTool(ToolContext& context);
