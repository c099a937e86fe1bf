/*
 * Lets page operations act on the view and its document. A changed page tree ends in GoToPage,
 * which releases the page and gives the model the new count and boxes before loading; rectangles
 * pass through the model and its scroll offset.
 */
#include "wx/view/view_page_host.h"

#include <algorithm>

#include "shell/commands/command_ids.h"
#include "shell/sollex_doc.h"
#include "view/page_paint.h"
#include "wx/view/sollex_view.h"
#include "wx/view/view_frame.h"

FPDoc* ViewPageHost::GetDocument() const { return view_->doc_; }

int ViewPageHost::GetPageNumber() const { return view_->model_.GetPageNumber(); }

void ViewPageHost::DropPage() { view_->page_.Release(); }

// The document's pages are read again (count and boxes), keeping the zoom.
void ViewPageHost::GoToPage(int number) {
  PageViewModel& model = view_->model_;
  FPDoc* doc = view_->doc_;
  DropPage();
  // Zoom and fit mode are read before SetDocument and LoadPage, so ApplyZoom gets the values held
  // before the reload.
  const float zoom = model.GetZoom();
  const int fitMode = model.GetFitMode();
  model.SetDocument(doc ? doc->pageCount : 0, doc ? documentPageBoxes(doc) : PageViewModel::PageBoxes{});
  // Numbers count from one: of 5 pages, 9 loads index 4 and 0 loads index 0. The inner max keeps
  // the upper bound from going below the lower, which std::clamp requires.
  if (doc && model.LoadPage(std::clamp(number - 1, 0, std::max(doc->pageCount - 1, 0)))) {
    model.ApplyZoom(zoom, fitMode, nullptr);
    model.UpdateScrollSizes();
  }
  view_->reportedPage_ = -1;
  view_->Changed();
}

// The layout document and the annotation list follow the new page tree.
void ViewPageHost::PageCountChanged() {
  if (CSollexVantaDoc* doc = getDocInstance()) {
    doc->DropTools();
    doc->RebuildLayout();
  }
  // The model's number counts from zero, so 3 becomes 4; a negative one becomes 1, the first page.
  GoToPage(std::max(GetPageNumber(), 0) + 1);
}

void ViewPageHost::SetModified() {
  if (CSollexVantaDoc* doc = getDocInstance()) doc->SetModifiedFlag(true);
}

FPRect ViewPageHost::GetVisiblePageRect() const {
  const PageViewModel& model = view_->model_;
  const int x = model.ScrollX(), y = model.ScrollY();
  return model.ViewRectToPage({x, y, x + model.ClientWidth(), y + model.ClientHeight()});
}

void ViewPageHost::InvalidatePageRect(const FPRect* rect) {
  if (!rect) {
    view_->Refresh(false);
    return;
  }
  const PageViewModel& model = view_->model_;
  const ViewRect r = model.PageRectToScroll(*rect, true);
  constexpr int kGrow = 12;
  // Scroll coordinates become client ones, grown by 12 on each side: left 100 and right 160,
  // scrolled by 40, start at 48 with width 84.
  view_->RefreshRect(wxRect(r.left - model.ScrollX() - kGrow, r.top - model.ScrollY() - kGrow,
                            r.right - r.left + 2 * kGrow, r.bottom - r.top + 2 * kGrow),
                     false);
}

void ViewPageHost::SelectSelectionTool() { view_->toolHost_.SetModeAndTool(cmd::kModeSelection); }

void ViewPageHost::FontsChanged() {
  view_->LoadFontMenu(view_->doc_);
  if (auto* frame = dynamic_cast<ViewFrame*>(wxGetTopLevelParent(view_))) frame->FontsChanged();
}

VantaSelectObj* ViewPageHost::SelectTool() { return view_->tools_.GetSelectTool(); }
