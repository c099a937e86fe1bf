/*
 * Replaces the face, height and colour but adds the style flags to those already on: flags 0x01,
 * then 0x02, leave both bold and italic set.
 */
#include "shell/format_sample.h"

void FormatSample::SetFormat(const std::string& faceName, int height, uint32_t textColour, int flags) {
  face = faceName;
  size = height;
  colour = textColour;
  bold = bold || (flags & kSampleBold);
  italic = italic || (flags & kSampleItalic);
  underline = underline || (flags & kSampleUnderline);
  strikeOut = strikeOut || (flags & kSampleStrikeOut);
  antialiased = antialiased || (flags & kSampleAntialiased);
  align = (flags & kSampleCentred) ? SampleAlign::Centred : (flags & kSampleRight) ? SampleAlign::Right : SampleAlign::Left;
}
