/*
 * Draws colour squares in two ways. colourSquare paints a plain square into a bitmap, which
 * CColourButton uses as its picture. CColourSwatchButton paints itself from a SwatchState: its
 * setters change the state and ask for a repaint, and DrawItem reads it back. The swatch does not
 * act on a press itself; it calls the function given to OnPress, and the owner decides what
 * changes.
 */
#include "wx/dialogs/colour_buttons.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

namespace {

const wxColour kDarkRed(128, 0, 0);

wxColour wxFromWindowColour(uint32_t colour) {
  // The two marker values are not real colours, so they get a white ground on which a sign can be
  // drawn.
  if (colour == kNoColourWindow || colour == kMixedColourWindow) return *wxWHITE;
  // Red is in the lowest byte: 0x0000FF gives (255, 0, 0) and 0xFF0000 gives (0, 0, 255).
  return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// No colour: a dark red stroke three pixels wide across the square.
void strikeThrough(wxDC& dc, const wxRect& square) {
  dc.SetPen(wxPen(kDarkRed, 3));
  dc.DrawLine(square.GetRight() - 1, square.GetTop() + 1, square.GetLeft() + 2, square.GetBottom() - 2);
}

// Mixed colours: a square of four colours, centred.
void mixedSign(wxDC& dc, const wxPoint& centre, int side) {
  const wxColour quarters[4] = {*wxRED, *wxGREEN, *wxBLUE, wxColour(255, 200, 0)};
  const int half = side / 2;
  dc.SetPen(*wxTRANSPARENT_PEN);
  for (int i = 0; i < 4; ++i) {
    dc.SetBrush(wxBrush(quarters[i]));
    // i % 2 picks the column and i / 2 the row, so i = 3 is the lower right quarter. A side of 8
    // gives quarters of 4 pixels.
    dc.DrawRectangle(centre.x - half + (i % 2) * half, centre.y - half + (i / 2) * half, half, half);
  }
}

// One square of the swatch: the colour (hollow for the stroke, which shows
// as a frame round a face-coloured middle), its sign, and a sunken edge.
void drawSwatchSquare(wxDC& dc, const wxRect& square, uint32_t colour, bool hollow) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxFromWindowColour(colour)));
  dc.DrawRectangle(square.x + 2, square.y + 2, square.width - 2, square.height - 2);
  if (hollow) {
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    // Covers the middle third: in a square 48 pixels wide at x = 0 it starts at 17 and is 16 wide,
    // leaving the colour as a frame.
    dc.DrawRectangle(square.x + square.width / 3 + 1, square.y + square.height / 3 + 1, square.width / 3,
                     square.height / 3);
  }
  if (colour == kNoColourWindow) strikeThrough(dc, square);
  if (colour == kMixedColourWindow) {
    if (hollow) {
      // The face-coloured middle leaves no room for one large sign, so four small ones go into the
      // frame's corners. With a width of 48 they start at x = 5 and x = 34.
      for (const int x : {square.GetLeft() + 5, square.GetRight() - 13}) {
        for (const int y : {square.GetTop() + 5, square.GetBottom() - 15}) mixedSign(dc, wxPoint(x + 4, y + 4), 8);
      }
    } else {
      mixedSign(dc, wxPoint(square.x + square.width / 2, square.y + square.height / 2),
                std::min({32, square.width - 4, square.height - 4}));
    }
  }
  // Without the transparent brush the black rectangle at the end would fill over the colour and
  // its signs.
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
  // Shadow on the left and top with highlight on the right and bottom is what makes the edge look
  // sunken.
  dc.DrawLine(square.GetLeft(), square.GetBottom(), square.GetLeft(), square.GetTop());
  dc.DrawLine(square.GetLeft(), square.GetTop(), square.GetRight(), square.GetTop());
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
  dc.DrawLine(square.GetRight(), square.GetTop(), square.GetRight(), square.GetBottom());
  dc.DrawLine(square.GetRight(), square.GetBottom(), square.GetLeft(), square.GetBottom());
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawRectangle(square.x + 1, square.y + 1, square.width - 2, square.height - 2);
}

}  // namespace

wxBitmap colourSquare(uint32_t colour, int width, int height) {
  // Keeps the bitmap valid when the caller's size less its margin comes out at zero or below.
  wxBitmap bitmap(std::max(width, 4), std::max(height, 4));
  wxMemoryDC dc(bitmap);
  const bool none = colour == kNoColourWindow;
  dc.SetPen(wxPen(wxColour(192, 192, 192)));
  dc.SetBrush(wxBrush(wxFromWindowColour(colour)));
  dc.DrawRectangle(0, 0, bitmap.GetWidth(), bitmap.GetHeight());
  if (none) strikeThrough(dc, wxRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
  // The bitmap must be released from the DC before other code can use it.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

CColourButton::CColourButton(wxWindow* parent, int id, const wxSize& size)
    : wxBitmapButton(parent, id, colourSquare(0, size.x - 10, size.y - 10), wxDefaultPosition, size) {}

void CColourButton::SetColour(uint32_t colour, bool none) {
  const wxSize size = GetSize();
  // Leaves 10 pixels each way for the button's frame: a button 28 wide gets a picture of 18.
  SetBitmap(colourSquare(none ? kNoColourWindow : colour, size.x - 10, size.y - 10));
}

CColourSwatchButton::CColourSwatchButton(wxWindow* parent, int id, const wxSize& size)
    : wxWindow(parent, id, wxDefaultPosition, size, wxWANTS_CHARS) {
  // wxAutoBufferedPaintDC requires this style; it also stops the background from being erased
  // before each paint.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CColourSwatchButton::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
    // The click is handled here and not skipped, so the window takes the focus itself.
    SetFocus();
    Press();
  });
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_SPACE) {
      Press();
    } else {
      // Other keys must go on, or keyboard handling beyond this window would not see them.
      event.Skip();
    }
  });
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    // The focus frame is part of the drawing, so gaining or losing the focus needs a repaint.
    Refresh();
    event.Skip();
  });
  Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    Refresh();
    event.Skip();
  });
}

void CColourSwatchButton::Press() {
  if (pressed_) pressed_();
}

void CColourSwatchButton::Toggle() {
  state_.Toggle();
  Refresh();
}

void CColourSwatchButton::SetFirstColour(uint32_t colour) {
  // An unchanged colour costs no repaint.
  if (colour == state_.first) return;
  state_.first = colour;
  Refresh();
}

void CColourSwatchButton::SetSecondColour(uint32_t colour) {
  if (colour == state_.second) return;
  state_.second = colour;
  Refresh();
}

void CColourSwatchButton::SetCurrentColour(uint32_t colour) {
  // The first colour is the stroke and the second the fill.
  if (state_.strokeSelected) {
    SetFirstColour(colour);
  } else {
    SetSecondColour(colour);
  }
}

void CColourSwatchButton::SetSingle() {
  state_.single = true;
  Refresh();
}

void CColourSwatchButton::ShowState(const SwatchState& state) {
  // Being single belongs to the control, not to the state shown, so the incoming flag is dropped
  // and SetSingle stays in force.
  const bool single = state_.single;
  state_ = state;
  state_.single = single;
  Refresh();
}

// Drawn off screen, then copied: the selected square lies on top.
void CColourSwatchButton::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  DrawItem(dc);
}

void CColourSwatchButton::DrawItem(wxDC& dc) {
  const wxSize size = GetClientSize();
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.Clear();
  if (state_.single) {
    drawSwatchSquare(dc, wxRect(0, 0, size.x, size.y), state_.first, false);
  } else {
    // Each square takes two thirds of the window, so they overlap in the middle: at 72 by 72 both
    // are 48 wide and the fill starts at (24, 24).
    const int width = size.x * 2 / 3, height = size.y * 2 / 3;
    const wxRect stroke(0, 0, width, height), fill(size.x - width, size.y - height, width, height);
    // The selected square is drawn second so that it covers the other.
    if (state_.strokeSelected) {
      drawSwatchSquare(dc, fill, state_.second, false);
      drawSwatchSquare(dc, stroke, state_.first, true);
    } else {
      drawSwatchSquare(dc, stroke, state_.first, true);
      drawSwatchSquare(dc, fill, state_.second, false);
    }
  }
  // Drawn last, or the squares would cover the frame.
  if (HasFocus()) {
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
  }
}
