#pragma once
// The rules of the Underline Options and Strikethrough Options dialog,
// without a window: what its boxes show for the settings gathered from the
// edited text (an empty box and an indeterminate check box where the text
// differs), which controls are enabled, what a click or a chosen colour
// changes in the settings, and OK's reading of the two number boxes. Only
// the attributes the user set or that the text has in common are applied.
#include <cstdint>
#include <string>

#include "edit/decor/decorations.h"
#include "shell/colour_value.h"

// The dialog's three-state check boxes.
enum class CheckState { Unchecked, Checked, Indeterminate };
enum DecorationBox : int { kBoxEnable, kBoxAutoWeight, kBoxAutoOffset, kBoxSameColour, kDecorationBoxCount };

// The dialog's caption and its undo group's label: "Underline Options",
// "Strikethrough Options", "Decoration Options" for any other kind.
const char* decorationUndoLabel(int kind);

class DecorationRules {
 public:
  // `settings`: the engine's record gathered from the text (not owned);
  // `size`: the text's common font size (-1 when it differs); `page`: the
  // page whose colour spaces the colour is read in.
  DecorationRules(TextDecorationSettings* settings, int kind, float size, FPPage* page);

  const char* Caption() const { return decorationUndoLabel(kind_); }
  int Kind() const { return kind_; }
  const TextDecorationSettings* Settings() const { return settings_; }
  // The boxes' texts at the start ("%0.2f", empty where the text differs).
  const std::string& WeightText() const { return weightText_; }
  const std::string& OffsetText() const { return offsetText_; }
  CheckState Box(DecorationBox box) const { return boxes_[box]; }

  // Weight, offset, both Auto boxes, Same as text and Choose... follow
  // Enable (checked or indeterminate); a checked Auto greys its number
  // box, a checked Same as text greys Choose...
  bool DetailsEnabled() const { return boxes_[kBoxEnable] != CheckState::Unchecked; }
  bool WeightBoxEnabled() const { return DetailsEnabled() && boxes_[kBoxAutoWeight] != CheckState::Checked; }
  bool OffsetBoxEnabled() const { return DetailsEnabled() && boxes_[kBoxAutoOffset] != CheckState::Checked; }
  bool ChooseEnabled() const { return DetailsEnabled() && boxes_[kBoxSameColour] != CheckState::Checked; }

  // A click left `box` in `state` (an indeterminate one becomes
  // unchecked): the attribute takes it and will be applied.
  void Click(DecorationBox box, CheckState state);
  // The colour button's picture: the colour as a window colour
  // (red | green << 8 | blue << 16).
  uint32_t ButtonColour() const;
  // The colour picker's two colours: the decoration's colour to edit and a
  // fill of no colour.
  void PickerColours(ColourValue* stroke, ColourValue* fill) const;
  // The colour chosen in the picker: a mixed or no colour changes nothing.
  void ColourChosen(const ColourValue& chosen);
  // OK with the boxes' texts: a text that is not empty is read by its
  // leading number (0 without one) and applied.
  void Ok(const std::string& weightText, const std::string& offsetText);

 private:
  TextDecorationSettings* settings_;
  int kind_;
  FPPage* page_;
  std::string weightText_, offsetText_;
  CheckState boxes_[kDecorationBoxCount];
};
