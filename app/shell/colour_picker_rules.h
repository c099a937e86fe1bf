#pragma once
// The rules of the Colour Picker (CColourPicker), without a window: the
// slider set of each colour model, what the sliders, boxes and swatch show
// for the colour being edited, slider moves (linked while Shift is held),
// typed values, the No Colour, White and Black buttons, the swatch's switch
// between stroke and fill, the line width box and OK. Refusals go through
// the prompt; the window layer (app/wx/dialogs/colour_picker.h) mirrors
// this state and paints the gradients from sliderGradient.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/colour_value.h"

// Window colours: red | green << 8 | blue << 16, and the two markers.
constexpr uint32_t kNoColourWindow = 16777216;
constexpr uint32_t kMixedColourWindow = 33554432;

// A colour as a window colour: each component to the nearest whole number;
// a marker as its integer.
uint32_t windowColour(const ColourValue& colour);

// The sliders of one model: how many show, their labels, units and ranges
// (from 0).
struct SliderSet {
  int shown;
  const char* labels[4];
  const char* units[4];
  int maximum[4];
};
// Models 0 (Greyscale) to 3 (CMYK), the picker's combo box entries.
const SliderSet& sliderSet(int model);
extern const char* const kSliderSetNames[4];

// A value as the edit boxes show it: "%.1f" without a ".0" (50.0 is "50").
std::string sliderBoxText(float value);

// The picker's swatch: the stroke (first) and fill (second) colours, which
// of them is selected, or one colour alone.
struct SwatchState {
  uint32_t first = 0xFF0000;   // RGB (0, 0, 255)
  uint32_t second = 0x0000FF;  // RGB (255, 0, 0)
  bool strokeSelected = true;
  bool single = false;

  void Toggle() { strokeSelected = !strokeSelected; }
  void SetCurrentColour(uint32_t colour) { (strokeSelected ? first : second) = colour; }
};

// Line width not shown (the plain picker).
constexpr float kNoLineWidth = -1.0f;

class ColourPickerRules {
 public:
  // `stroke` and `fill` are the caller's, changed in place; the one edited
  // first is the stroke with `editStroke`.
  ColourPickerRules(ColourValue* stroke, ColourValue* fill, bool editStroke, float lineWidth = kNoLineWidth);

  // The combo's choice: that model's sliders, refreshed.
  void ChooseModel(int model);
  // Slider `moved` is at `positions` (all four read from the sliders);
  // with `shift` the others follow it. The positions the sliders take.
  void MoveSlider(const int positions[4], int moved, bool shift);
  // A slider let go of the mouse: the Shift link is forgotten.
  void ReleaseSlider() { linked_ = -1; }
  // Text typed into box `index`: false (box reset, message 848 shown) when
  // out of the slider's range.
  bool TypeValue(int index, const std::string& text);
  // No Colour (the no-colour marker), White (0) and Black (100), as grey.
  void SetGrey(float c0);
  // The swatch switched: the other colour is edited, in the model last used for it.
  void ToggleSwatch();
  // The line width box's text: false (message 1005 shown, box emptied)
  // unless it is a number.
  bool TypeLineWidth(const std::string& text);
  // OK: false (message 679 shown, the dialog stays) when neither colour is
  // set; else a Grey colour paired with one of another model becomes RGB.
  bool Finish();

  int Model() const { return model_; }
  const int* Positions() const { return positions_; }
  const std::string& BoxText(int index) const { return boxes_[index]; }
  const SwatchState& Swatch() const { return swatch_; }
  bool EditingStroke() const { return edited_ == stroke_; }
  const ColourValue& Edited() const { return *edited_; }
  float LineWidth() const { return lineWidth_; }
  const std::string& LineWidthText() const { return lineWidthText_; }

 private:
  void Refresh();
  void StoreFromPositions();

  ColourValue* stroke_;
  ColourValue* fill_;
  ColourValue* edited_;
  int model_ = kModelRGB;
  int strokeModel_ = kModelRGB, fillModel_ = kModelRGB;
  int positions_[4] = {};
  std::string boxes_[4];
  SwatchState swatch_;
  int linked_ = -1;
  int linkStart_ = 0;
  int linkPositions_[4] = {};
  float lineWidth_;
  std::string lineWidthText_;
};

// The picture of a slider's track, `width` columns: column u shows the
// edited colour with component `index` of `model` at u * maximum / width,
// as RGB bytes (three a column). A marker paints as white; the saturation
// of an HSB grey paints at 50 with the hue last set, so that it shows.
std::vector<uint8_t> sliderGradient(const ColourValue& colour, int model, int index, int width);
