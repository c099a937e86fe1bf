#include "wx/view/view_tool_host.h"

#include <chrono>

#include "analysis/layout/layout_doc.h"
#include "doc/model/document_access.h"
#include "shell/frame_slot.h"
#include "shell/sollex_doc.h"
#include "wx/view/sollex_view.h"
#include "wx/view/view_frame.h"

const PageViewModel& ViewToolHost::Model() const { return view_->model_; }

FPPage* ViewToolHost::CurrentPage() const { return view_->page_.Get(); }

ShapeTool ViewToolHost::GetDrawAttributes() const {
  const auto* frame = dynamic_cast<const ViewFrame*>(wxGetTopLevelParent(view_));
  const GState* attributes = frame ? frame->GetDrawAttributes() : nullptr;
  if (!attributes) return {1.0f, {}, {}};
  return {attributes->lineWidth, attributes->fill, attributes->stroke};
}

// One drag holds the pointer and the edge-scrolling timer at a time.
void ViewToolHost::BeginDragCapture() {
  if (view_->dragCaptured_) return;
  view_->dragCaptured_ = true;
  view_->dragScroll_.Start();
  view_->dragTimer_.Start(100);
  if (!view_->HasCapture()) view_->CaptureMouse();
}

void ViewToolHost::EndDragCapture() {
  if (!view_->dragCaptured_) return;
  view_->dragCaptured_ = false;
  view_->dragTimer_.Stop();
  if (view_->HasCapture()) view_->ReleaseMouse();
}

void ViewToolHost::SetModified() {
  if (CSollexVantaDoc* doc = getDocInstance()) doc->SetModifiedFlag(true);
}

// The font the view writes frame labels in (drawFrameLabels).
void ViewToolHost::MeasureLabel(const std::string& text, int* width, int* height) const {
  view_->GetTextExtent(wxString::FromUTF8(text), width, height, nullptr, nullptr, wxSMALL_FONT);
}

void ViewToolHost::InvalidateClient(const ViewRect& rect) {
  view_->RefreshRect(wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), false);
}

int64_t ViewToolHost::NowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The Crop Pages dialog chooses the pages the rectangle crops; without a
// rectangle it removes their crop.
void ViewToolHost::ShowCropDialogRect(const FPRect* rect) { view_->GetPageMenuCommands().ShowCropDialogRect(rect); }

FPSelect* ViewToolHost::GetDocumentSelect() const { return view_->doc_ ? fpDocGetSelect(view_->doc_) : nullptr; }

// The frame's tool command sets the mode and presses the button; without
// a frame the mode is set alone.
void ViewToolHost::SetModeAndTool(int mode) {
  view_->SetMouseMode(mode);
  selectToolForMode(mode);
}

void ViewToolHost::InvalidateAll() { view_->Refresh(false); }

PageViewModel& ViewToolHost::ViewModel() { return view_->model_; }

void ViewToolHost::ViewChanged() { view_->Changed(); }

NoteWidgetList* ViewToolHost::NoteWidgets() const { return &view_->noteWidgets_; }

void ViewToolHost::SetPointerCursor(ToolCursor cursor) { view_->SetToolCursor(cursor); }

// The document whose PDF document the view shows (not one being opened in its place).
CSollexVantaDoc* ViewToolHost::GetAppDocument() const {
  CSollexVantaDoc* doc = getDocInstance();
  return doc && view_->doc_ && doc->GetFPDoc() == view_->doc_ ? doc : nullptr;
}

void ViewToolHost::ShowLinkDialog(AnnotItem* link, ViewPoint first, ViewPoint second) {
  view_->ShowLinkDialog(link, first, second);
}

void ViewToolHost::LinksChanged() { view_->RefreshLinks(); }

int ViewToolHost::GetMouseMode() const { return view_->GetMouseMode(); }

void ViewToolHost::GoToPage(int number) { view_->GoToPage(number); }

// The pages are read again where the view stands; the tools stay.
// The analysed pages among them take their boxes and turns again.
void ViewToolHost::PagesChanged(const int32_t* pages, int32_t count) {
  view_->pageOps_.SetPagesRotation(pages, count, true);
  view_->pageHost_.GoToPage(view_->GetPageNumber() + 1);
}

// The layout document is made when first asked for; the page shown is
// analysed there when the Text tool first needs it.
TRVPage* ViewToolHost::CurrentLayoutPage() {
  FPPage* page = view_->page_.Get();
  CSollexVantaDoc* doc = getDocInstance();
  TRVDoc* layout = page && doc ? doc->GetTRVDoc() : nullptr;
  return layout ? trvDocGetPage(layout, page->index) : nullptr;
}

ViewFrame* ViewToolHost::Frame() const { return dynamic_cast<ViewFrame*>(wxGetTopLevelParent(view_)); }

void ViewToolHost::ShowFormatBars(bool shown) {
  if (ViewFrame* frame = Frame()) frame->ShowFormatBars(shown);
}

void ViewToolHost::EnableFormatBars(bool enabled) {
  if (ViewFrame* frame = Frame()) frame->EnableFormatBars(enabled);
}

void ViewToolHost::SyncFormatControls() {
  if (ViewFrame* frame = Frame()) frame->SyncFormatControls();
}

FormatBarChoice ViewToolHost::ChosenFormat() {
  ViewFrame* frame = Frame();
  return frame ? frame->ChosenFormat() : FormatBarChoice{};
}
