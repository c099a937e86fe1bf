/*
 * Keeps the edited colour, its slider positions, box texts and swatch in step. Model choices,
 * preset colours and swatch switches go from the colour to the controls through Refresh; slider
 * moves and typed numbers go from the controls to the colour through StoreFromPositions. Both end
 * by updating the selected half of the swatch. The stroke and fill belong to the caller and change
 * in place, so an edit reaches them before Finish runs its last check.
 */
#include "shell/colour_picker_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/text/istr_convert.h"
#include "core/text/istr_numeric.h"
#include "shell/prompt.h"

namespace {

// Indexed by model number, so the order must match the enum. A maximum of 0 pins an unused slider
// to 0 when positions are clamped.
const SliderSet kSliderSets[4] = {
    {1, {"Grey", "", "", ""}, {"%", "", "", ""}, {100, 0, 0, 0}},
    {3, {"H", "S", "B", ""}, {"\xC2\xB0", "%", "%", ""}, {360, 100, 100, 0}},
    {3, {"R", "G", "B", ""}, {"", "", "", ""}, {255, 255, 255, 0}},
    {4, {"C", "M", "Y", "K"}, {"%", "%", "%", "%"}, {100, 100, 100, 100}},
};

int nearest(float value) { return static_cast<int>(value + 0.5f); }

// Lab colours are shown on the RGB sliders.
int shownModel(int model) { return model == kModelLab ? kModelRGB : model; }

bool isWithinSets(int model) { return model >= kModelGrey && model <= kModelCMYK; }

// The number a box's text begins with (after blanks); 0 when it begins
// with none. Read the same whatever the locale.
float leadingNumber(const std::string& text) {
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  if (*begin == '+') ++begin;
  float value = 0;
  const auto result = std::from_chars(begin, text.c_str() + text.size(), value);
  return result.ec == std::errc() && std::isfinite(value) ? value : 0.0f;
}

void tell(const char* text) {
  PromptMessage message;
  message.text = text;
  message.caption = "Colour Picker";
  appPrompt().message(message);
}

}  // namespace

const char* const kSliderSetNames[4] = {"Greyscale Sliders", "HSB Sliders", "RGB Sliders", "CMYK Sliders"};

const SliderSet& sliderSet(int model) { return kSliderSets[isWithinSets(model) ? model : kModelRGB]; }

uint32_t windowColour(const ColourValue& colour) {
  // Markers come first because GetAs would write only one component for them. Their results lie
  // above 0xFFFFFF, so no real colour can equal them.
  if (colour.c0 == kNoColourMarker) return kNoColourWindow;
  if (colour.c0 == kMixedColourMarker) return kMixedColourWindow;
  float rgb[3] = {};
  colour.GetAs(kModelRGB, &rgb[0], &rgb[1], &rgb[2], nullptr);
  uint32_t value = 0;
  for (int i = 0; i < 3; ++i) {
    const int byte = std::clamp(nearest(rgb[i]), 0, 255);
    value |= static_cast<uint32_t>(byte) << (8 * i);
  }
  return value;
}

std::string sliderBoxText(float value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 1);
  std::string shown(text, result.ptr);
  if (shown.size() >= 2 && shown.compare(shown.size() - 2, 2, ".0") == 0) shown.resize(shown.size() - 2);
  return shown == "-0" ? "0" : shown;
}

ColourPickerRules::ColourPickerRules(ColourValue* stroke, ColourValue* fill, bool editStroke, float lineWidth)
    : stroke_(stroke), fill_(fill), edited_(editStroke ? stroke : fill), lineWidth_(lineWidth) {
  strokeModel_ = shownModel(stroke_->model);
  fillModel_ = shownModel(fill_->model);
  model_ = shownModel(edited_->model);
  if (!isWithinSets(model_)) model_ = kModelRGB;
  swatch_.first = windowColour(*stroke_);
  swatch_.second = windowColour(*fill_);
  swatch_.strokeSelected = editStroke;
  if (lineWidth_ != kNoLineWidth) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(lineWidth_));
    lineWidthText_ = text;
  }
  // Needs the model and the selected swatch half set above. It also stores the colour again, which
  // can change the caller's record.
  Refresh();
}

void ColourPickerRules::ChooseModel(int model) {
  model_ = isWithinSets(model) ? model : kModelRGB;
  // This can change the colour itself: pure red held as RGB becomes Grey 66.7 under the Greyscale
  // sliders, and going back to RGB gives (85, 85, 85).
  Refresh();
}

// The colour read in the current model; it is stored again from the
// sliders' components, so that the held model follows Grey and RGB.
void ColourPickerRules::Refresh() {
  float c[4] = {};
  edited_->GetAs(model_, &c[0], &c[1], &c[2], &c[3]);
  // A grey has no hue of its own: the H slider keeps the one last set.
  if (model_ == kModelHSB && !edited_->IsMarker() && c[1] == 0) c[0] = edited_->hue;
  // A marker has no components to show. Returning before the store below leaves its record
  // untouched.
  if (edited_->IsMarker()) {
    for (int i = 0; i < 4; ++i) {
      positions_[i] = 0;
      boxes_[i].clear();
    }
    swatch_.SetCurrentColour(windowColour(*edited_));
    return;
  }
  const SliderSet& set = sliderSet(model_);
  for (int i = 0; i < 4; ++i) {
    positions_[i] = std::clamp(nearest(c[i]), 0, set.maximum[i]);
    boxes_[i] = i < set.shown ? sliderBoxText(c[i]) : std::string();
  }
  // Stores the unrounded components, not the slider positions, so a 33.3 shown with its slider at
  // 33 is not cut to 33.
  edited_->Set(model_, c[0], c[1], c[2], c[3]);
  swatch_.SetCurrentColour(windowColour(*edited_));
}

void ColourPickerRules::StoreFromPositions() {
  // All components come from whole positions, so moving one slider drops the fractions of the
  // others too. A marker becomes a real colour here.
  edited_->Set(model_, static_cast<float>(positions_[0]), static_cast<float>(positions_[1]),
               static_cast<float>(positions_[2]), static_cast<float>(positions_[3]));
  swatch_.SetCurrentColour(windowColour(*edited_));
}

void ColourPickerRules::MoveSlider(const int positions[4], int moved, bool shift) {
  const SliderSet& set = sliderSet(model_);
  for (int i = 0; i < 4; ++i) positions_[i] = std::clamp(positions[i], 0, set.maximum[i]);
  if (!shift || moved < 0 || moved > 3) {
    linked_ = -1;
  } else if (moved != linked_) {
    linked_ = moved;
    // The first Shift move only records the start. Later moves work from that start, not from the
    // last result, so rounding and clamping do not build up.
    linkStart_ = positions_[moved];
    std::copy(positions_, positions_ + 4, linkPositions_);
  } else {
    const int current = positions_[moved];
    for (int i = 0; i < 4; ++i) {
      // Scales the sliders in proportion: from a start of 50 and 20, moving the first to 75 puts
      // the second at 30. A start of 0 cannot be a divisor, so the new position is added instead.
      const int linked = linkStart_ != 0
                             ? nearest(static_cast<float>(linkPositions_[i]) * static_cast<float>(current) /
                                       static_cast<float>(linkStart_))
                             : linkPositions_[i] + current;
      positions_[i] = std::clamp(linked, 0, set.maximum[i]);
    }
  }
  for (int i = 0; i < 4; ++i) boxes_[i] = i < set.shown ? std::to_string(positions_[i]) : std::string();
  StoreFromPositions();
}

bool ColourPickerRules::TypeValue(int index, const std::string& text) {
  if (index < 0 || index > 3) return false;
  const int maximum = sliderSet(model_).maximum[index];
  const float value = leadingNumber(text);
  if (value < 0 || value > static_cast<float>(maximum)) {
    char message[96];
    std::snprintf(message, sizeof message, "Please enter a value between %d and %d", 0, maximum);
    tell(message);
    boxes_[index] = std::to_string(positions_[index]);
    return false;
  }
  boxes_[index] = text;
  const int position = nearest(value);
  // The box keeps the typed text, but the colour is stored only if the slider moves: 33.4 typed at
  // position 33 leaves it alone.
  if (position == positions_[index]) return true;
  positions_[index] = position;
  StoreFromPositions();
  return true;
}

void ColourPickerRules::SetGrey(float c0) {
  edited_->Set(kModelGrey, c0, 0, 0, 0);
  Refresh();
}

void ColourPickerRules::ToggleSwatch() {
  (EditingStroke() ? strokeModel_ : fillModel_) = model_;
  // The model in use was saved above for the colour being left. The swatch and edited_ must both
  // switch before Refresh, which writes to the selected half.
  swatch_.Toggle();
  edited_ = EditingStroke() ? fill_ : stroke_;
  const int remembered = EditingStroke() ? strokeModel_ : fillModel_;
  if (remembered != model_) model_ = remembered;
  Refresh();
}

bool ColourPickerRules::TypeLineWidth(const std::string& text) {
  // The copy is owned here and freed right after the test. Empty text is refused without
  // converting, and a refusal leaves lineWidth_ as it was.
  char16_t* wide = text.empty() ? nullptr : utf8toistrAlloc(text.c_str());
  const bool numeric = wide && istrIsNumeric(wide);
  std::free(wide);
  if (!numeric) {
    tell("Please insert a numeric character in the 'line width' text box");
    lineWidthText_.clear();
    return false;
  }
  lineWidthText_ = text;
  lineWidth_ = leadingNumber(text);
  return true;
}

bool ColourPickerRules::Finish() {
  if (stroke_->c0 == kNoColourMarker && fill_->c0 == kNoColourMarker) {
    tell("You must have a stroke colour or a fill colour");
    return false;
  }
  // A pair with a marker is left alone. A Grey of 50 beside a CMYK colour becomes RGB (127.5,
  // 127.5, 127.5).
  if (!stroke_->IsMarker() && !fill_->IsMarker() && stroke_->model != fill_->model) {
    ColourValue* grey = stroke_->model == kModelGrey ? stroke_ : fill_;
    float rgb[3] = {};
    grey->GetAs(kModelRGB, &rgb[0], &rgb[1], &rgb[2], nullptr);
    *grey = ColourValue(kModelRGB, rgb[0], rgb[1], rgb[2], 0);
  }
  return true;
}

std::vector<uint8_t> sliderGradient(const ColourValue& colour, int model, int index, int width) {
  std::vector<uint8_t> pixels;
  if (width <= 0 || index < 0 || index > 3) return pixels;
  ColourValue shown = colour.IsMarker() ? ColourValue(kModelGrey, 0, 0, 0, 0) : colour;
  if (model == kModelHSB && index == 1) {
    float h = 0, s = 0, b = 0;
    shown.GetAs(kModelHSB, &h, &s, &b, nullptr);
    // A grey converts to hue 0, so the record is rebuilt in HSB with the remembered hue.
    // GetVariantRGB then replaces the saturation column by column.
    if (s == 0) shown = ColourValue(kModelHSB, colour.hue, 50, b, 0);
  }
  const int maximum = sliderSet(model).maximum[index];
  pixels.reserve(static_cast<size_t>(width) * 3);
  for (int u = 0; u < width; ++u) {
    float rgb[3] = {};
    // With width 100 and maximum 255, integer division gives 252 at column 99, so the maximum
    // itself is not painted.
    shown.GetVariantRGB(model, index, u * maximum / width, &rgb[0], &rgb[1], &rgb[2]);
    for (float channel : rgb) pixels.push_back(static_cast<uint8_t>(std::clamp(channel, 0.0f, 255.0f)));
  }
  return pixels;
}
