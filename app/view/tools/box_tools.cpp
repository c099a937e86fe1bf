#include "view/tools/box_tools.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/error_status.h"
#include "doc/annotitems/annot_item.h"
#include "doc/annotitems/annot_item_io.h"
#include "shell/commands/command_ids.h"
#include "shell/message_boxes.h"
#include "shell/string_table.h"
#include "view/tools/page_boxes.h"

namespace {

// A failure of a box's double click, as the user reads it.
void tellScopeFailure(const AnnotItem* item, int rc) {
  const bool image = item->subtype && std::strcmp(item->subtype->text, kAnnotImageBox) == 0;
  char text[kErrorMessageSize + 200];
  std::snprintf(text, sizeof text, loadStringA(image ? kStrImageExtractionFailed : kStrTableExtractionFailed), rc,
                errorTextFor(rc), trvGetErrorMsg());
  showMessage(text);
}

// A result of a drag: 31 (nothing changed) quietly, another failure told.
void tellDragResult(int rc) {
  if (rc != 0 && rc != kErrUserCancel) showAppMessage(loadStringA(kStrAnnotationOpFailed), nullptr, false, true);
}

class AnnotBoxTool final : public FrameDragTool {
 public:
  AnnotBoxTool(ToolContext* context, int mode) : FrameDragTool(context), mode_(mode) {
    Boxes().InvalidateAllAnnotBoxes();
  }

  bool Press(int, ViewPoint point) override {
    Boxes().BeginBoxAt(mode_, point);
    StartDrag(point);
    return true;
  }
  bool DoubleClick(int, ViewPoint point) override {
    ViewRect r{};
    AnnotItem* item = Boxes().BoxAtPoint(nullptr, point, 0, &r);
    Boxes().LinkBox().SetAnnot(item);
    if (!item) return true;
    if (mode_ == cmd::kModeLink) {
      Host().ShowLinkDialog(item, {static_cast<float>(r.left), static_cast<float>(r.top)},
                            {static_cast<float>(r.right), static_cast<float>(r.bottom)});
      return true;
    }
    const int rc = GiveScope(item);
    if (rc == 0) Host().SetModified();
    if (rc != 0 && rc != kErrUserCancel) tellScopeFailure(item, rc);
    return true;
  }
  // Delete and Backspace remove the box marked.
  bool KeyDown(ToolKey key) override {
    return (key == ToolKey::Delete || key == ToolKey::Back) && Boxes().DeleteMarkedAnnot();
  }
  void DrawFrames(PaintTarget target, std::vector<FrameLabel>* labels) const override {
    Boxes().RefreshBoxFrames(mode_, true, target, labels);
  }
  // Leaving the mode: its frames go from the page; the links are read
  // again after the link tool.
  void Cancel() override {
    Host().EndDragCapture();
    Boxes().ResetAnnotBox();
    Boxes().InvalidateAllAnnotBoxes();
    if (mode_ == cmd::kModeLink) Host().LinksChanged();
  }

 private:
  PageBox& Frame() const override { return Boxes().LinkBox(); }

  // The cross beside the boxes, the arrow over one, a sizing arrow over
  // a handle of the box marked.
  ToolCursor CursorAt(ViewPoint point) const override {
    const AnnotItem* item = Boxes().BoxAtPoint(nullptr, point, mode_, nullptr);
    if (!item) return kCursorCross;
    const AnnotBox& box = Boxes().LinkBox();
    return item == box.GetAnnot() ? handleCursor(box.HitHandle(point)) : kCursorArrow;
  }

  void EndDrag() override {
    AnnotBox& box = Boxes().LinkBox();
    if (box.IsCreating()) {
      Create();
    } else if (box.IsResizing() || box.IsMoving()) {
      const bool link = box.GetAnnot() && box.GetAnnot()->action;
      const int rc = box.IsResizing() ? box.EndResize() : box.EndMove();
      if (rc == 0) Host().SetModified();
      if (rc == 0 && link) Host().LinksChanged();
      tellDragResult(rc);
    }
  }

  // A new frame: a table or image box at once; a link of 40 pixels one
  // way, its corners apart both ways, once Link Properties says what it
  // does (the frame stays shown meanwhile).
  void Create() {
    AnnotBox& box = Boxes().LinkBox();
    if (mode_ != cmd::kModeLink) {
      tellDragResult(Boxes().CommitBoxCreate(mode_, Host().Model().GetPageNumber(), nullptr, nullptr));
      return;
    }
    const ViewRect frame = box.Frame();
    if (!box.IsValid() || frame.left == frame.right || frame.top == frame.bottom) {
      Boxes().ResetAnnotBox();
      return;
    }
    Host().ShowLinkDialog(nullptr, {static_cast<float>(frame.left), static_cast<float>(frame.top)},
                          {static_cast<float>(frame.right), static_cast<float>(frame.bottom)});
  }

  // The box's pages become the scope asked for, written into the document.
  int GiveScope(AnnotItem* item) const {
    std::string range;
    int flags = 0, second = 0;
    if (int rc = Boxes().LinkBox().GetPageScope(mode_, &range, &flags, &second)) return rc;
    if (int rc = trvAnnotAlter(item, range.c_str(), nullptr, nullptr, nullptr)) return rc;
    FPPage* page = Host().CurrentPage();
    return page ? trvAnnotWriteToDoc(item, page->doc) : trvSetError(kErrDoesNotExist, "No page");
  }

  int mode_;
};

}  // namespace

bool FrameDragTool::Drag(int, ViewPoint point, bool) {
  Frame().TrackBoxDrag(point, previous_);
  previous_ = point;
  return true;
}

bool FrameDragTool::Hover(int, ViewPoint point) {
  Host().SetPointerCursor(CursorAt(point));
  return false;
}

// The release point is the drag's last, whether or not a move reported it.
bool FrameDragTool::Release(int flags, ViewPoint point, bool wasDown) {
  if (!wasDown) return true;
  Host().EndDragCapture();
  Drag(flags, point, true);
  EndDrag();
  return true;
}

void FrameDragTool::Draw(GuideCanvas& canvas) const { Frame().DrawBand(canvas); }

bool FrameDragTool::IsDrawing() const {
  const PageBox& frame = Frame();
  return frame.IsCreating() || frame.IsMoving() || frame.IsResizing();
}

void FrameDragTool::StartDrag(ViewPoint point) {
  previous_ = point;
  Host().BeginDragCapture();
}

ToolCursor handleCursor(int handle) {
  switch (handle) {
    case 1: case 3: return kCursorSizeNWSE;
    case 2: case 4: return kCursorSizeNESW;
    default: return kCursorArrow;
  }
}

std::unique_ptr<PageTool> makeTableBoxTool(ToolContext& context) {
  return std::make_unique<AnnotBoxTool>(&context, cmd::kModeTableBox);
}

std::unique_ptr<PageTool> makeLinkTool(ToolContext& context) {
  return std::make_unique<AnnotBoxTool>(&context, cmd::kModeLink);
}

std::unique_ptr<PageTool> makeImageBoxTool(ToolContext& context) {
  return std::make_unique<AnnotBoxTool>(&context, cmd::kModeImageBox);
}
