// The colour of text as 0xRRGGBB, for word colours and the colour table.
#include <algorithm>

#include "analysis/words/word_list.h"
#include "doc/colour/colour_space.h"
#include "doc/content/text_node.h"

namespace {

// Near-white text is darkened so that it shows on white paper.
void clampNearWhite(FPColour* c) {
  float* v = c->comps;
  // Near-white is judged on the whole colour, so a light yellow with a low blue keeps its
  // components. Grey and RGB come down to 0.75, while CMYK, where low values mean little ink, goes
  // up to 0.25.
  if (c->count == 1 && v[0] > 0.75f) v[0] = 0.75f;
  if (c->count == 3 && v[0] > 0.75f && v[1] > 0.75f && v[2] > 0.75f) v[0] = v[1] = v[2] = 0.75f;
  if (c->count == 4 && v[0] < 0.25f && v[1] < 0.25f && v[2] < 0.25f && v[3] < 0.25f) v[0] = v[1] = v[2] = v[3] = 0.25f;
}

uint32_t channel(float value) { return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); }

}  // namespace

int textColourComponents(FPPage* page, VisObj* node, FPColour* components, int clamp) {
  *components = FPColour{};
  if (fpColourToDevice(page, components, fpTextGetPaintColour(node)) != 0) return 0;
  if (clamp) clampNearWhite(components);
  return components->count;
}

uint32_t getTextColourRGB(FPPage* page, VisObj* node, int clamp) {
  FPColour device = {};
  const float* v = device.comps;
  float r = 0, g = 0, b = 0;
  // A colour that cannot be converted gives a count of 0, matches no numbered case and comes out
  // black.
  switch (textColourComponents(page, node, &device, clamp)) {
    case 1: r = g = b = v[0]; break;
    case 3:
      if (v[0] >= 0 && v[1] >= 0 && v[2] >= 0) r = v[0], g = v[1], b = v[2];
      break;
    case 4: {
      const float k = v[3] < 0 ? 1 : v[3];
      // With all four inks at 0.25, each channel is 1 - 0.5, which channel() turns into 128.
      r = 1 - std::min(1.0f, v[0] + k);
      g = 1 - std::min(1.0f, v[1] + k);
      b = 1 - std::min(1.0f, v[2] + k);
      break;
    }
    default: break;
  }
  return channel(r) << 16 | channel(g) << 8 | channel(b);
}
