/*
 * Turns a version text into one float by weighted decimal parts, and splits or prints such a float
 * for display.
 */
#include "shell/product_version.h"

#include <charconv>
#include <cmath>
#include <cstring>

float parseProductVersion(const char* text) {
  const float weights[] = {1.0f, 0.1f, 0.01f, 0.001f};
  const char* end = text + std::strlen(text);
  float version = 0;
  for (float weight : weights) {
    while (text < end && *text == ' ') ++text;
    int part = 0;
    auto result = std::from_chars(text, end, part);
    // A part without digits ends the loop with the sum so far, so "4." gives 4.
    if (result.ec != std::errc()) break;
    version += static_cast<float>(part) * weight;
    text = result.ptr;
    if (text == end || (*text != ',' && *text != '.')) break;
    ++text;
  }
  return version;
}

float getProductVersion() {
  static const float version = parseProductVersion(FOLVO_VERSION);
  return version;
}

void versionDigits(float version, int* whole, int* tenth) {
  // The 0.01 lifts a float held just under its decimal value: 4.7 is stored as about 4.6999998, so
  // 46.999998 + 0.01 floors to 47, giving 4 and 7.
  long tenths = std::lround(std::floor(version * 10.0 + 0.01));
  *whole = static_cast<int>(tenths / 10);
  *tenth = static_cast<int>(tenths % 10);
}

std::string aboutVersionText(float version) {
  char number[32];
  auto result = std::to_chars(number, number + sizeof number, version, std::chars_format::fixed, 3);
  return "Version " + std::string(number, result.ptr);
}
