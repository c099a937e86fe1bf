#pragma once
// The product version: "4, 3, 0, 0" (or "4.3.0") reads as 4.3.
#include <string>

// Four parts at most, separated by commas or dots, each a decimal number:
// first + second * 0.1 + third * 0.01 + fourth * 0.001. 0 for a text that
// does not start with a number.
float parseProductVersion(const char* text);

// The program's own version.
float getProductVersion();

// The whole part and the first digit of the fraction of `version` (4.3
// gives 4 and 3, not the 2 a cut of the float's fraction would give).
void versionDigits(float version, int* whole, int* tenth);

// "Version 4.300": the About box's line, with three decimals whatever the locale.
std::string aboutVersionText(float version);
