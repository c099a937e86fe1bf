/*
 * Draws and runs a horizontal slider over a colour gradient. Repaint renders the gradient into a
 * bitmap, and OnPaint draws that bitmap with its frame and thumb, so moving the thumb needs no new
 * gradient. Mouse and key input change the position and report it through the move callback, while
 * SetPos and SetRange change it silently, which lets an owner update the slider without being
 * called back. The position stays between 0 and the maximum.
 */
#include "wx/dialogs/colour_slider.h"

#include <algorithm>
#include <vector>

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "shell/colour_picker_rules.h"

namespace {

constexpr int kThumbWidth = 11;
constexpr int kChannelHeight = 10;
constexpr int kSliderHeight = 24;

}  // namespace

CColourSliderCtrl::CColourSliderCtrl(wxWindow* parent, int id)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(220, kSliderHeight), wxWANTS_CHARS) {
  // wxAutoBufferedPaintDC needs this style. The background is then not erased beforehand, so
  // OnPaint has to fill the whole window.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // The qualified name is needed because this class's own Bind hides the event-binding one.
  wxWindow::Bind(wxEVT_PAINT, &CColourSliderCtrl::OnPaint, this);
  wxWindow::Bind(wxEVT_LEFT_DOWN, &CColourSliderCtrl::OnMouse, this);
  wxWindow::Bind(wxEVT_MOTION, &CColourSliderCtrl::OnMouse, this);
  wxWindow::Bind(wxEVT_LEFT_UP, &CColourSliderCtrl::OnMouse, this);
  // wxWidgets requires a window that captures the mouse to handle its loss. The drag just ends
  // here, without the release callback.
  wxWindow::Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { dragging_ = false; });
  wxWindow::Bind(wxEVT_KEY_DOWN, &CColourSliderCtrl::OnKey, this);
  // The gradient has one column per pixel of channel width, so a new size needs a new picture.
  wxWindow::Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Repaint();
    event.Skip();
  });
}

// Keeps the pointers, not the values, so both must outlive their use here. The double pointer lets
// the owner switch to another colour; a Repaint must follow for the track to show it.
void CColourSliderCtrl::Bind(const int* model, int index, const ColourValue* const* edited) {
  model_ = model;
  index_ = index;
  edited_ = edited;
}

void CColourSliderCtrl::SetRange(int maximum) {
  // At least 1, because OnPaint divides by the maximum.
  maximum_ = std::max(maximum, 1);
  position_ = std::clamp(position_, 0, maximum_);
  Repaint();
}

void CColourSliderCtrl::SetPos(int position) {
  position = std::clamp(position, 0, maximum_);
  if (position == position_) return;
  position_ = position;
  Refresh();
}

// From half a thumb in from each end.
wxRect CColourSliderCtrl::Channel() const {
  const wxSize size = GetClientSize();
  // A 220 pixel wide window gives a channel from x = 5, 209 wide. The minimum of 1 keeps the
  // bitmap and the division in MoveTo valid in a very narrow window.
  return wxRect(kThumbWidth / 2, 2, std::max(size.x - kThumbWidth, 1), kChannelHeight);
}

void CColourSliderCtrl::Repaint() {
  const wxRect channel = Channel();
  // Before Bind, or with no colour being edited, the earlier picture is kept.
  if (model_ && edited_ && *edited_) {
    const std::vector<uint8_t> columns = sliderGradient(**edited_, *model_, index_, channel.width);
    wxImage image(channel.width, channel.height);
    unsigned char* pixels = image.GetData();
    for (int y = 0; y < channel.height; ++y) {
      // Each row gets the same bytes. This relies on the gradient holding three bytes per pixel of
      // width, the row layout of wxImage.
      std::copy(columns.begin(), columns.end(), pixels + static_cast<size_t>(y) * columns.size());
    }
    track_ = wxBitmap(image);
  }
  Refresh();
}

void CColourSliderCtrl::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.Clear();
  const wxRect channel = Channel();
  if (track_.IsOk()) dc.DrawBitmap(track_, channel.x, channel.y);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
  dc.DrawLine(channel.GetLeft() - 1, channel.GetBottom() + 1, channel.GetLeft() - 1, channel.GetTop() - 1);
  dc.DrawLine(channel.GetLeft() - 1, channel.GetTop() - 1, channel.GetRight() + 1, channel.GetTop() - 1);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
  dc.DrawLine(channel.GetRight() + 1, channel.GetTop() - 1, channel.GetRight() + 1, channel.GetBottom() + 1);
  dc.DrawLine(channel.GetRight() + 1, channel.GetBottom() + 1, channel.GetLeft() - 1, channel.GetBottom() + 1);
  // The thumb: a triangle pointing up at the track, hatched while held.
  const int x = channel.x + channel.width * position_ / maximum_;
  const int bottom = GetClientSize().y - 1;
  // The tip is in the middle of the channel; the base runs from x - 4 to x + 3.
  const wxPoint thumb[3] = {{x, channel.y + channel.height / 2}, {x - kThumbWidth / 2 + 1, bottom}, {x + kThumbWidth / 2 - 2, bottom}};
  dc.SetPen(wxPen(wxColour(64, 0, 0)));
  dc.SetBrush(dragging_ ? wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), wxBRUSHSTYLE_CROSSDIAG_HATCH)
                        : wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.DrawPolygon(3, thumb);
}

// The reverse of the thumb placing in OnPaint, rounded to nearest. With a channel from 5, 209
// wide, and a maximum of 100, position 50 is drawn at x = 109, and a click there gives 50 again.
// Pointers beyond the channel are held to its ends.
void CColourSliderCtrl::MoveTo(int x, bool shift) {
  const wxRect channel = Channel();
  const double t = static_cast<double>(x - channel.x) / channel.width;
  const int position = std::clamp(static_cast<int>(0.5 + t * maximum_), 0, maximum_);
  if (position == position_) return;
  position_ = position;
  Refresh();
  if (moved_) moved_(shift);
}

// The arrows step the thumb by one, Home and End take it to the ends.
void CColourSliderCtrl::OnKey(wxKeyEvent& event) {
  int position = position_;
  switch (event.GetKeyCode()) {
    case WXK_LEFT: case WXK_DOWN: position -= 1; break;
    case WXK_RIGHT: case WXK_UP: position += 1; break;
    case WXK_HOME: position = 0; break;
    case WXK_END: position = maximum_; break;
    default: event.Skip(); return;
  }
  position = std::clamp(position, 0, maximum_);
  if (position == position_) return;
  position_ = position;
  Refresh();
  if (moved_) moved_(false);
}

void CColourSliderCtrl::OnMouse(wxMouseEvent& event) {
  if (event.LeftDown()) {
    dragging_ = true;
    SetFocus();
    // Keeps the drag going when the pointer leaves the window.
    CaptureMouse();
    MoveTo(event.GetX(), event.ShiftDown());
  } else if (event.Dragging() && dragging_) {
    MoveTo(event.GetX(), event.ShiftDown());
  } else if (event.LeftUp() && dragging_) {
    dragging_ = false;
    // Capture may already be gone, and releasing it without holding it is an error in wxWidgets.
    if (HasCapture()) ReleaseMouse();
    // Redraws the thumb without its hatching.
    Refresh();
    if (released_) released_();
  }
}
