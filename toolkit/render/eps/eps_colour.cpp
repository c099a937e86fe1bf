// Colours as the PostScript's device colours: every colour is reduced to
// DeviceGray, DeviceRGB or DeviceCMYK as the renderer reduces it, and
// written only when it differs from the colour in force.
#include <algorithm>
#include <cmath>

#include "core/base/error_status.h"
#include "doc/colour/colour_space.h"
#include "render/eps/eps_internal.h"

namespace {

// Grey of a Pattern colour that is not a tiling pattern (a shading pattern
// on a path the page's preparation did not expand).
constexpr float kFlatPatternGrey = 0.5f;

}  // namespace

const char* epsDeviceSpaceName(int kind) {
  switch (kind) {
    case kSpaceDeviceGray: return "/DeviceGray";
    case kSpaceDeviceRGB: return "/DeviceRGB";
    default: return "/DeviceCMYK";
  }
}

namespace {

// Kinds 1 to 3 for the device families, 0 for any other.
int deviceFamily(int kind) {
  switch (kind) {
    case kSpaceDeviceGray:
    case kSpaceCalGray: return kSpaceDeviceGray;
    case kSpaceDeviceRGB:
    case kSpaceCalRGB:
    case kSpaceLab: return kSpaceDeviceRGB;
    case kSpaceDeviceCMYK:
    case kSpaceCalCMYK: return kSpaceDeviceCMYK;
    default: return 0;
  }
}

}  // namespace

bool epsDeviceColour(FPPage* page, const FPColour* colour, FPColour* out) {
  *out = {};
  if (colour->space == kSpacePattern || colour->space == kSpaceShade) {
    out->space = kSpaceDeviceGray;
    out->count = 1;
    out->comps[0] = kFlatPatternGrey;
    return true;
  }
  FPColour copy = *colour;
  if (fpColourToDevice(page, out, &copy) != 0) trvClearError();
  int family = deviceFamily(out->space);
  if (!family) return false;
  out->space = static_cast<uint8_t>(family);
  out->count = family == kSpaceDeviceGray ? 1 : family == kSpaceDeviceRGB ? 3 : 4;
  return true;
}

namespace {

bool sameComponents(const FPColour& a, const FPColour& b) {
  if (a.space != b.space || a.count != b.count) return false;
  for (int i = 0; i < a.count; ++i) {
    if (std::fabs(a.comps[i] - b.comps[i]) >= 0.00001f) return false;
  }
  return true;
}

}  // namespace

void epsSetColourSpace(std::string* out, int kind) {
  *out += epsDeviceSpaceName(kind);
  *out += " setcolorspace\n";
}

void epsSetColour(const FPColour* colour, std::string* out) {
  for (int i = 0; i < colour->count; ++i) {
    epsAppendNumber(out, std::clamp(colour->comps[i], 0.0f, 1.0f), 5);
    *out += ' ';
  }
  *out += "setcolor\n";
}

int epsUseColour(EpsContext* eps, const FPColour* colour) {
  if (eps->glyphMode || colour->space == kSpaceUnset) return 0;
  EpsGState* state = epsCurrentState(eps);
  if (colour->space == kSpacePattern && fpColourInfo(*colour).patternStream) {
    if (int rc = epsWritePattern(eps, colour)) return rc;
    state = epsCurrentState(eps);
    state->colour = {};
    state->colour.space = kSpacePattern;
    return 0;
  }
  FPColour device;
  if (!epsDeviceColour(eps->page, colour, &device)) return 0;
  if (sameComponents(device, state->colour)) return 0;
  std::string text;
  if (device.space != state->colour.space) epsSetColourSpace(&text, device.space);
  epsSetColour(&device, &text);
  epsPut(eps, text);
  state->colour = device;
  return 0;
}
