#pragma once
// The engine's colour settings: the default colour (the fill of new text and
// the renderer's first colour) and the change colour (how the renderer marks
// changed text). Process-wide values that the application sets after each
// engine start; the start resets them.
#include "doc/colour/colour_record.h"

// Copies `colour` into the default colour; null is ignored.
void fpSetDefaultColour(const FPColour* colour);
// The default colour: black DeviceRGB (three components) after the engine
// starts. Valid until it is set again.
const FPColour* fpGetDefaultColour();

// Sets the change colour to DeviceRGB (red, green, blue).
void fpSetChangeCol(float red, float green, float blue);
// Copies the change colour into `out` and returns 1 when one is set; 0 and
// `out` untouched when none is (the state after the engine starts).
int fpGetChangeCol(FPColour* out);

// The default colour back to black DeviceRGB and no change colour: the
// document library's engine part runs it at every first start and last stop.
void fpColourSettingsReset();
