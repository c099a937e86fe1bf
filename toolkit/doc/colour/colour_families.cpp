/*
 * Converts colours between the gray, RGB and CMYK families, puts a colour into another record's
 * space, and compares two colours. A converted colour is built as a fresh plain record, so no
 * colour space details carry over from the input. fpColourMatchKind picks the conversion by a
 * reference colour, while fpColourPutConverted picks it by the target's kind. For a target kind it
 * does not handle directly, the latter reduces the target to a device colour and calls itself
 * again on that.
 */
#include "doc/colour/colour_families.h"

#include <algorithm>
#include <cmath>

#include "doc/colour/colour_convert.h"
#include "doc/colour/colour_formula.h"
#include "doc/colour/colour_space.h"

namespace {

// A plain colour of `kind` with `count` components.
FPColour plainColour(uint8_t kind, uint8_t count, const float* comps) {
  FPColour colour = {};
  colour.space = kind;
  colour.count = count;
  std::copy(comps, comps + count, colour.comps);
  return colour;
}

bool isGrayKind(int kind) { return kind == kSpaceDeviceGray || kind == kSpaceCalGray; }
bool isRGBKind(int kind) { return kind == kSpaceDeviceRGB || kind == kSpaceCalRGB; }
bool isCMYKKind(int kind) { return kind == kSpaceDeviceCMYK || kind == kSpaceCalCMYK; }

void takeComponents(FPColour* target, const FPColour* from, int count) {
  std::copy(from->comps, from->comps + std::min(count, kColourMaxComponents), target->comps);
}

}  // namespace

void fpColourToGray(FPColour* out, const FPColour* in) {
  if (isRGBKind(in->space) || isCMYKKind(in->space)) {
    // The count, not the kind, picks the formula: RGB (1, 0, 0) gives 0.3 and CMYK (0, 0, 0, 0.25)
    // gives 0.75.
    float gray = fpColourGrayOf(in->count, in->comps);
    *out = plainColour(kSpaceDeviceGray, 1, &gray);
  } else if (out != in) {
    *out = *in;
  }
}

void fpColourToRGB(FPColour* out, const FPColour* in) {
  if (isGrayKind(in->space)) {
    float rgb[3] = {in->comps[0], in->comps[0], in->comps[0]};
    *out = plainColour(kSpaceDeviceRGB, 3, rgb);
  } else if (isCMYKKind(in->space)) {
    float rgb[3];
    fpColourCMYKToRGBf(rgb, in->comps);
    *out = plainColour(kSpaceDeviceRGB, 3, rgb);
  } else if (out != in) {
    *out = *in;
  }
}

void fpColourToCMYK(FPColour* out, const FPColour* in) {
  float cmyk[4];
  if (isGrayKind(in->space)) {
    float values[4] = {0, 0, 0, 1 - in->comps[0]};
    *out = plainColour(kSpaceDeviceCMYK, 4, values);
  } else if (isRGBKind(in->space)) {
    fpColourRGBToCMYKf(cmyk, in->comps);
    *out = plainColour(kSpaceDeviceCMYK, 4, cmyk);
  } else if (in->space == kSpacePattern) {
    fpColourRGBToCMYKf(cmyk, in->comps);
    out->count = 4;
    for (int i = 0; i < 4; ++i) out->comps[i] = cmyk[i] * 255;
  } else if (out != in) {
    *out = *in;
  }
}

void fpColourMatchKind(const FPColour* reference, const FPColour* in, FPColour* out, FPPage*) {
  int kind = reference ? reference->space : int{kSpaceUnset};
  if (isRGBKind(kind)) return fpColourToRGB(out, in);
  if (isCMYKKind(kind)) return fpColourToCMYK(out, in);
  // A null, gray or colorant reference ends here without conversion; the colour space details
  // already in `out` stay.
  out->space = in->space;
  out->count = in->count;
  takeComponents(out, in, kColourMaxComponents);
}

void fpColourPutConverted(FPPage* page, FPColour* target, const FPColour* in, const FPColour* reference) {
  if (!target || !in) return;
  if (target->space == kSpaceUnset && reference) {
    target->space = reference->space;
    target->count = reference->count;
  }
  FPColour converted;
  switch (target->space) {
    // Still unset only when there is no reference or the reference is unset too; the whole record
    // is then copied.
    case kSpaceUnset: *target = *in; return;
    case kSpaceDeviceGray:
    case kSpaceCalGray:
    case kSpaceSeparation:
    case kSpaceDeviceN: return fpColourMatchKind(reference, in, target, page);
    case kSpaceDeviceRGB:
    case kSpaceCalRGB:
      // Converting into a temporary lets only the components reach the target, whose kind and
      // space details stay.
      fpColourToRGB(&converted, in);
      return takeComponents(target, &converted, 3);
    case kSpaceDeviceCMYK:
    case kSpaceCalCMYK:
      fpColourToCMYK(&converted, in);
      return takeComponents(target, &converted, 4);
    default: {
      // Starts as black because fpColourToDevice can return 0 without writing its result.
      FPColour device = *fpColourGetBlack();
      if (fpColourToDevice(page, &device, target) != 0) return;
      fpColourPutConverted(page, &device, in, reference);
      takeComponents(target, &device, target->count);
    }
  }
}

int fpColourDiffers(const FPColour* a, const FPColour* b) {
  if (a == b) return 0;
  if (!a || !b || a->space != b->space || a->count != b->count) return 1;
  // These kinds count as different even when their components agree; only the same record passes
  // as equal, by the first test.
  if (a->space == kSpaceIndexed || a->space == kSpacePattern || a->space == kSpaceShade) return 1;
  for (int i = 0; i < std::min<int>(a->count, kColourMaxComponents); ++i) {
    if (std::fabs(a->comps[i] - b->comps[i]) >= 0.0001f) return 1;
  }
  return 0;
}
