#pragma once
// The Colour Picker: a stroke and a fill colour set with four sliders whose
// tracks show each component's gradient, in the grey, HSB, RGB or CMYK
// model; CColourPickerLineWidth adds the line width (Object Attributes).
// The rules are ColourPickerRules (shell/colour_picker_rules.h); this
// window mirrors them.
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/colour_picker_rules.h"
#include "shell/commands/object_attributes.h"
#include "wx/dialogs/colour_buttons.h"
#include "wx/dialogs/colour_slider.h"

class CColourPicker : public wxDialog {
 public:
  // `stroke` and `fill` are the caller's, changed as the user works; the
  // stroke is edited first with `editStroke`. A line width other than
  // kNoLineWidth shows the line width box.
  CColourPicker(wxWindow* parent, ColourValue* stroke, ColourValue* fill, bool editStroke,
                float lineWidth = kNoLineWidth);
  ~CColourPicker() override;

 protected:
  float LineWidth() const { return rules_.LineWidth(); }

 private:
  void OnInitDialog();
  void ApplyModel(int model);
  // The sliders, boxes and swatch as the rules have them; with `boxes` the
  // edit boxes too (not while one is being typed in).
  void ShowRules(bool boxes);
  void OnSliderMoved(int index, bool shift);
  void OnBoxChanged(int index);
  bool CheckLineWidth();
  void OnOk(wxCommandEvent& event);

  const ColourValue* edited_ = nullptr;  // what the sliders paint
  ColourPickerRules rules_;
  int model_ = kModelRGB;
  wxChoice* models_;
  CColourSliderCtrl* sliders_[4];
  wxTextCtrl* boxes_[4];
  wxStaticText* labels_[4];
  wxStaticText* units_[4];
  CColourSwatchButton* swatch_;
  wxTextCtrl* lineWidth_ = nullptr;
  bool lineWidthTouched_ = false;
};

// The two colours a picker edits, held by a dialog that owns them (a base
// built before the picker).
struct PickerColours {
  ColourValue stroke, fill;
};

// Object Attributes: the selection's fill and line colours (none, or left
// alone when they differ) and line width.
class CColourPickerLineWidth : private PickerColours, public CColourPicker {
 public:
  CColourPickerLineWidth(wxWindow* parent, const ObjectAttributes& start);
  float GetLineWidth() const { return LineWidth(); }
  ObjectAttributes GetChoice() const;
};
