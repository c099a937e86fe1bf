#pragma once
// What a format sample (CFormatStatic) paints its text with: a face, a
// height in pixels, a colour, the style flags and the alignment, set by its
// owner in one call.
#include <cstdint>
#include <string>

// SetFormat's flags.
enum FormatSampleFlag : int {
  kSampleBold = 0x01,
  kSampleItalic = 0x02,
  kSampleUnderline = 0x04,
  kSampleStrikeOut = 0x08,
  kSampleAntialiased = 0x10,
  kSampleCentred = 0x20,
  kSampleLeft = 0x40,  // what the owners pass for left-aligned text
  kSampleRight = 0x80,
};
enum class SampleAlign { Left, Centred, Right };

struct FormatSample {
  bool bold = false, italic = false, underline = false, strikeOut = false, antialiased = false;
  SampleAlign align = SampleAlign::Left;
  std::string face = "MS Sans Serif";
  uint32_t colour = 0;  // red | green << 8 | blue << 16
  int size = 8;         // the character cell's height in pixels

  // Stores face, size and colour; each style flag present is set (none is
  // cleared); the alignment is centred with 0x20, else right with 0x80,
  // else left.
  void SetFormat(const std::string& faceName, int height, uint32_t textColour, int flags);
};
