#include "view/tools/view_tools.h"

#include "doc/page/page_display.h"
#include "shell/commands/command_ids.h"

namespace {

bool isSelectOrRotate(int mode) { return mode == cmd::kModeSelection || mode == cmd::kModeRotate; }

constexpr int kEdgeLeft = 8, kEdgeRight = 2, kEdgeTop = 1, kEdgeBottom = 4;

// Scrolls toward an edge `beyond` pixels past the line 10 pixels inside it
// on this tick.
bool edgeStepDue(int beyond, int ticks) {
  if (beyond <= 0) return false;
  const int a = beyond / 20;
  return a >= 6 || ticks % (6 - a) == 0;
}

// Ends the drag of a tool that goes before its release.
template <typename Tool>
void dropTool(ToolHost* host, std::unique_ptr<Tool>& tool) {
  if (!tool) return;
  host->EndDragCapture();
  tool.reset();
}

// Makes the tool of `slot` and gives it the first point.
template <typename Tool>
void startTool(ToolHost* host, std::unique_ptr<Tool>& slot, ViewPoint point) {
  slot = std::make_unique<Tool>(host);
  slot->Start(point);
}

}  // namespace

PageViewTools::~PageViewTools() {
  if (pen_) pen_->RemovePreview();
}

bool PageViewTools::ServedElsewhere(int mode) const {
  return mode == cmd::kModeHand || mode == cmd::kModeZoom || mode == cmd::kModeNote;
}

bool PageViewTools::IsModeAvailable(int mode) const {
  switch (mode) {
    case cmd::kModeHand: return true;
    case cmd::kModeZoom: case cmd::kModeNote: return noteZoom_ && noteZoom_->Serves(mode);
    case cmd::kModeCrop: case cmd::kModeSelection: case cmd::kModePencil: case cmd::kModeRectangle:
    case cmd::kModeLines: case cmd::kModeCircles: case cmd::kModePen:
      return true;
    // Article, boxes, links, text, text blocks and Rotate have no tool yet;
    // the colour button and the place-page mode have no page action.
    default: return false;
  }
}

uint32_t PageViewTools::AvailableModes() const {
  uint32_t modes = 0;
  for (int mode = 0; mode < 32; ++mode)
    if (IsModeAvailable(mode)) modes |= 1u << mode;
  return modes;
}

bool PageViewTools::IsSelectMode() const { return isSelectOrRotate(mode_); }

bool PageViewTools::SetMouseMode(int mode) {
  if (mode == mode_) return true;
  if (!IsModeAvailable(mode)) return false;
  DropModeTools();
  if (isSelectOrRotate(mode) != isSelectOrRotate(mode_)) host_->InvalidateAll();
  mode_ = mode;
  if (mode == cmd::kModeCrop) crop_ = std::make_unique<VantaCropObj>(host_);
  return true;
}

// The tools of the mode left: a drag in progress ends, a Pen shape in
// progress leaves the page, the crop rectangle goes.
void PageViewTools::DropModeTools() {
  dropTool(host_, rect_);
  dropTool(host_, ellipse_);
  dropTool(host_, line_);
  dropTool(host_, pencil_);
  if (pen_) CancelPenTool();
  if (crop_) {
    crop_->Reset();
    dropTool(host_, crop_);
  }
  buttonDown_ = false;
}

ToolCursor PageViewTools::CursorForMode() const {
  switch (mode_) {
    case cmd::kModeCrop: return kCursorCrop;
    case cmd::kModeSelection: case cmd::kModeRotate: return kCursorSelect;
    case cmd::kModePencil: return kCursorPencil;
    case cmd::kModeRectangle: case cmd::kModeLines: case cmd::kModeCircles: return kCursorCross;
    case cmd::kModePen: return kCursorPen;
    case cmd::kModePlacePage: return kCursorPlacePage;
    default: return kCursorArrow;
  }
}

VantaSelectObj* PageViewTools::GetSelectTool() {
  FPSelect* select = host_->GetDocumentSelect();
  if (!select) return nullptr;
  if (!select_ || select_->GetSelect() != select) select_ = std::make_unique<VantaSelectObj>(host_, select);
  return select_.get();
}

bool PageViewTools::HasDrawingTool() const { return rect_ || ellipse_ || line_ || pencil_ || pen_; }

// The tools edit the page's display list: it is read before they start
// (the objects they add are otherwise not the page's when it is written).
bool PageViewTools::HandleLButtonDown(int flags, ViewPoint point) {
  FPPage* page = host_->CurrentPage();
  int error = 0;
  if (!page || (!fpPageGetVisList(page, &error) && error)) return false;
  buttonDown_ = true;
  if (ServedElsewhere(mode_)) {
    if (noteZoom_) noteZoom_->ButtonDown(mode_, flags, point);
    return noteZoom_ != nullptr;
  }
  switch (mode_) {
    case cmd::kModeCrop:
      if (crop_) crop_->ButtonDown(point);
      return crop_ != nullptr;
    case cmd::kModeSelection:
      if (VantaSelectObj* select = GetSelectTool()) select->Start(point);
      return select_ != nullptr;
    case cmd::kModePencil: StartPencilTool(flags, point); return true;
    case cmd::kModeRectangle: StartRectTool(flags, point); return true;
    case cmd::kModeLines: StartLineTool(flags, point); return true;
    case cmd::kModeCircles: StartEllipseTool(flags, point); return true;
    case cmd::kModePen:
      if (pen_) {
        pen_->AddVertex(point);
      } else {
        StartPenTool(flags, point);
      }
      return true;
    default: return false;
  }
}

bool PageViewTools::HandleMouseMove(int flags, ViewPoint point, bool inside) {
  if (ServedElsewhere(mode_)) {
    if (noteZoom_) noteZoom_->MouseMove(mode_, flags, point, buttonDown_);
    return noteZoom_ != nullptr;
  }
  // Without the button only the Pen's line follows the pointer; outside
  // the window the edge scrolling moves the drag on.
  if (!buttonDown_) {
    if (mode_ == cmd::kModePen && pen_) pen_->Track(flags, point);
    return mode_ == cmd::kModePen && pen_;
  }
  if (!inside) return false;
  switch (mode_) {
    case cmd::kModeCrop: if (crop_) crop_->Track(flags, point); break;
    case cmd::kModeSelection: if (select_) select_->Track(flags, point); break;
    case cmd::kModePencil: if (pencil_) pencil_->Track(flags, point); break;
    case cmd::kModeRectangle: if (rect_) rect_->Track(flags, point); break;
    case cmd::kModeLines: if (line_) line_->Track(flags, point); break;
    case cmd::kModeCircles: if (ellipse_) ellipse_->Track(flags, point); break;
    case cmd::kModePen: if (pen_) pen_->Track(flags, point); break;
    default: return false;
  }
  return true;
}

bool PageViewTools::HandleLButtonUp(int flags, ViewPoint point) {
  const bool wasDown = buttonDown_;
  buttonDown_ = false;
  if (ServedElsewhere(mode_)) {
    if (noteZoom_ && wasDown) noteZoom_->ButtonUp(mode_, flags, point);
    return noteZoom_ != nullptr;
  }
  // A Pen keeps its capture between corners.
  if (mode_ != cmd::kModePen) host_->EndDragCapture();
  switch (mode_) {
    case cmd::kModeCrop: if (crop_) crop_->ButtonUp(); break;
    case cmd::kModeSelection:
      if (!select_ || !wasDown) return false;
      select_->Finish();
      host_->UpdateColourButtons();
      break;
    case cmd::kModePencil: FinishPencilTool(); break;
    case cmd::kModeRectangle: FinishRectTool(); break;
    case cmd::kModeLines: FinishLineTool(); break;
    case cmd::kModeCircles: FinishEllipseTool(); break;
    default: return false;
  }
  return true;
}

// A double click comes in place of the second press.
bool PageViewTools::HandleDoubleClick(int flags, ViewPoint point) {
  if (!host_->CurrentPage()) return false;
  switch (mode_) {
    case cmd::kModeHand: case cmd::kModeNote:
      if (noteZoom_) noteZoom_->DoubleClick(mode_, point);
      return noteZoom_ != nullptr;
    case cmd::kModeCrop:
      if (crop_) crop_->DoubleClick(point);
      return crop_ != nullptr;
    case cmd::kModeSelection: return HandleLButtonDown(flags, point);
    case cmd::kModePen: FinishPenTool(0); return true;
    default: return false;
  }
}

bool PageViewTools::HandleKeyDown(ToolKey key) {
  switch (mode_) {
    case cmd::kModeHand: case cmd::kModeNote:
      return noteZoom_ && noteZoom_->KeyDown(mode_, key);
    case cmd::kModeCrop: return crop_ && crop_->KeyDown(key);
    case cmd::kModeSelection: {
      VantaSelectObj* select = GetSelectTool();
      if (!select || (key != ToolKey::Delete && key != ToolKey::Back) || !select->HasSelection()) return false;
      if (select->Delete() == 0) host_->SetModified();
      host_->InvalidateAll();
      return true;
    }
    case cmd::kModePen:
      if (key != ToolKey::Escape || !pen_) return false;
      CancelPenTool();
      return true;
    default: return false;
  }
}

bool PageViewTools::HandleKeyUp(ToolKey key) {
  if (mode_ != cmd::kModeCrop || !crop_) return false;
  crop_->KeyUp(key);
  return true;
}

void PageViewTools::FollowScroll(int direction) {
  switch (mode_) {
    case cmd::kModeCrop: if (crop_) crop_->AutoScroll(direction); break;
    case cmd::kModePencil: if (pencil_) pencil_->AutoScroll(direction); break;
    case cmd::kModeRectangle: if (rect_) rect_->AutoScroll(direction); break;
    case cmd::kModeLines: if (line_) line_->AutoScroll(direction); break;
    case cmd::kModeCircles: if (ellipse_) ellipse_->AutoScroll(direction); break;
    case cmd::kModePen: if (pen_) pen_->AutoScroll(direction); break;
    default: break;
  }
}

void PageViewTools::StartRectTool(int, ViewPoint point) { startTool(host_, rect_, point); }
void PageViewTools::StartLineTool(int, ViewPoint point) { startTool(host_, line_, point); }
void PageViewTools::StartPenTool(int, ViewPoint point) { startTool(host_, pen_, point); }
void PageViewTools::StartPencilTool(int, ViewPoint point) { startTool(host_, pencil_, point); }
void PageViewTools::StartEllipseTool(int, ViewPoint point) { startTool(host_, ellipse_, point); }

// The tool is out of its slot before the mode changes, so that the tool
// command's own completion of a Pen finds nothing left to do.
void PageViewTools::FinishMade(VisObj* made) {
  host_->SetModeAndTool(cmd::kModeSelection);
  VantaSelectObj* select = GetSelectTool();
  if (made && select) select->SelectObject(made);
  host_->UpdateColourButtons();
}

void PageViewTools::FinishRectTool() { FinishTool(rect_); }
void PageViewTools::FinishLineTool() { FinishTool(line_); }
void PageViewTools::FinishPencilTool() { FinishTool(pencil_); }
void PageViewTools::FinishEllipseTool() { FinishTool(ellipse_); }

void PageViewTools::FinishPenTool(int cancel) {
  if (cancel) {
    CancelPenTool();
  } else {
    FinishTool(pen_);
  }
}

void PageViewTools::CancelPenTool() {
  auto tool = std::move(pen_);
  if (!tool) return;
  host_->EndDragCapture();
  tool->RemovePreview();
}

void PageViewTools::ResetTools(bool) {
  FinishPenTool(0);
  dropTool(host_, rect_);
  dropTool(host_, ellipse_);
  dropTool(host_, line_);
  dropTool(host_, pencil_);
  if (crop_) crop_->Reset();
  dropTool(host_, crop_);
  select_.reset();
  buttonDown_ = false;
}

void PageViewTools::DeleteTools() {
  DropModeTools();
  select_.reset();
  placePage_ = nullptr;
}

void PageViewTools::ResetForDocument(int mode) {
  DeleteTools();
  if (!SetMouseMode(mode)) mode_ = cmd::kModeHand;
}

void PageViewTools::Redraw(GuideCanvas& canvas) const {
  if (select_) select_->Redraw(canvas);
  if (crop_) crop_->Paint(canvas);
  if (rect_) rect_->Redraw(canvas);
  if (ellipse_) ellipse_->Redraw(canvas);
  if (line_) line_->Redraw(canvas);
  if (pencil_) pencil_->Redraw(canvas);
  if (pen_) pen_->Redraw(canvas);
}

std::vector<int> DragScrollTimer::Tick(int width, int height, int x, int y) {
  ++ticks_;
  std::vector<int> steps;
  if (edgeStepDue(10 - y, ticks_)) steps.push_back(kScrollUp);
  if (edgeStepDue(y - (height - 10), ticks_)) steps.push_back(kScrollDown);
  if (edgeStepDue(10 - x, ticks_)) steps.push_back(kScrollLeft);
  if (edgeStepDue(x - (width - 10), ticks_)) steps.push_back(kScrollRight);
  return steps;
}

int GetEdgeFlags(ViewPoint client, int width, int height) {
  int flags = 0;
  if (client.x < 20) flags |= kEdgeLeft;
  if (client.x > width - 20) flags |= kEdgeRight;
  if (client.y < 20) flags |= kEdgeTop;
  if (client.y > height - 20) flags |= kEdgeBottom;
  return flags;
}

ViewPoint edgeScrollDelta(int flags) {
  constexpr float kStep = 35;
  ViewPoint delta = {0, 0};
  if (flags & kEdgeLeft) delta.x -= kStep;
  if (flags & kEdgeRight) delta.x += kStep;
  if (flags & kEdgeTop) delta.y -= kStep;
  if (flags & kEdgeBottom) delta.y += kStep;
  return delta;
}

ViewPoint AutoScrollAtEdge(ViewPoint client, int width, int height, int64_t now, int64_t* lastStep) {
  if (now - *lastStep < 100) return {0, 0};
  *lastStep = now;
  return edgeScrollDelta(GetEdgeFlags(client, width, height));
}
