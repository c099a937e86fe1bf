#pragma once
// Blend modes: the colour a paint leaves where it meets the band's backdrop,
// before its alpha mixes that colour with the backdrop.
#include <cstdint>

#include "doc/content/extgstate_alpha.h"
#include "render/device/colour_device.h"

// Replaces the opaque paint pixel `paint` of the band's `device` with its
// blend over `backdrop` (a pixel of the same device) in `mode`. Grey and
// RGB blend their components as they stand; CMYK blends their complements
// (the additive values), and in the modes that mix components keeps the
// black of the backdrop (the paint's for Luminosity). Bytes past the
// device's components are left.
void renderBlendPixel(VisBlendMode mode, const ColourDevice& device, const uint8_t* backdrop, uint8_t* paint);
