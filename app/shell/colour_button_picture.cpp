/*
 * Paints a small RGB picture into a flat byte array, layer by layer, with later layers covering
 * earlier ones. The background goes down first, then the framed fill square, then the framed line
 * ring, which overlaps a corner of the square and lets the fill show through its hole. Swapping
 * the last two would put the square over the ring. All drawing passes through one pixel setter
 * that writes straight into the result.
 */
#include "shell/colour_button_picture.h"

namespace {

struct Rgb {
  uint8_t red, green, blue;
};

constexpr Rgb kBackground = {236, 233, 216};
constexpr Rgb kLightGrey = {192, 192, 192};
constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kDarkRed = {128, 0, 0};

// A frame stays visible on a dark colour: light grey when every component
// is below 93 (none counts as dark).
Rgb frameFor(const float colour[3]) {
  return colour[0] < 93 && colour[1] < 93 && colour[2] < 93 ? kLightGrey : kBlack;
}

uint8_t byteOf(float component) {
  const int whole = static_cast<int>(component);
  return static_cast<uint8_t>(whole < 0 ? 0 : whole > 255 ? 255 : whole);
}

class Picture {
 public:
  explicit Picture(ColourButtonPixels* pixels) : pixels_(pixels) {}
  void Set(int x, int y, Rgb colour) {
    // There is no bounds check: x must stay in 0 to 15 and y in 0 to 14. Pixel (4, 3) starts at
    // byte (3 * 16 + 4) * 3 = 156.
    uint8_t* at = pixels_->data() + (y * kColourButtonWidth + x) * 3;
    at[0] = colour.red;
    at[1] = colour.green;
    at[2] = colour.blue;
  }
  void Outline(int left, int top, int right, int bottom, Rgb colour) {
    for (int x = left; x <= right; ++x) {
      Set(x, top, colour);
      Set(x, bottom, colour);
    }
    for (int y = top; y <= bottom; ++y) {
      Set(left, y, colour);
      Set(right, y, colour);
    }
  }

 private:
  ColourButtonPixels* pixels_;
};

void paintFill(Picture& picture, const float fill[3]) {
  const Rgb frame = frameFor(fill);
  for (int x = 4; x <= 15; ++x) {
    picture.Set(x, 3, frame);
    picture.Set(x, 14, frame);
  }
  for (int y = 3; y <= 14; ++y) picture.Set(4, y, frame);
  for (int y = 4; y <= 14; ++y) picture.Set(15, y, frame);
  const bool none = fill[0] == -1;
  const Rgb colour = none ? kLightGrey : Rgb{byteOf(fill[0]), byteOf(fill[1]), byteOf(fill[2])};
  for (int y = 4; y <= 13; ++y) {
    // The strike is the three diagonals where x + y is 17 to 19, from the lower left to the upper
    // right of the 10 by 10 interior.
    for (int x = 5; x <= 14; ++x) picture.Set(x, y, none && x + y >= 17 && x + y <= 19 ? kDarkRed : colour);
  }
}

void paintLine(Picture& picture, const float line[3]) {
  const Rgb frame = frameFor(line);
  picture.Outline(0, 0, 11, 11, frame);
  picture.Outline(3, 3, 8, 8, frame);
  const bool none = line[0] == -1;
  const Rgb colour = none ? kLightGrey : Rgb{byteOf(line[0]), byteOf(line[1]), byteOf(line[2])};
  for (int i = 1; i <= 10; ++i) {
    for (int band : {1, 2, 9, 10}) {
      picture.Set(i, band, colour);
      picture.Set(band, i, colour);
    }
  }
  if (!none) return;
  for (int y = 1; y <= 10; ++y) {
    for (int x = 1; x <= 10; ++x) {
      // Runs after the ring is painted, so the strike also crosses the inner frame and the hole.
      if (x + y >= 10 && x + y <= 12) picture.Set(x, y, kDarkRed);
    }
  }
}

}  // namespace

ColourButtonPixels colourButtonPixels(const float fill[3], const float line[3]) {
  ColourButtonPixels pixels;
  Picture picture(&pixels);
  for (int y = 0; y < kColourButtonHeight; ++y) {
    for (int x = 0; x < kColourButtonWidth; ++x) picture.Set(x, y, kBackground);
  }
  paintFill(picture, fill);
  paintLine(picture, line);
  return pixels;
}
