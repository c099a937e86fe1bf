#pragma once
// The one-bit writers: one bit a pixel, most significant bit first, rows
// padded to whole bytes; a set bit (white) is a value whose byte on the grey device is above 127.
#include "render/device/colour_device.h"

// Fills the one-bit slots of `device` (pixel, span, rectangle, row start,
// row copy, colour to bytes; no coverage slot): writers into the band, with
// the pattern slots, or with `cell` writers into the context's cell record
// that mark its mask. The bit position of the row builder (slots 8 and 10)
// is one process-wide value, as only one render runs at a time.
void deviceFillMonoSlots(ColourDevice* device, bool cell);
