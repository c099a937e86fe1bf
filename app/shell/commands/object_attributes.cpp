/*
 * Moves fill colour, line colour and line width between the toolkit and the dialog, the colour
 * picker and the tool bar button. A selection is read by readSelectColours, turned into picker
 * values and then into AttributeColour, so the dialog and the picker show the same thing. Draw
 * attributes skip the picker form: they come in through FromColour and go back through ToColour.
 * Mixed means leave alone on the way back, while none is a real choice that gets written. RGB
 * channels run from 0 to 1 in AttributeColour and from 0 to 255 in ColourValue.
 */
#include "shell/commands/object_attributes.h"

#include <algorithm>
#include <cmath>

#include "doc/colour/colour_families.h"
#include "doc/content/gstate_ops.h"
#include "doc/model/document_access.h"
#include "edit/query/select_query.h"
#include "doc/colour/colour_space.h"
#include "shell/colour_value.h"
#include "shell/picker_colours.h"

namespace {

// A state that is neither common nor none, or a common one without a colour, falls through to the
// default kind, Mixed.
AttributeColour shownColour(const FPColour* colour, int state) {
  if (state == kSelectColourCommon && colour) return AttributeColour::FromColour(*colour);
  AttributeColour shown;
  if (state == kSelectColourNone) shown.kind = AttributeColour::None;
  return shown;
}

// Only these spaces are carried over with their own components; a colour in another space keeps
// just its RGB form.
bool isDeviceKind(int space) {
  return space == kSpaceDeviceGray || space == kSpaceCalGray || space == kSpaceDeviceRGB || space == kSpaceCalRGB ||
         space == kSpaceDeviceCMYK || space == kSpaceCalCMYK;
}

// The picker's marker of a selection's colour.
int pickerMarker(bool none, bool mixed) { return none ? kPickerNoColour : mixed ? kPickerMixed : kPickerColour; }

}  // namespace

// The RGB form is always made first. A CMYK colour ends with both its RGB form and its four own
// components, while one outside the grey, RGB and CMYK spaces keeps colour.space at 0, which tells
// ToColour to build an RGB colour instead.
AttributeColour AttributeColour::FromColour(const FPColour& colour) {
  AttributeColour shown;
  FPColour rgb{};
  fpColourToRGB(&rgb, &colour);
  if (rgb.space != kSpaceDeviceRGB && rgb.space != kSpaceCalRGB) return shown;  // shown as left alone
  shown.kind = Rgb;
  for (int i = 0; i < 3; ++i) shown.rgb[i] = rgb.comps[i];
  if (!isDeviceKind(colour.space)) return shown;
  // The components only: the record's other fields belong to its page.
  shown.colour.space = colour.space;
  shown.colour.count = colour.count;
  // Relies on colour.count being no larger than the comps array of the record.
  std::copy(colour.comps, colour.comps + colour.count, shown.colour.comps);
  return shown;
}

bool AttributeColour::ToColour(FPColour* out) const {
  // Covers both None and Mixed, so a caller that must tell them apart has to look at kind first.
  if (kind != Rgb) return false;
  *out = colour.space ? colour : fpColourMakeRGB(rgb[0], rgb[1], rgb[2]);
  return true;
}

// On failure out is left as it was, since it is filled only after the toolkit call has succeeded.
bool readSelectColours(FPSelect* select, int pageIndex, SelectionColours* out) {
  FPColour* fill = nullptr;
  FPColour* stroke = nullptr;
  // Both states start as mixed, so a state the call leaves unset reads as left alone rather than
  // as a colour.
  int fillState = kSelectColourMixed, strokeState = kSelectColourMixed;
  float width = -1;
  if (!select || pageIndex < 0 || fpSelectCountObjects(select) == 0 ||
      fpSelectGetColours(select, pageIndex, &fill, &stroke, &fillState, &strokeState, &width) != 0)
    return false;
  out->fillMixed = fillState == kSelectColourMixed;
  out->strokeMixed = strokeState == kSelectColourMixed;
  out->noFill = fillState == kSelectColourNone;
  out->noStroke = strokeState == kSelectColourNone;
  if (fill && fillState == kSelectColourCommon) out->fill = *fill;
  if (stroke && strokeState == kSelectColourCommon) out->stroke = *stroke;
  out->lineWidth = width;
  return true;
}

// Space 0 in the record means there is no common colour. With no fill and a common CMYK line, the
// fill becomes the no-colour marker in the CMYK model; with neither colour common, both markers
// are in grey.
void readSelectionColours(const SelectionColours& read, ColourValue* fill, ColourValue* stroke, float* width) {
  FPColour grey{};
  grey.space = kSpaceDeviceGray;
  grey.count = 1;
  // A colour not common shows its marker in the other's model.
  const FPColour& fillKind = read.fill.space ? read.fill : read.stroke.space ? read.stroke : grey;
  const FPColour& strokeKind = read.stroke.space ? read.stroke : read.fill.space ? read.fill : grey;
  *fill = colourValueFromPdf(nullptr, fillKind, pickerMarker(read.noFill, read.fillMixed));
  *stroke = colourValueFromPdf(nullptr, strokeKind, pickerMarker(read.noStroke, read.strokeMixed));
  *width = read.lineWidth;
}

int readSelectionColours(FPDoc* doc, int pageIndex, ColourValue* fill, ColourValue* stroke, float* width) {
  SelectionColours read;
  if (!doc || !readSelectColours(fpDocGetSelect(doc), pageIndex, &read)) return 0;
  readSelectionColours(read, fill, stroke, width);
  return 1;
}

// Goes through the picker values and back instead of using FromColour, so the channels come out
// clamped and in the space the picker would write.
ObjectAttributes readObjectAttributes(const SelectionColours& read) {
  ObjectAttributes shown;
  ColourValue fill, stroke;
  readSelectionColours(read, &fill, &stroke, &shown.lineWidth);
  shown.fill = attributeColour(fill);
  shown.stroke = attributeColour(stroke);
  return shown;
}

// Without a readable selection the default result stands: both colours mixed and a width of -1,
// which storeDrawAttributes would leave alone.
ObjectAttributes readObjectAttributes(FPDoc* doc, int pageIndex) {
  SelectionColours read;
  if (!doc || !readSelectColours(fpDocGetSelect(doc), pageIndex, &read)) return {};
  return readObjectAttributes(read);
}

namespace {

// None and Mixed both become -1, so the button cannot tell them apart. A channel of 0.5 gives
// 127.5, which rounds to 128.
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
  // For None this returns false and writes nothing, so out stays zeroed with space 0. That is the
  // unset colour, and storing it removes the attribute's colour.
  chosen.ToColour(out);
  return true;
}

}  // namespace

// Null attributes give the mixed defaults, whereas an existing record with an unset colour gives
// None.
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
  // Zero is a width the user can choose and is stored; only a negative one means left alone.
  if (chosen.lineWidth >= 0) fpvGStateSetLineWidth(attributes, chosen.lineWidth);
  FPColour colour{};
  // The same local serves both colours because chosenColour clears it before filling it, so
  // nothing of the fill reaches the stroke.
  if (chosenColour(chosen.fill, &colour)) fpvGStateSetFillColour(attributes, &colour);
  if (chosenColour(chosen.stroke, &colour)) fpvGStateSetStrokeColour(attributes, &colour);
}

int getSelectionColours(FPDoc* doc, int pageIndex, const GState* drawAttributes, ButtonColours* out) {
  FPSelect* select = doc ? fpDocGetSelect(doc) : nullptr;
  // Objects selected on the page decide the source. If they are selected but their colours cannot
  // be read, the button shows -1 throughout and does not fall back to the draw attributes.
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
      // The colour's own space wins over the RGB form, so a grey or CMYK colour opens in its own
      // model and is not converted to RGB and back.
      if (colour.colour.space) return colourValueFromPdf(nullptr, colour.colour, kPickerColour);
      return ColourValue(kModelRGB, colour.rgb[0] * 255, colour.rgb[1] * 255, colour.rgb[2] * 255, 0);
  }
}

// A colour left in the grey or CMYK model is written in that space, any
// other in RGB.
AttributeColour attributeColour(const ColourValue& colour) {
  AttributeColour shown;
  // The first component doubles as the marker, so both markers must be tested before it is treated
  // as a colour value.
  if (colour.c0 == kMixedColourMarker) return shown;
  if (colour.c0 == kNoColourMarker) {
    shown.kind = AttributeColour::None;
    return shown;
  }
  shown.kind = AttributeColour::Rgb;
  colour.GetAs(kModelRGB, &shown.rgb[0], &shown.rgb[1], &shown.rgb[2], nullptr);
  // The picker's RGB runs to 255: 51 becomes 0.2, and a value converted to slightly more than 255
  // is held at 1.
  for (float& channel : shown.rgb) channel = std::clamp(channel / 255, 0.0f, 1.0f);
  bool none = false;
  pdfColourFromValue(colour, &shown.colour, &none, colour.model == kModelGrey || colour.model == kModelCMYK
                                                       ? colour.model
                                                       : kModelRGB);
  // Limits the components in the written space too, since these, and not the RGB form, are what
  // ToColour hands on.
  for (uint8_t i = 0; i < shown.colour.count; ++i) shown.colour.comps[i] = std::clamp(shown.colour.comps[i], 0.0f, 1.0f);
  return shown;
}
