#pragma once
// A colour picker's slider: its track shows the gradient of one colour
// component (a picture made once per change of the colour, from
// sliderGradient), its thumb a triangle under the track; a click puts the
// thumb where the pointer is, a drag carries it and the arrow keys step it.
#include <functional>

#include <wx/bitmap.h>
#include <wx/window.h>

#include "shell/colour_value.h"

class CColourSliderCtrl : public wxWindow {
 public:
  CColourSliderCtrl(wxWindow* parent, int id);

  // The slider paints component `index` of the model the picker shows.
  void Bind(const int* model, int index, const ColourValue* const* edited);
  void SetRange(int maximum);
  int GetMax() const { return maximum_; }
  void SetPos(int position);
  int GetPos() const { return position_; }
  // The track's picture made again from the edited colour.
  void Repaint();
  // Called on each move of the thumb by the user (Shift held or not), and
  // when the mouse is let go.
  void OnMove(std::function<void(bool shift)> moved) { moved_ = std::move(moved); }
  void OnRelease(std::function<void()> released) { released_ = std::move(released); }

 private:
  wxRect Channel() const;
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnKey(wxKeyEvent& event);
  void MoveTo(int x, bool shift);

  const int* model_ = nullptr;
  int index_ = 0;
  const ColourValue* const* edited_ = nullptr;
  int maximum_ = 100;
  int position_ = 0;
  bool dragging_ = false;
  wxBitmap track_;
  std::function<void(bool)> moved_;
  std::function<void()> released_;
};
