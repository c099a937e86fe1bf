#include "shell/commands/object_attributes.h"

#include <algorithm>
#include <cmath>

#include "doc/colour/colour_families.h"
#include "doc/content/gstate_ops.h"
#include "doc/model/document_access.h"
#include "edit/query/select_query.h"
#include "shell/colour_value.h"

namespace {

AttributeColour shownColour(const FPColour* colour, int state) {
  if (state == kSelectColourCommon && colour) return AttributeColour::FromColour(*colour);
  AttributeColour shown;
  if (state == kSelectColourNone) shown.kind = AttributeColour::None;
  return shown;
}

}  // namespace

AttributeColour AttributeColour::FromColour(const FPColour& colour) {
  AttributeColour shown;
  FPColour rgb{};
  fpColourToRGB(&rgb, &colour);
  if (rgb.space != kSpaceDeviceRGB && rgb.space != kSpaceCalRGB) return shown;  // shown as left alone
  shown.kind = Rgb;
  for (int i = 0; i < 3; ++i) shown.rgb[i] = rgb.comps[i];
  return shown;
}

bool AttributeColour::ToColour(FPColour* out) const {
  if (kind != Rgb) return false;
  *out = fpColourMakeRGB(rgb[0], rgb[1], rgb[2]);
  return true;
}

ObjectAttributes readObjectAttributes(FPDoc* doc, int pageIndex) {
  ObjectAttributes read;
  FPSelect* select = doc ? fpDocGetSelect(doc) : nullptr;
  if (!select || pageIndex < 0 || fpSelectCountObjects(select) == 0) return read;
  FPColour* fill = nullptr;
  FPColour* stroke = nullptr;
  int fillState = kSelectColourMixed, strokeState = kSelectColourMixed;
  float width = -1;
  if (fpSelectGetColours(select, pageIndex, &fill, &stroke, &fillState, &strokeState, &width) != 0) return read;
  read.fill = shownColour(fill, fillState);
  read.stroke = shownColour(stroke, strokeState);
  read.lineWidth = width;
  return read;
}

namespace {

void toButton(const AttributeColour& colour, int* out) {
  for (int i = 0; i < 3; ++i)
    out[i] = colour.kind == AttributeColour::Rgb ? static_cast<int>(std::lround(colour.rgb[i] * 255)) : -1;
}

// A draw attribute's colour; an unset one (kind 0) is no colour.
AttributeColour drawColour(const FPColour& colour) {
  return shownColour(&colour, colour.space == 0 ? kSelectColourNone : kSelectColourCommon);
}

// A colour chosen in the dialog, as the draw attributes keep it; false
// when it is left alone.
bool chosenColour(const AttributeColour& chosen, FPColour* out) {
  if (chosen.kind == AttributeColour::Mixed) return false;
  *out = FPColour{};
  chosen.ToColour(out);
  return true;
}

}  // namespace

ObjectAttributes readDrawAttributes(const GState* attributes) {
  ObjectAttributes shown;
  if (!attributes) return shown;
  FPColour fill{}, stroke{};
  fpvGStateGetFillColour(attributes, &fill);
  fpvGStateGetStrokeColour(attributes, &stroke);
  shown.fill = drawColour(fill);
  shown.stroke = drawColour(stroke);
  shown.lineWidth = fpvGStateGetLineWidth(attributes);
  return shown;
}

void storeDrawAttributes(GState* attributes, const ObjectAttributes& chosen) {
  if (!attributes) return;
  if (chosen.lineWidth >= 0) fpvGStateSetLineWidth(attributes, chosen.lineWidth);
  FPColour colour{};
  if (chosenColour(chosen.fill, &colour)) fpvGStateSetFillColour(attributes, &colour);
  if (chosenColour(chosen.stroke, &colour)) fpvGStateSetStrokeColour(attributes, &colour);
}

int getSelectionColours(FPDoc* doc, int pageIndex, const GState* drawAttributes, ButtonColours* out) {
  FPSelect* select = doc ? fpDocGetSelect(doc) : nullptr;
  const bool selected = select && pageIndex >= 0 && fpSelectCountObjects(select) > 0;
  const ObjectAttributes shown = selected ? readObjectAttributes(doc, pageIndex) : readDrawAttributes(drawAttributes);
  toButton(shown.fill, out->fill);
  toButton(shown.stroke, out->line);
  return 1;
}

ColourValue pickerColour(const AttributeColour& colour) {
  switch (colour.kind) {
    case AttributeColour::None:
      return ColourValue(kModelGrey, kNoColourMarker, 0, 0, 0);
    case AttributeColour::Mixed:
      return ColourValue(kModelRGB, kMixedColourMarker, 0, 0, 0);
    default:
      return ColourValue(kModelRGB, colour.rgb[0] * 255, colour.rgb[1] * 255, colour.rgb[2] * 255, 0);
  }
}

AttributeColour attributeColour(const ColourValue& colour) {
  AttributeColour shown;
  if (colour.c0 == kMixedColourMarker) return shown;
  if (colour.c0 == kNoColourMarker) {
    shown.kind = AttributeColour::None;
    return shown;
  }
  shown.kind = AttributeColour::Rgb;
  colour.GetAs(kModelRGB, &shown.rgb[0], &shown.rgb[1], &shown.rgb[2], nullptr);
  for (float& channel : shown.rgb) channel = std::clamp(channel / 255, 0.0f, 1.0f);
  return shown;
}
