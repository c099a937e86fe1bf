// The page view's Hand and Zoom modes and its sticky notes: the note
// widgets of the page shown take presses, moves, releases, double clicks
// and Delete first; in the Hand mode a drag elsewhere moves the page, in
// the Zoom mode a click zooms and a drag zooms to its frame. Each mouse
// message of the view makes one call here.
#include <wx/cursor.h>

#include "doc/page/page_record.h"
#include "shell/frame_slot.h"
#include "shell/message_boxes.h"
#include "view/wx/sollex_view.h"

namespace {

ViewPoint clientOf(const wxMouseEvent& event) {
  return {static_cast<float>(event.GetX()), static_cast<float>(event.GetY())};
}

bool takesNotes(int mode) { return mode == kNoteModeHand || mode == kNoteModeSticky; }

}  // namespace

void CSollexVantaView::BindNoteTools() {
  Bind(wxEVT_LEFT_DCLICK, &CSollexVantaView::OnLeftDoubleClick, this);
  Bind(wxEVT_RIGHT_DOWN, &CSollexVantaView::OnRightDownNotes, this);
}

void CSollexVantaView::CreateNoteWidgets() {
  if (SaveNoteWidgets()) showAppMessage("The note could not be kept", nullptr, false, true);
  AnnotListPtr notes = readPageNotes(page_, noteHost_.IconsFolder());
  noteWidgets_.CreateNoteWidgets(notes.release(), page_ ? page_->index : -1, doc_ ? doc_->pageCount : 0);
}

int CSollexVantaView::SaveNoteWidgets() { return noteWidgets_.SaveAll(); }

void CSollexVantaView::ClearNoteWidgets() { noteWidgets_.Clear(); }

bool CSollexVantaView::ToolsLeftDown(const wxMouseEvent& event) {
  if (!page_) return false;
  const ViewPoint client = clientOf(event);
  const ViewPoint scroll = model_.ClientToScroll(client);
  if (takesNotes(mouseMode_) && noteWidgets_.OnButtonDown(mouseMode_, scroll)) return true;
  if (mouseMode_ == kMouseModeHand) {
    // A link under the pointer takes the press itself.
    if (links_.HitTest(model_, client) >= 0) return false;
    handTool_.Start(client);
    CaptureMouse();
    return true;
  }
  if (mouseMode_ != kMouseModeZoom) return false;
  zoomTool_.Start(scroll, event.ControlDown());
  CaptureMouse();
  return true;
}

bool CSollexVantaView::ToolsLeftUp(const wxMouseEvent& event) {
  // The release point is a drag's last point, whether or not a move
  // message reported it.
  if (noteWidgets_.HasCapture()) noteWidgets_.OnMouseMove(mouseMode_, model_.ClientToScroll(clientOf(event)));
  if (noteWidgets_.OnButtonUp()) return true;
  const ViewPoint client = clientOf(event);
  if (handTool_.IsDown()) {
    if (handTool_.Track(model_, client)) Changed();
    handTool_.Finish();
    if (HasCapture()) ReleaseMouse();
    return true;
  }
  if (mouseMode_ != kMouseModeZoom || !page_) return false;
  if (HasCapture()) ReleaseMouse();
  const ViewPoint scroll = model_.ClientToScroll(client);
  zoomTool_.Track(model_, scroll);
  zoomTool_.Finish(model_, scroll, event.ControlDown());
  Changed();
  updateZoomDisplay();
  checkZoomButton(kFitExplicit);
  return true;
}

bool CSollexVantaView::ToolsMouseMove(const wxMouseEvent& event) {
  if (!page_ || event.Leaving()) return false;
  const ViewPoint client = clientOf(event);
  const ViewPoint scroll = model_.ClientToScroll(client);
  if (noteWidgets_.OnMouseMove(mouseMode_, scroll)) {
    if (noteWidgets_.HoverCursor() == kNoteCursorArrow) SetCursor(wxCursor(wxCURSOR_ARROW));
    return true;
  }
  if (handTool_.IsDown()) {
    if (handTool_.Track(model_, client)) Changed();
    return true;
  }
  if (mouseMode_ != kMouseModeZoom) return false;
  SetCursor(wxCursor(zoomCursor(model_.GetZoom(), event.ControlDown()) == kCursorZoomLimit ? wxCURSOR_NO_ENTRY
                                                                                           : wxCURSOR_MAGNIFIER));
  if (event.LeftIsDown()) {
    zoomTool_.Track(model_, scroll);
    Refresh(false);
  }
  return true;
}

bool CSollexVantaView::ToolsKeyDown(const wxKeyEvent& event) {
  if (!takesNotes(mouseMode_) || (event.GetKeyCode() != WXK_DELETE && event.GetKeyCode() != WXK_NUMPAD_DELETE)) {
    return false;
  }
  // Without a note selected the key goes on to the menus.
  return noteWidgets_.DeleteSelected(kNoteModeSticky);
}

void CSollexVantaView::OnLeftDoubleClick(wxMouseEvent& event) {
  if (page_ && takesNotes(mouseMode_)) noteWidgets_.OnDoubleClick(mouseMode_, model_.ClientToScroll(clientOf(event)));
}

// A note's menu; any other press goes on to the view's context menu.
void CSollexVantaView::OnRightDownNotes(wxMouseEvent& event) {
  const ViewPoint scroll = model_.ClientToScroll(clientOf(event));
  if (!page_ || !takesNotes(mouseMode_) || !noteWidgets_.OnContextMenu(mouseMode_, scroll)) event.Skip();
}

void CSollexVantaView::DrawToolFrames(PagePicture& picture) {
  PictureGuideCanvas canvas(&picture);
  WidgetCanvas frames = {nullptr, &canvas};
  noteWidgets_.DrawAll(frames);
  if (mouseMode_ == kMouseModeZoom) zoomTool_.Redraw(model_, canvas);
}
