#pragma once
// The Resize Pages dialog's size fields without a window: the width and
// height typed in a unit (percent of the current page as shown, inches,
// centimetres, points or picas), kept in proportion while "Constrain
// proportions" is ticked, converted when the unit changes, and refused with
// the dialog's messages (through the prompt) when they are not numbers or
// too small. The window writes the texts back into its fields.
#include <string>

#include "view/page_units.h"

class ResizePageRules {
 public:
  // The state the dialog opens in: percent, 100 by 100, proportions kept.
  explicit ResizePageRules(ShownPageSize page);

  // What the fields show: "%d" for a whole number, else "%.2f"; a value of
  // -1 shows empty.
  const std::string& WidthText() const { return texts_[0]; }
  const std::string& HeightText() const { return texts_[1]; }
  int Units() const { return units; }
  bool Constrained() const { return constrain; }
  // The size the resize takes, in Units().
  float Width() const { return width; }
  float Height() const { return height; }

  // A field's text changed by the user (0 width, 1 height): a text that is
  // not a number is told ("Please insert a numeric character in the
  // 'width' text box"...) and changes nothing; a size of at least 0.01 is
  // taken, and with proportions kept the other field follows.
  void EditSize(int field, const std::string& text);
  // Leaving a field whose size is below 0.01 (or empty): "Value inserted is
  // too low. 0.01 inserted" is told and the field becomes 0.01.
  void LeaveSize(int field);
  // Another unit chosen: both sizes converted into it.
  void ChangeUnits(int unit);
  // The "Constrain proportions" box clicked: ticked again in percent, the
  // field edited last is copied into the other.
  void ToggleConstrain();

 private:
  void Show(float w, float h);
  void ShowOne(int field, float value);

  ShownPageSize page_;
  int units = kUnitPercent;
  bool constrain = true;
  int lastEdited = 0;  // 0 width, 1 height
  float width = 100, height = 100;
  std::string texts_[2];
};
