// The written form of an image's samples: device families as they stand,
// Lab converted to RGB, and single-component spaces PostScript has no
// direct form for expanded through a palette of device colours.
#include <algorithm>
#include <cmath>

#include "core/base/error_status.h"
#include "doc/colour/colour_convert.h"
#include "doc/colour/colour_families.h"
#include "doc/colour/colour_space.h"
#include "doc/content/image_data.h"
#include "render/eps/eps_image_internal.h"

namespace {

int familyOfCount(int count) {
  return count == 1 ? kSpaceDeviceGray : count == 3 ? kSpaceDeviceRGB : count == 4 ? kSpaceDeviceCMYK : 0;
}

int directFamily(const FPColour& space) {
  switch (space.space) {
    case kSpaceDeviceGray:
    case kSpaceCalGray: return kSpaceDeviceGray;
    case kSpaceDeviceRGB:
    case kSpaceCalRGB: return kSpaceDeviceRGB;
    case kSpaceDeviceCMYK:
    case kSpaceCalCMYK: return kSpaceDeviceCMYK;
    case kSpaceICCBased: {
      const FPColour* base = fpColourInfo(space).base;
      if (base && base->space >= kSpaceDeviceGray && base->space <= kSpaceCalCMYK) return directFamily(*base);
      return base ? 0 : familyOfCount(space.count);
    }
    default: return 0;
  }
}

// The device colour of one palette entry, in `family` (0: its own).
FPColour paletteEntry(FPPage* page, const FPImageInfo& info, int index, int entries) {
  FPColour colour = info.colour;
  colour.count = 1;
  if (info.colour.space == kSpaceIndexed) {
    colour.comps[0] = static_cast<float>(index);
  } else {
    float low = 0, high = 1;
    if (info.decodeSet && info.decodeCount >= 2 && !fpImageDecodeInverts(&info, 0)) low = info.decode[0], high = info.decode[1];
    colour.comps[0] = low + (high - low) * static_cast<float>(index) / static_cast<float>(std::max(1, entries - 1));
  }
  FPColour device = {};
  if (fpColourToDevice(page, &device, &colour) != 0) trvClearError();
  return device;
}

// A row of palette indices (packed, most significant bit first) as the
// palette's device colours.
void expandPaletteRow(const EpsImagePlan& plan, const FPImageInfo& info, const uint8_t* in, std::vector<uint8_t>* out) {
  out->clear();
  const int bits = plan.inBits;
  const int mask = (1 << bits) - 1;
  for (std::size_t x = 0; x < static_cast<std::size_t>(info.width); ++x) {
    const std::size_t bit = x * static_cast<std::size_t>(bits);
    const int index = (in[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & mask;
    const uint8_t* entry = &plan.palette[static_cast<std::size_t>(index * plan.outComponents)];
    out->insert(out->end(), entry, entry + plan.outComponents);
  }
}

// A row of samples of a device family as they stand, Lab as RGB, 16 bits
// cut to 8.
void convertDirectRow(const EpsImagePlan& plan, const FPImageInfo& info, const uint8_t* in, std::vector<uint8_t>* out) {
  out->clear();
  const std::size_t width = static_cast<std::size_t>(info.width);
  const std::size_t samples = width * static_cast<std::size_t>(plan.inComponents);
  if (plan.inBits == 16) {
    for (std::size_t s = 0; s < samples; ++s) out->push_back(in[2 * s]);
    return;
  }
  const std::size_t bytes = (samples * static_cast<std::size_t>(plan.inBits) + 7) / 8;
  out->assign(in, in + bytes);
  if (plan.form == EpsSampleForm::Lab) convertLabtoRGB(out->data(), out->data(), width, fpColourInfo(info.colour).whitePoint);
}

// A palette of device colours for every sample value of a one-component
// image of at most 8 bits; false when the image has no such form.
bool buildPalette(FPPage* page, const FPImageInfo& info, EpsImagePlan* plan) {
  if (plan->inComponents != 1 || info.bitsPerComponent > 8) return false;
  const int entries = 1 << info.bitsPerComponent;
  std::vector<FPColour> devices;
  bool allGrey = true;
  for (int i = 0; i < entries; ++i) {
    devices.push_back(paletteEntry(page, info, i, entries));
    allGrey = allGrey && devices.back().space == kSpaceDeviceGray;
  }
  plan->family = allGrey ? kSpaceDeviceGray : kSpaceDeviceRGB;
  plan->outComponents = allGrey ? 1 : 3;
  for (FPColour& device : devices) {
    if (!allGrey) fpColourToRGB(&device, &device);
    for (int c = 0; c < plan->outComponents; ++c)
      plan->palette.push_back(static_cast<uint8_t>(std::lround(std::clamp(device.comps[c], 0.0f, 1.0f) * 255)));
  }
  plan->form = EpsSampleForm::Palette;
  plan->outBits = 8;
  plan->convert = expandPaletteRow;
  return true;
}

}  // namespace

bool epsPlanImage(FPPage* page, const FPImageInfo& info, EpsImagePlan* plan) {
  plan->inBits = info.bitsPerComponent;
  plan->convert = convertDirectRow;
  if (info.imageMask) {
    plan->inBits = plan->outBits = 1;
    return true;
  }
  if (plan->inBits != 1 && plan->inBits != 2 && plan->inBits != 4 && plan->inBits != 8 && plan->inBits != 16) return false;
  plan->inComponents = info.colour.space == kSpaceIndexed ? 1 : std::max<int>(1, info.colour.count);
  plan->outBits = plan->inBits == 16 ? 8 : plan->inBits;
  if (info.colour.space == kSpaceLab && plan->inBits == 8 && plan->inComponents == 3) {
    plan->form = EpsSampleForm::Lab;
    plan->family = kSpaceDeviceRGB;
    plan->outComponents = 3;
    return true;
  }
  plan->family = directFamily(info.colour);
  if (plan->family && plan->inComponents == (plan->family == kSpaceDeviceGray ? 1 : plan->family == kSpaceDeviceRGB ? 3 : 4)) {
    plan->outComponents = plan->inComponents;
    return true;
  }
  return buildPalette(page, info, plan);
}
