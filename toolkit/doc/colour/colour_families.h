#pragma once
// Converting colours between the gray, RGB and CMYK families, and comparing
// them. Conversions go through the colour converters (doc/colour/colour_convert.h).
// An out colour may be the input.
#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"

// Gray of a DeviceRGB, DeviceCMYK, CalRGB or CalCMYK colour as DeviceGray;
// other colours copied unchanged.
void fpColourToGray(FPColour* out, const FPColour* in);
// Gray and CalGray as DeviceRGB (g, g, g); CMYK and CalCMYK converted to
// DeviceRGB; other colours copied.
void fpColourToRGB(FPColour* out, const FPColour* in);
// Gray and CalGray as DeviceCMYK (0, 0, 0, 1 - g); RGB and CalRGB converted
// to DeviceCMYK. A Pattern colour sets only `out`'s count (4) and first four
// components: its components converted from RGB, each times 255. Other
// colours copied whole.
void fpColourToCMYK(FPColour* out, const FPColour* in);

// `out` takes `in` in the family of `reference`: RGB for (Cal)RGB, CMYK for
// (Cal)CMYK; otherwise only `in`'s kind, count and components.
void fpColourMatchKind(const FPColour* reference, const FPColour* in, FPColour* out, FPPage* page);

// Puts `in` into `target`, keeping `target`'s colour space (an unset target
// first takes `reference`'s kind and count): gray-like and colorant targets
// take `in` in `reference`'s family, RGB and CMYK targets take converted
// components, and any other target the components of `in` put into its
// device colour. A target that cannot be reduced is left as it was.
void fpColourPutConverted(FPPage* page, FPColour* target, const FPColour* in, const FPColour* reference);

// 0 for the same record (two nulls included); 1 when one is null, the kinds
// or counts differ, the kind is Indexed, Pattern or Shade, or a component
// differs by 0.0001 or more; else 0.
int fpColourDiffers(const FPColour* a, const FPColour* b);
