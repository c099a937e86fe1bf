/*
 * Keeps two colours in file-scope variables shared by the whole process: the setters copy values
 * in, the default is handed out by pointer and the change colour by copy, and the reset puts both
 * back to their start values.
 */
#include "doc/colour/colour_settings.h"

namespace {

// Defined ahead of gDefaultColour, which copies it: objects in one source file are initialised in
// order of definition.
const FPColour kStartDefault = fpColourMakeRGB(0, 0, 0);

FPColour gDefaultColour = kStartDefault;
FPColour gChangeColour = {};
bool gHasChangeColour = false;

}  // namespace

void fpSetDefaultColour(const FPColour* colour) {
  if (colour) gDefaultColour = *colour;
}

const FPColour* fpGetDefaultColour() { return &gDefaultColour; }

void fpSetChangeCol(float red, float green, float blue) {
  gChangeColour = fpColourMakeRGB(red, green, blue);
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
