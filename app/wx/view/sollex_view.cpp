#include "wx/view/sollex_view.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/image.h>

#include "core/base/error_status.h"
#include "shell/app_state.h"
#include "shell/app_context.h"
#include "shell/commands/command_ids.h"
#include "shell/frame_slot.h"
#include "shell/key_router.h"
#include "shell/message_boxes.h"
#include "shell/progress_callbacks.h"
#include "shell/string_table.h"
#include "view/guide_drawing.h"
#include "view/page_frames.h"
#include "view/page_paint.h"
#include "view/win_device.h"
#include "wx/base/key_chord.h"
#include "wx/view/view_frame.h"
#include "wx/base/timing_trace.h"

namespace {

// The image borrows the picture's pixels (static data, never freed by it)
// for the one copy into the bitmap: a window's picture is megabytes.
wxBitmap bitmapOf(const PagePicture& picture) {
  wxImage image(picture.width(), picture.height(), const_cast<unsigned char*>(picture.rgb().data()), true);
  return wxBitmap(image);
}

// The frames' texts, white on their frames' colours, over the window
// scrolled to view point (dx, dy).
void drawFrameLabels(wxDC& dc, const std::vector<FrameLabel>& labels, int dx, int dy) {
  dc.SetFont(*wxSMALL_FONT);
  dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  dc.SetTextForeground(*wxWHITE);
  for (const FrameLabel& label : labels) {
    const wxString text = wxString::FromUTF8(label.text);
    const wxSize size = dc.GetTextExtent(text);
    const ViewRect at = frameLabelRect(label, size.x, size.y);
    dc.SetTextBackground(wxColour(label.colour.r, label.colour.g, label.colour.b));
    dc.DrawText(text, at.left - dx, at.top - dy);
  }
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

}  // namespace

CSollexVantaView::CSollexVantaView(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS) {
  winRegisterDevice();
  LoadCursors();
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CSollexVantaView::OnDraw, this);
  Bind(wxEVT_SIZE, &CSollexVantaView::OnSize, this);
  Bind(wxEVT_MOUSEWHEEL, &CSollexVantaView::OnMouseWheel, this);
  Bind(wxEVT_KEY_DOWN, &CSollexVantaView::OnKeyDown, this);
  Bind(wxEVT_LEFT_DOWN, &CSollexVantaView::OnLButtonDown, this);
  Bind(wxEVT_LEFT_UP, &CSollexVantaView::OnLButtonUp, this);
  Bind(wxEVT_LEFT_DCLICK, &CSollexVantaView::OnLButtonDblClk, this);
  Bind(wxEVT_KEY_UP, &CSollexVantaView::OnKeyUp, this);
  Bind(wxEVT_CHAR, &CSollexVantaView::OnChar, this);
  Bind(wxEVT_TIMER, &CSollexVantaView::OnTimer, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CSollexVantaView::OnCaptureLost, this);
  Bind(wxEVT_MOTION, &CSollexVantaView::OnMouseMove, this);
  Bind(wxEVT_LEAVE_WINDOW, &CSollexVantaView::OnMouseMove, this);
  BindNoteTools();
  for (auto type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
                    wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
                    wxEVT_SCROLLWIN_THUMBRELEASE})
    Bind(type, &CSollexVantaView::OnScroll, this);
}

// A Pen shape in progress leaves the page while the page is still held.
CSollexVantaView::~CSollexVantaView() {
  tools_.DeleteTools();
  page_.Release();
  DestroyCursors();
}

DocViewPosition CSollexVantaView::GetPosition() const {
  DocViewPosition position = {model_.GetPageNumber(), model_.GetZoom(), model_.GetFitMode(), model_.ScrollX(),
                              model_.ScrollY()};
  position.mouseMode = GetMouseMode();
  int caretPage = -1;
  position.textCaret = tools_.TextCaretPlace(&caretPage, &position.caretPlace) && caretPage == position.page;
  return position;
}

// The tools and the page of the old document go while it is still open;
// the new one is shown in the position's mode, with the text caret at its
// place.
void CSollexVantaView::ShowDocument(FPDoc* doc, const DocViewPosition& position) {
  tools_.DeleteTools();
  doc_ = doc;
  OnInitialUpdate();
  ResetForDocument(position.page, position.mouseMode >= 0 ? position.mouseMode : cmd::kModeHand);
  if (model_.HasPage()) {
    model_.ApplyZoom(position.zoom, position.fitMode, nullptr);
    model_.UpdateScrollSizes();
    model_.ScrollToPosition(position.scrollX, position.scrollY);
  }
  Changed();
  if (doc_ && position.textCaret) tools_.PlaceTextCaret(position.caretPlace);
}

void CSollexVantaView::ResetForDocument(int page, int mode) {
  tools_.ResetForDocument(page < 0 ? cmd::kModeHand : mode);
  page_.Release();
  if (doc_ && !model_.LoadPage(std::max(page, 0))) model_.LoadPage(0);
  Changed();
  SetCursorForMode();
  if (doc_) selectToolForMode(GetMouseMode());
}

bool CSollexVantaView::SetMouseMode(int mode) {
  if (!tools_.SetMouseMode(mode)) return false;
  SetCursorForMode();
  return true;
}

void CSollexVantaView::ResetTools(int all) {
  tools_.ResetTools(all != 0);
  Refresh(false);
}

void CSollexVantaView::OnInitialUpdate() {
  page_.Release();
  reportedPage_ = -1;
  const wxSize client = GetClientSize();
  model_.SetClientSize(client.x, client.y);
  model_.SetDocument(doc_ ? doc_->pageCount : 0, doc_ ? documentPageBoxes(doc_) : PageViewModel::PageBoxes{});
  if (doc_ && model_.LoadPage(0)) model_.UpdateScrollSizes();
}

// Another page ends what the tools hold on the one left (its selection
// goes with it, view/shown_page.h).
void CSollexVantaView::Changed() {
  const int wanted = model_.HasPage() ? model_.GetPageNumber() : -1;
  if (page_.Show(doc_, wanted)) {
    tools_.PageChanged();
    LoadPageExtras();
  }
  tools_.ViewChanged();
  SyncScrollBars();
  Refresh(false);
}

void CSollexVantaView::SyncScrollBars() {
  SetScrollbar(wxHORIZONTAL, model_.ScrollX(), model_.ClientWidth(), std::max(model_.TotalWidth(), 0));
  SetScrollbar(wxVERTICAL, model_.ScrollY(), model_.ClientHeight(), std::max(model_.TotalHeight(), 0));
}

void CSollexVantaView::GoToPage(int number) {
  if (model_.GoToPage(number)) Changed();
}
void CSollexVantaView::GoToFirstPage() {
  const int before = model_.GetPageNumber();
  if (model_.GoToFirstPage()) Changed();
  PushHistoryIfMoved(before);
}
void CSollexVantaView::GoToPreviousPage() {
  const int before = model_.GetPageNumber();
  if (model_.GoToPreviousPage()) Changed();
  PushHistoryIfMoved(before);
}
void CSollexVantaView::GoToNextPage() {
  const int before = model_.GetPageNumber();
  if (model_.GoToNextPage()) Changed();
  PushHistoryIfMoved(before);
}
void CSollexVantaView::GoToLastPage() {
  const int before = model_.GetPageNumber();
  if (model_.GoToLastPage()) Changed();
  PushHistoryIfMoved(before);
}
void CSollexVantaView::ZoomIn() {
  if (model_.ZoomIn()) Changed();
}
void CSollexVantaView::ZoomOut() {
  if (model_.ZoomOut()) Changed();
}
void CSollexVantaView::SetZoom(float zoom, int mode) {
  model_.SetZoom(zoom, mode);
  Changed();
}
void CSollexVantaView::ScrollStep(int kind) {
  const int before = model_.GetPageNumber();
  model_.ScrollStep(kind);
  Changed();
  PushHistoryIfMoved(before);
}

void CSollexVantaView::ZoomToPageRect(const FPRect& rect) {
  model_.ZoomToPageRect(rect);
  Changed();
}

void CSollexVantaView::RedrawAll() { Refresh(false); }

void CSollexVantaView::DeleteTools() {
  tools_.DeleteTools();
  page_.Release();
  LoadPageExtras();
}

void CSollexVantaView::SetFindMark(int page, const FPRect& box) {
  findMarkPage_ = page;
  findMark_ = box;
  if (page >= 0 && page != model_.GetPageNumber()) GoToPage(page + 1);
  Refresh(false);
}

wxRect CSollexVantaView::PageRectOnScreen(const FPRect& box) const {
  const ViewRect scroll = model_.PageRectToScroll(box, true);
  const wxPoint corner = ClientToScreen(wxPoint(scroll.left - model_.ScrollX(), scroll.top - model_.ScrollY()));
  return wxRect(corner, wxSize(scroll.right - scroll.left, scroll.bottom - scroll.top));
}

// Only the damaged part of the window is painted (a keystroke damages the
// bands of the lines it changed, and the caret): the page rendered there,
// the overlays drawn over it, and that part of the picture kept of what the
// window shows brought up to date.
void CSollexVantaView::OnDraw(wxPaintEvent&) {
  timingMark("paint begins");
  wxAutoBufferedPaintDC dc(this);
  const wxSize client = GetClientSize();
  if (client.x <= 0 || client.y <= 0) return;
  const ViewRect box = DamagedBox(client.x, client.y);
  if (box.right <= box.left || box.bottom <= box.top) return;
  // The whole window is painted straight into the picture kept of it (the
  // start's and each new page's paint: no second picture of megabytes to
  // fill and copy); a part of it into a band of its own, copied in after.
  const bool whole = box.left == 0 && box.top == 0 && box.right == client.x && box.bottom == client.y;
  std::optional<PagePicture> part;
  if (!whole) part.emplace(box.right - box.left, box.bottom - box.top);
  PagePicture& band = whole ? *shown_ : *part;
  const int x = model_.ScrollX(), y = model_.ScrollY();
  paint_ = {&band, x + box.left, y + box.top};
  const AppPrefs& prefs = getAppContext()->prefs;
  const SollexAppState* app = getAppState();
  const bool greyBoxes = app && app->GetShowImages() == 0;
  const PagePaintSource source = {doc_, page_.Get(), nullptr, greyBoxes, prefs.greekText != 0, prefs.showChanges != 0};
  std::string message;
  setStatusText(loadStringA(kStrRendering));
  const int rc = paintPageView(model_, source, {x + box.left, y + box.top, x + box.right, y + box.bottom}, paint_,
                               &message);
  const ToolStatus status = tools_.Status();
  UpdateStatusText(GetMouseMode(), status.beadMarked, status.extendingThread, LinkTextUnderPointer());
  std::vector<FrameLabel> labels;
  tools_.DrawFrames(paint_, &labels);
  DrawOverlays(paint_);
  PictureGuideCanvas canvas(&band, box.left, box.top);
  tools_.Redraw(canvas);
  if (rulerGuide_ >= 0) drawVerticalGuide(canvas, {0, 0, client.x, client.y}, static_cast<float>(rulerGuide_));
  drawHighlightRect(model_, &findMark_, findMarkPage_ >= 0 && findMarkPage_ == model_.GetPageNumber(), paint_);
  for (int row = 0; part && row < band.height(); ++row)
    std::copy_n(band.row(row), std::size_t(band.width()) * 3, shown_->row(box.top + row) + std::size_t(box.left) * 3);
  dc.DrawBitmap(bitmapOf(band), box.left, box.top);
  drawFrameLabels(dc, labels, x, y);
  paint_ = {nullptr, 0, 0};
  timingMark("paint ends");
  if (rc) ReportRenderError(rc, message);
}

ViewRect CSollexVantaView::DamagedBox(int width, int height) {
  const PaintedView now = {doc_, model_.GetPageNumber(), model_.ScrollX(), model_.ScrollY(), model_.PixelWidth(),
                           model_.PixelHeight(), width, height, model_.GetZoom()};
  const bool sized = shown_ && shown_->width() == width && shown_->height() == height;
  if (!sized || now != painted_) {
    painted_ = now;
    // The whole window is painted over: a picture of its size is kept.
    if (!sized) shown_ = std::make_unique<PagePicture>(width, height);
    return {0, 0, width, height};
  }
  const wxRect damaged = GetUpdateRegion().GetBox();
  return intersectRects({damaged.GetLeft(), damaged.GetTop(), damaged.GetRight() + 1, damaged.GetBottom() + 1},
                        {0, 0, width, height});
}

void CSollexVantaView::OnPrepareDC(PaintTarget* dc) const {
  dc->x = model_.ScrollX();
  dc->y = model_.ScrollY();
}

PaintTarget CSollexVantaView::GetViewDC() {
  if (paint_.picture) return paint_;
  const wxSize client = GetClientSize();
  if (!shown_ || shown_->width() != client.x || shown_->height() != client.y)
    shown_ = std::make_unique<PagePicture>(client.x, client.y);
  ++viewDCUses_;
  PaintTarget dc = {shown_.get(), 0, 0};
  OnPrepareDC(&dc);
  return dc;
}

void CSollexVantaView::ReleaseViewDC() {
  if (paint_.picture || viewDCUses_ == 0 || --viewDCUses_ > 0) return;
  wxClientDC dc(this);
  dc.DrawBitmap(bitmapOf(*shown_), 0, 0);
}

bool CSollexVantaView::OnScrollBy(int dx, int dy) {
  if (!model_.ScrollBy(dx, dy)) return false;
  SyncScrollBars();
  Refresh(false);
  return true;
}

// Nodes the renderer cannot draw yet leave the rest of the page shown:
// that is said on the status bar. Other errors are told once per page.
void CSollexVantaView::ReportRenderError(int rc, const std::string& message) {
  char text[2048];
  std::snprintf(text, sizeof text, loadStringA(kStrViewError), rc, trvErrorString(), message.c_str());
  if (rc == kErrNotAvailable || reportedPage_ == model_.GetPageNumber()) {
    setStatusText(text);
    return;
  }
  reportedPage_ = model_.GetPageNumber();
  CallAfter([text = std::string(text)] { showAppMessage(text, nullptr, false, false); });
}

void CSollexVantaView::OnSize(wxSizeEvent& event) {
  const wxSize client = GetClientSize();
  const int oldY = model_.ScrollY();
  model_.SetClientSize(client.x, client.y);
  if (model_.HasPage()) {
    const bool refit = model_.GetFitMode() != kFitExplicit || model_.PixelWidth() < client.x ||
                       model_.PixelHeight() < client.y;
    if (refit) model_.ApplyZoom(model_.GetZoom(), model_.GetFitMode(), nullptr);
    model_.UpdateScrollSizes();
    if (model_.GetFitMode() == kFitWidth) model_.ScrollToPosition(model_.ScrollX(), oldY);
  }
  SyncScrollBars();
  Refresh(false);
  event.Skip();
}

void CSollexVantaView::OnScroll(wxScrollWinEvent& event) {
  if (event.GetOrientation() == wxVERTICAL) {
    OnVScroll(event);
  } else {
    OnHScroll(event);
  }
  Changed();
}

void CSollexVantaView::OnVScroll(wxScrollWinEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_SCROLLWIN_LINEUP) model_.ScrollStep(kStepLineUp);
  else if (type == wxEVT_SCROLLWIN_LINEDOWN) model_.ScrollStep(kStepLineDown);
  else if (type == wxEVT_SCROLLWIN_PAGEUP) model_.ScrollStep(kStepPageUp);
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN) model_.ScrollStep(kStepPageDown);
  else if (type == wxEVT_SCROLLWIN_TOP) model_.ScrollStep(kStepTop);
  else if (type == wxEVT_SCROLLWIN_BOTTOM) model_.ScrollStep(kStepBottom);
  else model_.ScrollToPosition(model_.ScrollX(), event.GetPosition());
}

void CSollexVantaView::OnHScroll(wxScrollWinEvent& event) {
  const wxEventType type = event.GetEventType();
  const int line = model_.ClientWidth() / 10;
  if (type == wxEVT_SCROLLWIN_LINEUP) OnScrollBy(-line, 0);
  else if (type == wxEVT_SCROLLWIN_LINEDOWN) OnScrollBy(line, 0);
  else if (type == wxEVT_SCROLLWIN_PAGEUP) OnScrollBy(-model_.ClientWidth(), 0);
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN) OnScrollBy(model_.ClientWidth(), 0);
  else if (type == wxEVT_SCROLLWIN_TOP) model_.ScrollToPosition(0, model_.ScrollY());
  else if (type == wxEVT_SCROLLWIN_BOTTOM) model_.ScrollToPosition(model_.ScrollLimitX(), model_.ScrollY());
  else model_.ScrollToPosition(event.GetPosition(), model_.ScrollY());
}

// One line a wheel message, whatever its size; with Control a zoom step
// about the pointer.
void CSollexVantaView::OnMouseWheel(wxMouseEvent& event) {
  const bool up = event.GetWheelRotation() >= 0;
  if (event.ControlDown()) {
    const ViewPoint pointer{static_cast<float>(event.GetX()), static_cast<float>(event.GetY())};
    if (model_.HasPage() && model_.ZoomAbout(up, pointer)) Changed();
    return;
  }
  ScrollStep(up ? kStepLineUp : kStepLineDown);
}

// A key the tool of the mouse mode does not take goes to the frame's command
// the rows give it (the arrows, the page keys, Home and End: the key
// router's viewKeyCommand); others go on to the menus.
void CSollexVantaView::OnKeyDown(wxKeyEvent& event) {
  if (ToolsTakeKeyDown(event)) return;
  auto* frame = dynamic_cast<ViewFrame*>(wxGetTopLevelParent(this));
  const int command = viewKeyCommand(keyChord(event));
  if (!frame || !command) return event.Skip();
  frame->RunKeyCommand(keyChord(event), command);
}
