/*
 * Shows one note as a child window of the page view and passes what the user does there on to the
 * NoteWidget. Painting draws the frame, title, close box and grip, while a child edit control
 * covers the middle and holds the text. Typing sends the whole text to the note, and
 * ContentsChanged brings the note's text back the other way, with filling_ keeping the two from
 * echoing. Mouse presses become a close, a drag or a menu command. Focus changes swap the
 * accelerator table, which has to be restored on each way out.
 */
#include "wx/view/note_window.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "shell/key_router.h"
#include "wx/base/wx_istr.h"

namespace {

constexpr int kEditId = 1066;
constexpr int kWindowId = 1293;
constexpr int kTitleHeight = 16;
constexpr int kCloseBox = 16;
constexpr int kGripWidth = 17;
constexpr int kGripHeight = 16;

wxColour noteColour(const NoteWidget& note) {
  const float* c = note.Colour();
  // Clamping comes first because converting an out-of-range float to unsigned char is undefined;
  // the cast truncates, so 0.5 gives 127.
  auto channel = [](float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255); };
  return wxColour(channel(c[0]), channel(c[1]), channel(c[2]));
}

}  // namespace

wxString noteTitleText(const NoteWidget& note) {
  const wxString author = wxFromIstr(note.Author()), date = wxFromIstr(note.Modified());
  if (note.Title().empty()) return author + ":              " + date;
  return author + ": '" + wxFromIstr(note.Title()) + "'         " + date;
}

CNoteWnd::CNoteWnd(wxWindow* view, NoteWidget* note, const PageViewModel* model)
    : wxWindow(view, kWindowId, wxDefaultPosition, wxSize(kNoteSmallestSide, kNoteSmallestSide)),
      note_(note),
      model_(model) {
  // wxAutoBufferedPaintDC requires this style, and OnPaint covers the whole client area itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  wxWindow::Show(false);
  edit_ = new wxTextCtrl(this, kEditId, wxEmptyString, wxPoint(1, kTitleHeight), wxDefaultSize,
                         wxTE_MULTILINE | wxVSCROLL);
  // Filled before the handlers are bound, so the first text cannot come back to the note as an
  // edit.
  ContentsChanged();
  Bind(wxEVT_PAINT, &CNoteWnd::OnPaint, this);
  Bind(wxEVT_SIZE, &CNoteWnd::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &CNoteWnd::OnLeftDown, this);
  Bind(wxEVT_RIGHT_DOWN, &CNoteWnd::OnRightDown, this);
  edit_->Bind(wxEVT_TEXT, &CNoteWnd::OnText, this);
  edit_->Bind(wxEVT_SET_FOCUS, &CNoteWnd::OnEditFocus, this);
  edit_->Bind(wxEVT_KILL_FOCUS, &CNoteWnd::OnEditFocusLost, this);
}

// The text goes with the window: its focus messages must not reach a
// window half taken down, and the keys it held go back.
CNoteWnd::~CNoteWnd() {
  edit_->Unbind(wxEVT_TEXT, &CNoteWnd::OnText, this);
  edit_->Unbind(wxEVT_SET_FOCUS, &CNoteWnd::OnEditFocus, this);
  edit_->Unbind(wxEVT_KILL_FOCUS, &CNoteWnd::OnEditFocusLost, this);
  // Nonzero only when the window goes while its text still has the focus; the kill-focus handler,
  // unbound above, can no longer restore the table.
  if (accelerators_) setAccelerators(accelerators_);
}

void CNoteWnd::OnEditFocus(wxFocusEvent& event) {
  accelerators_ = setAccelerators(kAccelTextEdit);
  event.Skip();
}

void CNoteWnd::OnEditFocusLost(wxFocusEvent& event) {
  // Zero means no table is held, so a focus loss without a matching gain changes nothing.
  if (accelerators_) setAccelerators(accelerators_);
  accelerators_ = 0;
  event.Skip();
}

void CNoteWnd::Place(const ViewRect& client) {
  const int width = std::max(client.right - client.left, kNoteSmallestSide);
  const int height = std::max(client.bottom - client.top, kNoteSmallestSide);
  SetSize(client.left, client.top, width, height);
}

void CNoteWnd::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxSize size = GetClientSize();
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(wxBrush(noteColour(*note_)));
  dc.DrawRectangle(0, 0, size.x, size.y);
  dc.SetFont(edit_->GetFont());
  dc.SetTextBackground(noteColour(*note_));
  dc.SetClippingRegion(0, 0, size.x, kTitleHeight);
  dc.DrawText(noteTitleText(*note_), kCloseBox + 1, 1);
  dc.DestroyClippingRegion();
  dc.SetBrush(*wxWHITE_BRUSH);
  // Starts one pixel up, at y 15, so the rectangle's top edge draws the line under the title.
  dc.DrawRectangle(0, kTitleHeight - 1, size.x, size.y - kTitleHeight + 1);
  dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.DrawRectangle(0, 0, kCloseBox, kCloseBox);
  dc.DrawRectangle(3, 7, 10, 3);
  const int gripX = size.x - kGripWidth, gripY = size.y - kGripHeight;
  dc.DrawRectangle(gripX, gripY, kGripWidth, kGripHeight);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(gripX, gripY, kGripWidth / 2 + 1, kGripHeight / 2 + 1);
}

void CNoteWnd::OnSize(wxSizeEvent& event) {
  const wxSize size = GetClientSize();
  // Leaves a pixel at each side for the frame and 16 rows at the bottom for the grip: in a window
  // 200 high the edit spans 16 to 184. The floor of 1 keeps a tiny window from giving a zero or
  // negative size.
  edit_->SetSize(1, kTitleHeight, std::max(size.x - 2, 1), std::max(size.y - 2 * kTitleHeight, 1));
  event.Skip();
}

// The close box hides the window and closes the note; the title bar moves
// the window and the size grip sizes it, through the note's drag.
void CNoteWnd::OnLeftDown(wxMouseEvent& event) {
  const int x = event.GetX(), y = event.GetY();
  const wxSize size = GetClientSize();
  if (x < kCloseBox && y < kCloseBox) {
    wxWindow::Show(false);
    note_->Close();
    return;
  }
  const bool grip = x >= size.x - kGripWidth && y >= size.y - kGripHeight;
  // Below the title only the grip reacts; the rest of the bottom strip ignores the press.
  if (!grip && y >= kTitleHeight) return;
  // The event is relative to this window; adding the window's position gives the view's client
  // coordinates, which ClientToScroll takes.
  const wxPoint at = GetPosition() + event.GetPosition();
  note_->BeginPopupDrag(model_->ClientToScroll({static_cast<float>(at.x), static_cast<float>(at.y)}), grip);
}

void CNoteWnd::OnRightDown(wxMouseEvent& event) {
  wxMenu menu;
  menu.Append(kNoteMenuClose, "Close Note");
  menu.Append(kNoteMenuDelete, "Delete");
  menu.AppendSeparator();
  menu.Append(kNoteMenuProperties, "Properties...");
  switch (GetPopupMenuSelectionFromUser(menu, event.GetPosition())) {
    case kNoteMenuClose:
      wxWindow::Show(false);
      note_->Close();
      break;
    case kNoteMenuDelete: {
      // The note takes this window with it: not from inside its own event.
      NoteWidget* note = note_;
      wxWindow::Show(false);
      // Queued on the parent, since this window may be gone by then, and the lambda captures the
      // note pointer rather than this for the same reason.
      GetParent()->CallAfter([note] { note->Delete(); });
      break;
    }
    case kNoteMenuProperties:
      note_->ShowProperties();
      break;
    default:
      break;
  }
}

void CNoteWnd::ContentsChanged() {
  filling_ = true;
  // ChangeValue, unlike SetValue, sends no text event.
  edit_->ChangeValue(wxFromIstr(note_->Contents()));
  filling_ = false;
}

std::u16string CNoteWnd::GetContents() const {
  std::u16string text = istrFromWx(edit_->GetValue());
  // Erases the line feed of each pair and searches on from the kept carriage return: with a pair
  // at index 1, index 2 is removed.
  for (size_t at = text.find(u"\r\n"); at != std::u16string::npos; at = text.find(u"\r\n", at)) text.erase(at + 1, 1);
  return text;
}

void CNoteWnd::OnText(wxCommandEvent&) {
  if (!filling_) note_->SetContents(GetContents());
}
