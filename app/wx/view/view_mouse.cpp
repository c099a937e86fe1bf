// The page view's mouse and keys: each message goes to the links first
// (view_links.cpp), then to the tool of the mouse mode through the view's
// PageViewTools; the 100 ms timer scrolls the window while a drag holds
// the pointer near or beyond an edge.
#include <algorithm>

#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "shell/commands/command_ids.h"
#include "view/cursor_pictures.h"
#include "wx/view/sollex_view.h"
#include "wx/base/timing_trace.h"
#include "wx/view/view_events.h"

namespace {

int toolFlagsOf(const wxMouseEvent& event) {
  return (event.ShiftDown() ? kToolShiftFlag : 0) | (event.ControlDown() ? kToolControlFlag : 0);
}

// With Control the arrows and Home/End move by words and to the story's
// ends, Backspace and Delete take words (the others keep their key).
ToolKey controlKeyOf(int code) {
  switch (code) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT: return ToolKey::WordLeft;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return ToolKey::WordRight;
    case WXK_HOME: case WXK_NUMPAD_HOME: return ToolKey::StoryStart;
    case WXK_END: case WXK_NUMPAD_END: return ToolKey::StoryEnd;
    case WXK_BACK: return ToolKey::DeleteWordBack;
    case WXK_DELETE: case WXK_NUMPAD_DELETE: return ToolKey::DeleteWordForward;
    default: return ToolKey::Other;
  }
}

// Shift is Shift whichever modifier went down first.
ToolKey toolKeyOf(const wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_SHIFT) return ToolKey::Shift;
  if (event.ControlDown()) return controlKeyOf(event.GetKeyCode());
  switch (event.GetKeyCode()) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT: return ToolKey::Left;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return ToolKey::Right;
    case WXK_HOME: case WXK_NUMPAD_HOME: return ToolKey::Home;
    case WXK_END: case WXK_NUMPAD_END: return ToolKey::End;
    case WXK_UP: case WXK_NUMPAD_UP: return ToolKey::Up;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: return ToolKey::Down;
    case WXK_SHIFT: return ToolKey::Shift;
    case WXK_RETURN: case WXK_NUMPAD_ENTER: return ToolKey::Enter;
    case WXK_ESCAPE: return ToolKey::Escape;
    case WXK_BACK: return ToolKey::Back;
    case WXK_DELETE: case WXK_NUMPAD_DELETE: return ToolKey::Delete;
    default: return ToolKey::Other;
  }
}

// One of our own pictures: the toolkit's hands look alike or are missing
// without a cursor theme, and its diagonal sizing arrows are a four-way one.
wxCursor drawnCursor(const CursorPicture& picture) {
  wxImage image(kCursorPictureSize, kCursorPictureSize);
  image.InitAlpha();
  for (int y = 0; y < kCursorPictureSize; ++y) {
    for (int x = 0; x < kCursorPictureSize; ++x) {
      const char pixel = picture.rows[y][x];
      const unsigned char shade = pixel == 'X' ? 255 : 0;
      image.SetRGB(x, y, shade, shade, shade);
      image.SetAlpha(x, y, pixel == ' ' ? 0 : 255);
    }
  }
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, picture.hotX);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, picture.hotY);
  return wxCursor(image);
}

wxCursor cursorOf(ToolCursor cursor) {
  if (const CursorPicture* picture = cursorPicture(cursor)) return drawnCursor(*picture);
  switch (cursor) {
    case kCursorCross: case kCursorCrop: case kCursorPen: return wxCursor(wxCURSOR_CROSS);
    case kCursorPencil: return wxCursor(wxCURSOR_PENCIL);
    case kCursorSelect: return wxCursor(wxCURSOR_ARROW);
    case kCursorPlacePage: return wxCursor(wxCURSOR_BULLSEYE);
    case kCursorConnect: return wxCursor(wxCURSOR_POINT_LEFT);
    case kCursorZoomIn: case kCursorZoomOut: return wxCursor(wxCURSOR_MAGNIFIER);
    case kCursorZoomLimit: return wxCursor(wxCURSOR_NO_ENTRY);
    case kCursorExtendThread: return wxCursor(wxCURSOR_POINT_RIGHT);
    case kCursorRotate: return wxCursor(wxCURSOR_POINT_RIGHT);
    case kCursorSizeWE: return wxCursor(wxCURSOR_SIZEWE);
    case kCursorSizeNS: return wxCursor(wxCURSOR_SIZENS);
    case kCursorText: return wxCursor(wxCURSOR_IBEAM);
    default: return wxNullCursor;
  }
}

// Every cursor the tools ask for, in the order of their resources.
constexpr ToolCursor kToolCursors[] = {
    kCursorHandOpen, kCursorHandClosed, kCursorCross,      kCursorCrop,      kCursorZoomIn,   kCursorZoomOut,
    kCursorZoomLimit, kCursorExtendThread, kCursorConnect, kCursorText,      kCursorSelect,   kCursorRotate,
    kCursorPen,       kCursorPencil,     kCursorPlacePage, kCursorSizeNWSE,  kCursorSizeNESW, kCursorSizeWE,
    kCursorSizeNS,
};

}  // namespace

// Made once: the pointer's cursor changes on most moves over frames.
void CSollexVantaView::LoadCursors() {
  for (ToolCursor cursor : kToolCursors) cursors_.emplace(cursor, cursorOf(cursor));
}

void CSollexVantaView::DestroyCursors() { cursors_.clear(); }

void CSollexVantaView::SetCursorForMode() { SetToolCursor(tools_.CursorForMode()); }

void CSollexVantaView::SetToolCursor(ToolCursor cursor) {
  const auto loaded = cursors_.find(cursor);
  SetCursor(loaded == cursors_.end() ? wxNullCursor : loaded->second);
}

void CSollexVantaView::OnLButtonDown(wxMouseEvent& event) {
  SetFocus();
  if (LinksLButtonDown(event) || !page_.Get()) return;
  const ViewPoint client = clientPointOf(event);
  pressOnScreen_ = ClientToScreen(event.GetPosition());
  movedSincePress_ = false;
  if (!HasCapture()) CaptureMouse();
  if (tools_.HandleLButtonDown(toolFlagsOf(event), model_.ClientToScroll(client))) Refresh(false);
}

void CSollexVantaView::OnLButtonUp(wxMouseEvent& event) {
  if (LinksLButtonUp(event)) return;
  const ViewPoint client = clientPointOf(event);
  // A Pen keeps the pointer between its corners.
  if (HasCapture() && !dragCaptured_) ReleaseMouse();
  if (page_.Get() && tools_.HandleLButtonUp(toolFlagsOf(event), model_.ClientToScroll(client))) Refresh(false);
}

void CSollexVantaView::OnMouseMove(wxMouseEvent& event) {
  // Links show their texts in the Hand mode; in the others the tools work
  // over them.
  if (GetMouseMode() == cmd::kModeHand) LinksMouseMove(event);
  if (event.Leaving()) return;
  if (event.LeftIsDown() && !movedSincePress_) {
    movedSincePress_ = ClientToScreen(event.GetPosition()) != pressOnScreen_;
    if (!movedSincePress_) return;
  }
  const ViewPoint client = clientPointOf(event);
  const bool inside = client.x >= 0 && client.y >= 0 && client.x < model_.ClientWidth() && client.y < model_.ClientHeight();
  if (page_.Get() && tools_.HandleMouseMove(toolFlagsOf(event), model_.ClientToScroll(client), inside)) Refresh(false);
}

void CSollexVantaView::OnLButtonDblClk(wxMouseEvent& event) {
  SetFocus();
  if (tools_.HandleDoubleClick(toolFlagsOf(event), model_.ClientToScroll(clientPointOf(event)))) Refresh(false);
}

bool CSollexVantaView::ToolsTakeKeyDown(const wxKeyEvent& event) {
  if (!tools_.HandleKeyDown(toolKeyOf(event))) return false;
  Refresh(false);
  return true;
}

// Characters come from the input method as the characters they make (dead
// keys and compositions included); the repaint is the tool's, of the lines
// the character changed.
void CSollexVantaView::OnChar(wxKeyEvent& event) {
  const wxChar code = event.GetUnicodeKey();
  if (code == WXK_NONE || event.ControlDown() || event.AltDown() || !OnUniChar(altNumpad_.TakeChar(code)))
    event.Skip();
}

bool CSollexVantaView::OnUniChar(int code) {
  altNumpad_.Clear();
  const bool taken = tools_.HandleChar(code);
  timingMark("character laid out");
  return taken;
}

void CSollexVantaView::OnKeyUp(wxKeyEvent& event) {
  OnSysKeyUp(event);
  if (tools_.HandleKeyUp(toolKeyOf(event))) Refresh(false);
  event.Skip();
}

void CSollexVantaView::OnSysKeyUp(const wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_ALT) {
    if (const int code = altNumpad_.TakeOnAltUp()) OnUniChar(code);
  } else if (event.AltDown()) {
    const bool digit = key >= WXK_NUMPAD0 && key <= WXK_NUMPAD9;
    altNumpad_.OnSysKeyUp(digit ? kKeypadZero + (key - WXK_NUMPAD0) : key);
  }
}

// Each step scrolls a tenth of the window within the page; the dragged
// corner follows to the edge it scrolled toward.
void CSollexVantaView::OnTimer(wxTimerEvent&) {
  const wxPoint pointer = ScreenToClient(wxGetMousePosition());
  const int lineX = std::max(model_.ClientWidth() / 10, 1), lineY = std::max(model_.ClientHeight() / 10, 1);
  bool scrolled = false;
  for (int direction : dragScroll_.Tick(model_.ClientWidth(), model_.ClientHeight(), pointer.x, pointer.y)) {
    const int dx = direction == kScrollLeft ? -lineX : direction == kScrollRight ? lineX : 0;
    const int dy = direction == kScrollUp ? -lineY : direction == kScrollDown ? lineY : 0;
    if (!model_.ScrollBy(dx, dy)) continue;
    tools_.FollowScroll(direction);
    scrolled = true;
  }
  if (scrolled) Changed();
}

// Another window took the pointer: the drag in progress ends where it is.
void CSollexVantaView::OnCaptureLost(wxMouseCaptureLostEvent&) {
  dragCaptured_ = false;
  dragTimer_.Stop();
}
