#include "view/tools/view_tools.h"

#include "doc/page/page_display.h"
#include "shell/commands/command_ids.h"
#include "view/tools/note_widgets.h"
#include "view/tools/tool_registry.h"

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

}  // namespace

PageViewTools::PageViewTools(ToolViewHost* host) : host_(host), boxes_(host), tool_(MakeTool(mode_)) {}

PageViewTools::~PageViewTools() = default;

std::unique_ptr<PageTool> PageViewTools::MakeTool(int mode) {
  const ToolModeRow* row = findToolMode(mode);
  return row && row->make ? row->make(*this) : nullptr;
}

void PageViewTools::Replace(std::unique_ptr<PageTool> next) {
  if (tool_) {
    tool_->Cancel();
    if (dispatching_) retired_.push_back(std::move(tool_));
  }
  tool_ = std::move(next);
  buttonDown_ = false;
}

// A tool may change the mode (a new object hands over to the Select tool)
// or the document while it handles a message: it is deleted afterwards.
template <typename Call>
bool PageViewTools::Dispatch(Call call) {
  if (!tool_) return false;
  ++dispatching_;
  const bool taken = call(*tool_);
  if (--dispatching_ == 0) retired_.clear();
  return taken;
}

bool PageViewTools::IsModeAvailable(int mode) const { return isModeOffered(*host_, mode); }

uint32_t PageViewTools::AvailableModes() const {
  uint32_t modes = 0;
  for (const ToolModeRow& row : toolModeRows())
    if (row.mode >= 0 && row.mode < 32 && IsModeAvailable(row.mode)) modes |= 1u << row.mode;
  return modes;
}

bool PageViewTools::IsSelectMode() const { return isSelectOrRotate(mode_); }

bool PageViewTools::IsConnectingTextBlocks() const {
  return mode_ == cmd::kModeConnect && tool_ && tool_->HasPickedBlock();
}

bool PageViewTools::SetMouseMode(int mode) {
  if (mode == mode_) return true;
  if (!IsModeAvailable(mode)) return false;
  // The block picked in the Connect Text Blocks mode is where the Text
  // mode's caret starts.
  TLine* picked = tool_ ? tool_->PickedBlock() : nullptr;
  Replace(MakeTool(mode));
  if (picked && tool_) tool_->BeginEditAt(picked);
  if (isSelectOrRotate(mode) != isSelectOrRotate(mode_)) host_->InvalidateAll();
  mode_ = mode;
  return true;
}

bool PageViewTools::EndTextEdit() {
  if (mode_ != cmd::kModeText || !tool_ || !tool_->HasTextCaret()) return false;
  tool_->Cancel();
  return true;
}

ToolCursor PageViewTools::CursorForMode() const {
  const ToolModeRow* row = findToolMode(mode_);
  return row ? row->cursor : kCursorArrow;
}

VantaSelectObj* PageViewTools::GetSelectTool() {
  FPSelect* select = host_->GetDocumentSelect();
  if (!select) return nullptr;
  if (!select_ || select_->GetSelect() != select) select_ = std::make_unique<VantaSelectObj>(host_, select);
  return select_.get();
}

// Without a selection tool the document is not asked: it may be going.
VantaSelectObj* PageViewTools::ExistingSelectTool() {
  if (!select_) return nullptr;
  FPSelect* select = host_->GetDocumentSelect();
  return select && select_->GetSelect() == select ? select_.get() : nullptr;
}

// The tools edit the page's display list: it is read before they start
// (the objects they add are otherwise not the page's when it is written).
bool PageViewTools::HandleLButtonDown(int flags, ViewPoint point) {
  FPPage* page = host_->CurrentPage();
  int error = 0;
  if (!page || (!fpPageGetVisList(page, &error) && error)) return false;
  buttonDown_ = true;
  return Dispatch([&](PageTool& tool) { return tool.Press(flags, point); });
}

// A note's drag began on its window, outside the tools: the view's capture
// brings its moves and its release here, in every mode.
NoteWidgetList* PageViewTools::DraggedNotes() const {
  NoteWidgetList* notes = host_->NoteWidgets();
  return notes && notes->HasCapture() ? notes : nullptr;
}

bool PageViewTools::HandleMouseMove(int flags, ViewPoint point, bool inside) {
  if (NoteWidgetList* notes = DraggedNotes()) return notes->OnMouseMove(mode_, point);
  return Dispatch([&](PageTool& tool) {
    return buttonDown_ ? tool.Drag(flags, point, inside) : tool.Hover(flags, point);
  });
}

bool PageViewTools::HandleLButtonUp(int flags, ViewPoint point) {
  const bool wasDown = buttonDown_;
  buttonDown_ = false;
  // The release point is the drag's last, whether or not a move reported it.
  if (NoteWidgetList* notes = DraggedNotes()) {
    notes->OnMouseMove(mode_, point);
    return notes->OnButtonUp();
  }
  return Dispatch([&](PageTool& tool) { return tool.Release(flags, point, wasDown); });
}

// A double click comes in place of the second press.
bool PageViewTools::HandleDoubleClick(int flags, ViewPoint point) {
  if (!host_->CurrentPage()) return false;
  if (tool_ && tool_->DoubleClickIsPress()) return HandleLButtonDown(flags, point);
  return Dispatch([&](PageTool& tool) { return tool.DoubleClick(flags, point); });
}

bool PageViewTools::HandleKeyDown(ToolKey key) {
  return Dispatch([&](PageTool& tool) { return tool.KeyDown(key); });
}

bool PageViewTools::HandleKeyUp(ToolKey key) {
  return Dispatch([&](PageTool& tool) { return tool.KeyUp(key); });
}

bool PageViewTools::HandleChar(int code) {
  return Dispatch([&](PageTool& tool) { return tool.OnChar(code); });
}

void PageViewTools::FollowScroll(int direction) {
  Dispatch([&](PageTool& tool) {
    tool.FollowScroll(direction);
    return true;
  });
}

// The frame's tool command changes the mode; the new object is selected
// in the Select mode.
void PageViewTools::SelectMade(VisObj* made) {
  host_->SetModeAndTool(cmd::kModeSelection);
  VantaSelectObj* select = GetSelectTool();
  if (made && select) select->SelectObject(made);
  host_->UpdateColourButtons();
}

void PageViewTools::FinishPenTool(int cancel) {
  Dispatch([&](PageTool& tool) {
    if (cancel) {
      tool.Cancel();
    } else {
      tool.Finish();
    }
    return true;
  });
}

void PageViewTools::ResetTools(bool) {
  FinishPenTool(0);
  if (tool_) tool_->Cancel();
  select_.reset();
  buttonDown_ = false;
}

// The selection tool goes before the mode's fresh tool is made, which
// then finds none to show; the frames let go of the document's items and
// beads as well.
void PageViewTools::DeleteTools() {
  if (tool_) tool_->Cancel();
  select_.reset();
  Replace(MakeTool(mode_));
  boxes_.ResetBoxes(false);
}

void PageViewTools::ForgetTextCaret() {
  if (tool_) tool_->ForgetCaret();
}

void PageViewTools::HoldTextCaret() {
  if (tool_) tool_->HoldCaret();
}

void PageViewTools::FindTextCaret() {
  if (tool_) tool_->FindHeldCaret();
}

void PageViewTools::PlaceTextCaret(FPPoint upright) {
  Dispatch([&](PageTool& tool) {
    tool.PlaceCaretAt(upright);
    return true;
  });
}

bool PageViewTools::SelectFoundText(TLSelect* match) {
  host_->SetModeAndTool(cmd::kModeText);
  return mode_ == cmd::kModeText && tool_ && tool_->ShowFound(match);
}

void PageViewTools::PageChanged() {
  if (tool_) tool_->LeavePage();
  buttonDown_ = false;
}

void PageViewTools::ResetForDocument(int mode) {
  DeleteTools();
  if (SetMouseMode(mode)) return;
  mode_ = cmd::kModeHand;
  Replace(MakeTool(mode_));
}

void PageViewTools::Redraw(GuideCanvas& canvas) const {
  if (tool_) tool_->Draw(canvas);
}

void PageViewTools::DrawFrames(PaintTarget target, std::vector<FrameLabel>* labels) const {
  if (tool_) tool_->DrawFrames(target, labels);
}

// The frame drawn before the dialog opened goes; the link is made over the
// rectangle the dialog kept, whatever the view shows now.
int PageViewTools::CommitLinkBox(int page, const FPRect& rect, const LinkRequest& link) {
  host_->SelectLinkTool();
  boxes_.ResetAnnotBox();
  return boxes_.CommitBoxCreate(cmd::kModeLink, page, &rect, &link);
}

void PageViewTools::ViewChanged() {
  const PageViewModel& model = host_->Model();
  const bool pageMoved = model.GetPageNumber() != framedPage_, zoomed = model.GetZoom() != framedZoom_;
  if (buttonDown_ || (!pageMoved && !zoomed)) return;
  framedPage_ = model.GetPageNumber();
  framedZoom_ = model.GetZoom();
  // The window repaints all of itself; a new link's frame waiting for Link
  // Properties stays drawn on its page.
  AnnotBox& box = boxes_.LinkBox();
  if (AnnotItem* item = box.GetAnnot()) box.SetAnnot(pageMoved ? nullptr : item);
  if (zoomed && mode_ == cmd::kModeArticle) boxes_.EndArticleEdit(true);
  boxes_.Article().Restore();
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
