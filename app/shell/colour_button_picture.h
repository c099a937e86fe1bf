#pragma once
// The picture of the tool bar's fill/line colour button: a square of the
// fill colour at the lower right under a ring of the line colour at the
// upper left, each struck through in dark red when there is none. Plain
// pixels, so that the window layer only hands them to the tool bar.
#include <array>
#include <cstdint>

constexpr int kColourButtonWidth = 16;
constexpr int kColourButtonHeight = 15;

// Red, green and blue bytes a pixel, rows from the top.
using ColourButtonPixels = std::array<uint8_t, kColourButtonWidth * kColourButtonHeight * 3>;

// Components 0 to 255 (truncated); a first component of -1 means no fill
// or no line.
ColourButtonPixels colourButtonPixels(const float fill[3], const float line[3]);
