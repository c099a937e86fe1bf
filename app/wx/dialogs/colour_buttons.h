#pragma once
// The buttons that show colours in the dialogs: CColourButton, a push
// button showing one colour square (or the no-colour sign), and
// CColourSwatchButton, the colour picker's swatch of a stroke and a fill
// colour (or one colour alone), with signs for no colour and mixed colours.
// Colours are window colours (shell/colour_picker_rules.h).
#include <cstdint>
#include <functional>

#include <wx/bmpbuttn.h>
#include <wx/window.h>

#include "shell/colour_picker_rules.h"

class wxDC;

// A square picture of `colour`: a light grey border, inside the colour, or
// white crossed from top right to bottom left in dark red for no colour.
wxBitmap colourSquare(uint32_t colour, int width, int height);

class CColourButton : public wxBitmapButton {
 public:
  CColourButton(wxWindow* parent, int id, const wxSize& size);
  // The colour inside the button's frame; with `none` the no-colour sign.
  void SetColour(uint32_t colour, bool none);
};

class CColourSwatchButton : public wxWindow {
 public:
  CColourSwatchButton(wxWindow* parent, int id, const wxSize& size);

  void Toggle();
  void SetFirstColour(uint32_t colour);
  void SetSecondColour(uint32_t colour);
  void SetCurrentColour(uint32_t colour);
  bool IsStrokeSelected() const { return state_.strokeSelected; }
  void SetSingle();
  // The whole state at once (the colour picker's rules hold it).
  void ShowState(const SwatchState& state);
  // Called when the button is pressed (click, Space or Return).
  void OnPress(std::function<void()> pressed) { pressed_ = std::move(pressed); }

 private:
  void OnPaint(wxPaintEvent& event);
  // The swatches (or the one) on the face colour, with the focus frame.
  void DrawItem(wxDC& dc);
  void Press();
  SwatchState state_;
  std::function<void()> pressed_;
};
