/*
 * Converts colours between the document's components, from 0 to 1, and the picker's whole numbers:
 * 0 to 255 for RGB, 0 to 100 for grey and CMYK. Grey is reversed on the way in and again on the
 * way back, since the picker counts ink and the document counts light. Markers for no colour and
 * mixed colours travel in the first component, so they are handled before any arithmetic.
 */
#include "shell/picker_colours.h"

#include "core/base/error_status.h"
#include "doc/colour/colour_space.h"

namespace {

bool isGreyKind(int space) { return space == kSpaceDeviceGray || space == kSpaceCalGray; }
bool isRgbKind(int space) { return space == kSpaceDeviceRGB || space == kSpaceCalRGB; }
bool isCmykKind(int space) { return space == kSpaceDeviceCMYK || space == kSpaceCalCMYK; }

// A component as the picker holds it: truncated to a whole number of 0-255.
float wholeByte(float value) {
  // The cast drops the fraction: 0.5 of 255 is 127.5 and is held as 127.
  const int whole = static_cast<int>(value);
  return static_cast<float>(whole < 0 ? 0 : whole > 255 ? 255 : whole);
}

ColourValue fromDevice(const FPColour& colour) {
  const float* c = colour.comps;
  // White, 1 in the document, becomes 0 and black becomes 100.
  if (isGreyKind(colour.space)) return ColourValue(kModelGrey, wholeByte(100 - c[0] * 100), 0, 0, 0);
  if (isCmykKind(colour.space)) {
    return ColourValue(kModelCMYK, wholeByte(c[0] * 100), wholeByte(c[1] * 100), wholeByte(c[2] * 100),
                       wholeByte(c[3] * 100));
  }
  return ColourValue(kModelRGB, wholeByte(c[0] * 255), wholeByte(c[1] * 255), wholeByte(c[2] * 255), 0);
}

// The calibrated spaces count as device ones here, so their components are used directly, without
// conversion.
bool isDevice(int space) { return isGreyKind(space) || isRgbKind(space) || isCmykKind(space); }

void setKind(FPColour* colour, uint8_t space, uint8_t count) {
  colour->space = space;
  colour->count = count;
}

}  // namespace

ColourValue colourValueFromPdf(FPPage* page, const FPColour& colour, int marker) {
  if (marker == kPickerNoColour || marker == kPickerMixed) {
    const float c0 = marker == kPickerNoColour ? kNoColourMarker : kMixedColourMarker;
    // The marker keeps the model of the colour's space; spaces of other kinds fall back to grey.
    const int model = isRgbKind(colour.space) ? kModelRGB : isCmykKind(colour.space) ? kModelCMYK : kModelGrey;
    return ColourValue(model, c0, 0, 0, 0);
  }
  if (isDevice(colour.space)) return fromDevice(colour);
  FPColour device{};
  FPColour copy = colour;
  if (colour.space != kSpacePattern && colour.space != kSpaceShade && fpColourToDevice(page, &device, &copy) == 0 &&
      isDevice(device.space)) {
    return fromDevice(device);
  }
  // Patterns, shades and failed conversions end as grey 0, which is white, and no error is left
  // behind for later calls to find.
  trvClearError();
  return ColourValue(kModelGrey, 0, 0, 0, 0);
}

void pdfColourFromValue(const ColourValue& value, FPColour* colour, bool* none, int preferredModel) {
  *none = value.c0 == kNoColourMarker;
  // A marker leaves the colour untouched; the flag set above tells no colour from mixed.
  if (value.IsMarker()) return;
  if (!isDevice(colour->space)) {
    if (preferredModel == kModelGrey) {
      setKind(colour, kSpaceDeviceGray, 1);
    } else if (preferredModel == kModelCMYK) {
      setKind(colour, kSpaceDeviceCMYK, 4);
    } else {
      setKind(colour, kSpaceDeviceRGB, 3);
    }
  }
  float* c = colour->comps;
  // A grey space could not hold a chosen hue, so it gives way to RGB unless grey is preferred. RGB
  // and CMYK spaces stay whatever the preference.
  if (isGreyKind(colour->space) && preferredModel != kModelGrey) setKind(colour, kSpaceDeviceRGB, 3);
  if (isRgbKind(colour->space)) {
    value.GetAs(kModelRGB, &c[0], &c[1], &c[2], nullptr);
    for (int i = 0; i < 3; ++i) c[i] /= 255;
  } else if (isCmykKind(colour->space)) {
    value.GetAs(kModelCMYK, &c[0], &c[1], &c[2], &c[3]);
    for (int i = 0; i < 4; ++i) c[i] *= 0.01f;
  } else {
    float grey = 0;
    value.GetAs(kModelGrey, &grey, nullptr, nullptr, nullptr);
    // Undoes the reversal: picker grey 25 is written as 0.75.
    c[0] = 1 - grey * 0.01f;
  }
}
