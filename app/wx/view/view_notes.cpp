// The page view's Hand and Zoom modes and its sticky notes: the note
// widgets of the page shown take presses, moves, releases, double clicks
// and Delete first; in the Hand mode a drag elsewhere moves the page, in
// the Zoom mode a click zooms and a drag zooms to its frame. The view's
// tool dispatch hands these modes' messages to ViewNoteZoom.
#include <wx/cursor.h>
#include <wx/utils.h>

#include "doc/page/page_record.h"
#include "shell/frame_slot.h"
#include "shell/message_boxes.h"
#include "wx/view/sollex_view.h"
#include "wx/view/view_events.h"

namespace {

bool takesNotes(int mode) { return mode == kNoteModeHand || mode == kNoteModeSticky; }

}  // namespace

void CSollexVantaView::BindNoteTools() {
  tools_.SetNoteZoomTools(&noteZoom_);
  Bind(wxEVT_RIGHT_DOWN, &CSollexVantaView::OnRightDownNotes, this);
}

void CSollexVantaView::CreateNoteWidgets() {
  if (SaveNoteWidgets()) showAppMessage("The note could not be kept", nullptr, false, true);
  AnnotListPtr notes = readPageNotes(page_, noteHost_.IconsFolder());
  noteWidgets_.CreateNoteWidgets(notes.release(), page_ ? page_->index : -1, doc_ ? doc_->pageCount : 0);
}

int CSollexVantaView::SaveNoteWidgets() { return noteWidgets_.SaveAll(); }

void CSollexVantaView::ClearNoteWidgets() { noteWidgets_.Clear(); }

// The dispatch holds the pointer from the press to the release.
void CSollexVantaView::NotesButtonDown(int mode, ViewPoint scroll) {
  if (takesNotes(mode) && noteWidgets_.OnButtonDown(mode, scroll)) return;
  if (mode == kMouseModeHand) handTool_.Start(model_.ScrollToClient(scroll));
  else if (mode == kMouseModeZoom) zoomTool_.Start(scroll, wxGetKeyState(WXK_CONTROL));
}

void CSollexVantaView::NotesMouseMove(int mode, ViewPoint scroll, bool buttonDown) {
  if (noteWidgets_.OnMouseMove(mode, scroll)) {
    if (noteWidgets_.HoverCursor() == kNoteCursorArrow) SetCursor(wxCursor(wxCURSOR_ARROW));
    return;
  }
  if (handTool_.IsDown()) {
    if (handTool_.Track(model_, model_.ScrollToClient(scroll))) Changed();
    return;
  }
  if (mode != kMouseModeZoom) return;
  const bool atLimit = zoomCursor(model_.GetZoom(), wxGetKeyState(WXK_CONTROL)) == kCursorZoomLimit;
  SetCursor(wxCursor(atLimit ? wxCURSOR_NO_ENTRY : wxCURSOR_MAGNIFIER));
  if (buttonDown) zoomTool_.Track(model_, scroll);
}

void CSollexVantaView::NotesButtonUp(int mode, ViewPoint scroll) {
  // The release point is a drag's last point, whether or not a move
  // message reported it.
  if (noteWidgets_.HasCapture()) noteWidgets_.OnMouseMove(mode, scroll);
  if (noteWidgets_.OnButtonUp()) return;
  if (handTool_.IsDown()) {
    if (handTool_.Track(model_, model_.ScrollToClient(scroll))) Changed();
    handTool_.Finish();
    return;
  }
  if (mode != kMouseModeZoom || !page_) return;
  zoomTool_.Track(model_, scroll);
  zoomTool_.Finish(model_, scroll, wxGetKeyState(WXK_CONTROL));
  Changed();
  updateZoomDisplay();
  checkZoomButton(kFitExplicit);
}

bool ViewNoteZoom::Serves(int mode) const { return mode == kMouseModeZoom || mode == kNoteModeSticky; }

void ViewNoteZoom::ButtonDown(int mode, int, ViewPoint scroll) { view_->NotesButtonDown(mode, scroll); }

void ViewNoteZoom::MouseMove(int mode, int, ViewPoint scroll, bool buttonDown) {
  view_->NotesMouseMove(mode, scroll, buttonDown);
}

void ViewNoteZoom::ButtonUp(int mode, int, ViewPoint scroll) { view_->NotesButtonUp(mode, scroll); }

void ViewNoteZoom::DoubleClick(int mode, ViewPoint scroll) {
  if (takesNotes(mode)) view_->noteWidgets_.OnDoubleClick(mode, scroll);
}

// Delete is taken only when a note went; otherwise it goes on to the menus.
bool ViewNoteZoom::KeyDown(int mode, ToolKey key) {
  return takesNotes(mode) && key == ToolKey::Delete && view_->noteWidgets_.DeleteSelected(kNoteModeSticky);
}

// A note's menu; any other press goes on to the view's context menu.
void CSollexVantaView::OnRightDownNotes(wxMouseEvent& event) {
  const ViewPoint scroll = model_.ClientToScroll(clientPointOf(event));
  const int mode = GetMouseMode();
  if (!page_ || !takesNotes(mode) || !noteWidgets_.OnContextMenu(mode, scroll)) event.Skip();
}

void CSollexVantaView::DrawToolFrames(PagePicture& picture) {
  PictureGuideCanvas canvas(&picture);
  WidgetCanvas frames = {nullptr, &canvas};
  noteWidgets_.DrawAll(frames);
  if (GetMouseMode() == kMouseModeZoom) zoomTool_.Redraw(model_, canvas);
}
