// Reducing colours to device colours.
#include <algorithm>
#include <cstring>

#include "core/functions/math_func.h"
#include "doc/colour/colour_convert.h"
#include "doc/colour/colour_space.h"

namespace {

// Holds the result of fpColourTint. One buffer serves the whole program, so a returned pointer is
// good only until the next call; reduceBase copies the values out before it recurses.
float gTint[kColourMaxComponents];

bool isColorant(const FPColour* colour, const char* name) {
  const char* colorant = fpColourInfo(*colour).colorant;
  return colorant && std::strcmp(colorant, name) == 0;
}

// Tint outputs for a Lab base arrive in Lab units; colours hold Lab normalised.
void normaliseLab(float* values) {
  values[0] *= 0.01f;
  values[1] = (values[1] + 128) / 255;
  values[2] = (values[2] + 128) / 255;
}

// Over a Lab base the result is three RGB values, not Lab ones. With no base the components pass
// unchanged, and a colour of 3 or 4 components is itself retagged as DeviceRGB or DeviceCMYK, so
// the caller's record changes.
const float* iccTint(FPColour* colour) {
  const FPColour* base = fpColourInfo(*colour).base;
  if (base && base->space == kSpaceLab) {
    fpColourLabToRGB(&gTint[0], &gTint[1], &gTint[2], colour->comps[0], colour->comps[1], colour->comps[2],
                     fpColourInfo(*base).whitePoint);
    return gTint;
  }
  std::copy(colour->comps, colour->comps + colour->count, gTint);
  if (!base && colour->count == 3) colour->space = kSpaceDeviceRGB;
  if (!base && colour->count == 4) colour->space = kSpaceDeviceCMYK;
  return gTint;
}

const float* colorantTint(FPColour* colour) {
  const FPColour* base = fpColourInfo(*colour).base;
  if (!base) return nullptr;
  int outputs = base->count;
  // Both reserved names are answered before the tint function is looked up, so they work when the
  // colour has none.
  if (isColorant(colour, "All")) {
    std::fill(gTint, gTint + outputs, 1 - colour->comps[0]);
    return gTint;
  }
  if (isColorant(colour, "None")) {
    std::fill(gTint, gTint + outputs, 1.0f);
    return gTint;
  }
  MathFunc* tint = fpColourInfo(*colour).tint;
  if (!tint) return nullptr;
  // Types 0, 2, 3 and 4 are the PDF function types and are evaluated. A failure there, or an
  // unknown type, returns null, which reduce turns into black.
  switch (tint->functionType) {
    case 0:
    case 2:
    case 3:
    case 4:
      if (fpMathFuncEval(tint, colour->comps, gTint, colour->count, outputs) != 0) return nullptr;
      break;
    case kMathFuncIdentity: std::copy(colour->comps, colour->comps + outputs, gTint); break;
    default: return nullptr;
  }
  if (base->space == kSpaceLab && outputs == 3) normaliseLab(gTint);
  return gTint;
}

void setBlack(FPColour* out) { *out = *fpColourGetBlack(); }

uint8_t deviceKindFor(int count) {
  return count == 3 ? kSpaceDeviceRGB : count == 4 ? kSpaceDeviceCMYK : kSpaceDeviceGray;
}

int reduce(FPPage* page, FPColour* out, FPColour* colour, int depth);

// A copy of `base` holding `values`, reduced in its turn.
int reduceBase(FPPage* page, FPColour* out, const FPColour* base, const float* values, int depth) {
  // The base record belongs to the colour space and may serve other colours, so the values go into
  // a copy.
  FPColour local = *base;
  std::copy(values, values + local.count, local.comps);
  return reduce(page, out, &local, depth + 1);
}

int reduceIndexed(FPPage* page, FPColour* out, FPColour* colour) {
  if (int rc = fpColourLoadLookup(page, colour)) return rc;
  FPColour* device = fpColourIndexedDevice(page, colour);
  if (!device || colour->entries == 0) {
    setBlack(out);
    return 0;
  }
  // An index outside the table takes its nearest entry.
  float index = colour->comps[0] > 0 ? colour->comps[0] : 0;  // NaN too
  // With 4 entries, index 7 becomes 3. Index 1.9 is cut to 1 below, so with 3 components its entry
  // starts at byte 3.
  index = std::min(index, static_cast<float>(colour->entries - 1));
  const uint8_t* entry = fpColourInfo(*device).lookup + static_cast<std::size_t>(index) * device->count;
  FPColour local = *device;
  for (int i = 0; i < local.count; ++i) local.comps[i] = entry[i] / 255.0f;
  *out = local;
  return 0;
}

int reduce(FPPage* page, FPColour* out, FPColour* colour, int depth) {
  // Stops a base chain that is too deep or loops back on itself; the result is black, not an
  // error.
  if (depth > kColourSpaceMaxDepth + 1) {
    setBlack(out);
    return 0;
  }
  switch (colour->space) {
    case kSpaceSeparation:
    case kSpaceDeviceN: {
      const float* values = fpColourTint(colour);
      if (!values) {
        setBlack(out);
        return 0;
      }
      return reduceBase(page, out, fpColourInfo(*colour).base, values, depth);
    }
    case kSpaceICCBased:
      // The components pass to the base as they are; without a base, their number alone picks the
      // device kind.
      if (const FPColour* base = fpColourInfo(*colour).base) return reduceBase(page, out, base, colour->comps, depth);
      *out = *colour;
      out->space = deviceKindFor(colour->count);
      return 0;
    case kSpaceLab: {
      FPColour rgb = *colour;
      fpColourLabToRGB(&rgb.comps[0], &rgb.comps[1], &rgb.comps[2], colour->comps[0], colour->comps[1],
                       colour->comps[2], fpColourInfo(*colour).whitePoint);
      rgb.space = kSpaceDeviceRGB;
      rgb.count = 3;
      // A device colour now: nothing of the Lab space goes with it.
      rgb.spaceInfo = nullptr;
      *out = rgb;
      return 0;
    }
    case kSpaceIndexed: return reduceIndexed(page, out, colour);
    case kSpaceDeviceGray:
    case kSpaceDeviceRGB:
    case kSpaceDeviceCMYK:
    case kSpaceCalGray:
    case kSpaceCalRGB:
    case kSpaceCalCMYK: *out = *colour; return 0;
    case kSpacePattern:
    case kSpaceShade: setBlack(out); return 0;
    // An unlisted kind leaves `out` untouched and still returns 0, so a caller needs a valid
    // colour in it beforehand, as fpColourPutConverted arranges with black.
    default: return 0;
  }
}

}  // namespace

const float* fpColourTint(FPColour* colour) {
  if (!colour) return nullptr;
  // Clears leftovers of the previous call, so outputs that this one does not write read as 0.
  std::fill(gTint, gTint + kColourMaxComponents, 0.0f);
  if (colour->space == kSpaceICCBased) return iccTint(colour);
  if (colour->space == kSpaceSeparation || colour->space == kSpaceDeviceN) return colorantTint(colour);
  return nullptr;
}

int fpColourToDevice(FPPage* page, FPColour* out, FPColour* colour) {
  if (!out || !colour) return 0;
  return reduce(page, out, colour, 0);
}
