#include "doc/colour/colour_settings.h"

namespace {

FPColour rgb(float red, float green, float blue) {
  FPColour colour = {};
  colour.space = kSpaceDeviceRGB;
  colour.count = 3;
  colour.comps[0] = red;
  colour.comps[1] = green;
  colour.comps[2] = blue;
  return colour;
}

const FPColour kStartDefault = rgb(0, 0, 0);

FPColour gDefaultColour = kStartDefault;
FPColour gChangeColour = {};
bool gHasChangeColour = false;

}  // namespace

void fpSetDefaultColour(const FPColour* colour) {
  if (colour) gDefaultColour = *colour;
}

const FPColour* fpGetDefaultColour() { return &gDefaultColour; }

void fpSetChangeCol(float red, float green, float blue) {
  gChangeColour = rgb(red, green, blue);
  gHasChangeColour = true;
}

int fpGetChangeCol(FPColour* out) {
  if (!gHasChangeColour || !out) return 0;
  *out = gChangeColour;
  return 1;
}

void fpColourSettingsReset() {
  gDefaultColour = kStartDefault;
  gChangeColour = {};
  gHasChangeColour = false;
}
