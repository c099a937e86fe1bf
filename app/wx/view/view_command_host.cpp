/*
 * Answers the command layer from the page view's current state and passes its requests on to the
 * view, its tools or its page host. The view pointer is all it keeps, so every answer is read
 * afresh. The modified flag and the drawing attributes belong to the document and the frame:
 * without a document the flag is not set, without a ViewFrame the attributes are null.
 */
#include "wx/view/view_command_host.h"

#include <wx/utils.h>

#include "shell/commands/command_ids.h"
#include "shell/sollex_doc.h"
#include "wx/view/sollex_view.h"
#include "wx/view/view_frame.h"

FPDoc* ViewCommandsHost::GetDocument() const { return view_->GetDocument(); }

// -1 while the view holds no page, whatever number the model has.
int ViewCommandsHost::GetPageNumber() const { return view_->GetPage() ? view_->GetPageNumber() : -1; }

VantaSelectObj* ViewCommandsHost::GetSelectTool() { return view_->GetTools().GetSelectTool(); }

int ViewCommandsHost::GetMouseMode() const { return view_->GetMouseMode(); }

void ViewCommandsHost::SelectSelectionTool() { view_->pageHost_.SelectSelectionTool(); }

void ViewCommandsHost::InvalidatePageRect(const FPRect& rect, int pixels) {
  const PageViewModel& model = view_->model_;
  const ViewRect r = model.ScrollToClientRect(model.PageRectToScroll(rect, false));
  // The margin is added on every side: left 100, right 150 and `pixels` 3 give x 97 and width 56.
  view_->RefreshRect(wxRect(r.left - pixels, r.top - pixels, r.right - r.left + 2 * pixels,
                            r.bottom - r.top + 2 * pixels),
                     false);
}

void ViewCommandsHost::RepaintPage() { view_->Refresh(false); }

void ViewCommandsHost::SetModified() {
  if (CSollexVantaDoc* doc = getDocInstance()) doc->SetModifiedFlag(true);
}

// wxWidgets counts these calls, so each needs its own EndWaitCursor.
void ViewCommandsHost::BeginWaitCursor() { wxBeginBusyCursor(); }

void ViewCommandsHost::EndWaitCursor() { wxEndBusyCursor(); }

const GState* ViewCommandsHost::getDrawingStyle() const {
  const auto* frame = dynamic_cast<const ViewFrame*>(wxGetTopLevelParent(view_));
  return frame ? frame->GetDrawAttributes() : nullptr;
}

VantaTextObj* ViewCommandsHost::GetEditedText() { return view_->EditedText(); }

void ViewCommandsHost::HoldTextCaret() { view_->GetTools().HoldTextCaret(); }

void ViewCommandsHost::FindTextCaret() { view_->GetTools().FindTextCaret(); }

// False also when the mouse mode has no tool.
bool ViewCommandsHost::ToolRunsCommand(int id) {
  PageTool* tool = view_->GetTools().GetModeTool();
  return tool && tool->RunCommand(id);
}
