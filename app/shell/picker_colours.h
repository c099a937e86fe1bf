#pragma once
// The colour picker's colours and the page's colour records: a page
// colour shown as a ColourValue in the model of its kind, and a
// ColourValue written back into a record of the kind it had.
#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"
#include "shell/colour_value.h"

// What colourValueFromPdf makes of the record: its colour, or a marker.
enum PickerMarker : int { kPickerColour = 0, kPickerNoColour = 1, kPickerMixed = 2 };

// The record as the picker shows it: grey kinds as Grey (100 - grey x 100),
// CMYK kinds as CMYK and RGB kinds as RGB (each component truncated to a
// whole number); any other space reduced to a device colour on `page`
// first (Grey 0, white, when that gives nothing). With `marker` 1 or 2 the
// no-colour or mixed marker in the model of the record's kind.
ColourValue colourValueFromPdf(FPPage* page, const FPColour& colour, int marker);

// Writes `value` into `colour`: a record without a device kind takes the
// one of `preferredModel` (Grey: DeviceGray, CMYK: DeviceCMYK, else
// DeviceRGB); a grey record given a colour of another model becomes
// DeviceRGB. The no-colour marker sets `*none` instead; a mixed one
// leaves the record alone.
void pdfColourFromValue(const ColourValue& value, FPColour* colour, bool* none, int preferredModel);
