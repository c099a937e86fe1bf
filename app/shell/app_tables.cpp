/*
 * Holds the fixed tables for units, languages and colours. Units and languages are found by name
 * or code, but a colour is stored as its row number, so reordering the colours would change what
 * saved preferences mean.
 */
#include "shell/app_tables.h"

// Inches must stay in row 0, the fallback of getRulerUnitIndex. A size in points is divided by the
// last value: 612 by 792 points is 8.50 x 11.00 in.
const RulerUnit kRulerUnits[kRulerUnitCount] = {
    {"Inches", "%.2f x %.2f in", "in", 72},
    {"Centimeters", "%.2f x %.2f cm", "cm", 28.346457},
    {"Points", "%.0f x %.0f pts", "pts", 1},
    {"Picas", "%.1f x %.1f picas", "picas", 12},
};

const LanguageEntry kLanguages[kLanguageCount] = {
    {"en_GB", "ukhyphen.tex", "English (UK)"}, {"en_US", "ushyphen.tex", "English (US)"},
    {"es", "eshyph.tex", "Spanish"},           {"fr_FR", "frhyph.tex", "French"},
    {"it", "ithyph.tex", "Italian"},           {"de_DE", "dehyphn.tex", "German"},
};

const ChangeColour kChangeColours[kChangeColourCount] = {
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 128, 0}, {128, 0, 255},
};

const RulerMeasure kRulerMeasures[kRulerMeasureCount] = {
    {1440, 180, 720, 1440, 90, 270, false, "\""},    {568, 142, 284, 568, 142, 274, true, "cm"},
    {20, 120, 720, 720, 100, 275, true, "pt"},       {240, 240, 1440, 1440, 120, 276, true, "pi"},
    {1440, 180, 720, 1440, 90, 271, false, "in"},    {1440, 180, 720, 1440, 90, 272, false, "inch"},
    {1440, 180, 720, 1440, 90, 273, false, "inches"},
};

// Both -1 and 6 give red, the first row.
ChangeColour changeColourFor(int index) {
  return index >= 0 && index < kChangeColourCount ? kChangeColours[index] : kChangeColours[0];
}
