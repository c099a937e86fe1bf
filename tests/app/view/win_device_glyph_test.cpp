// The window device's glyph drawing: glyphs composed apart over a key
// colour and copied transparently, and grey glyphs blended with what the
// picture holds.
#include <gtest/gtest.h>

#include <vector>

#include "render/context/rend_struct.h"
#include "view/win_device.h"

namespace {

FPColour rgbColour(float r, float g, float b) {
  FPColour c{};
  c.comps[0] = r;
  c.comps[1] = g;
  c.comps[2] = b;
  return c;
}

// A device not yet attached, and the blue picture it is to draw into.
class WinDeviceGlyphs : public ::testing::Test {
 protected:
  WinDeviceGlyphs() { out.fill({0, 0, 40, 40}, {0, 0, 200}); }
  PagePicture out{40, 40};
  WinDevice device;
};

TEST_F(WinDeviceGlyphs, WhiteGlyphComposedApartSurvivesItsKey) {
  device.Attach(&out, 10, 20);
  const FPColour white = rgbColour(255, 255, 255);
  // The rasteriser passes the colour inverted: 0 for a white glyph.
  device.BeginOffscreen(0, {2, 5}, 4, 3);
  ASSERT_TRUE(device.InOffscreen());
  device.DrawPixel(3, 3, &white);  // window (3, 3) is glyph pixel (1, 1)
  device.DrawLine(2, 5, 3, &white, false);
  device.EndOffscreen();
  EXPECT_FALSE(device.InOffscreen());
  const PageRGB inked = out.at(13, 23);
  EXPECT_EQ(inked.r, 255);
  EXPECT_EQ(inked.b, 255);
  EXPECT_EQ(out.at(14, 25).g, 255);
  // Key pixels leave the picture as it was.
  EXPECT_EQ(out.at(12, 22).b, 200);
  EXPECT_EQ(out.at(12, 22).r, 0);
}

TEST_F(WinDeviceGlyphs, BlackGlyphUsesAWhiteKey) {
  device.Attach(&out, 0, 0);
  const FPColour black = rgbColour(0, 0, 0);
  device.BeginOffscreen(0xFFFFFF, {0, 1}, 2, 2);
  device.FillRect(0, 1, 0, 1, &black);
  device.EndOffscreen();
  EXPECT_EQ(out.at(0, 0).b, 0);
  EXPECT_EQ(out.at(1, 1).b, 200);
}

TEST_F(WinDeviceGlyphs, OversizedGlyphGoesStraightToThePicture) {
  device.Attach(&out, 0, 0);
  device.BeginOffscreen(1, {0, 0}, 1 << 20, 4);
  EXPECT_FALSE(device.InOffscreen());
  const FPColour red = rgbColour(255, 0, 0);
  device.DrawPixel(1, 1, &red);
  EXPECT_EQ(out.at(1, 1).r, 255);
  device.EndOffscreen();
}

TEST_F(WinDeviceGlyphs, GreyGlyphBlendsWithThePicture) {
  device.Attach(&out, 10, 20);
  // Two rows of three: full ink, half, none; none, a quarter, full.
  const uint8_t coverage[] = {0, 128, 0xFF, 0xFF, 64, 0};
  device.DrawGreyChar({1, 2}, 2, 3, coverage, {255, 0, 0});
  // Glyph top-left: (1, 2 - 2 + 1) = (1, 1), at the origin offset.
  EXPECT_EQ(out.at(11, 21).r, 255);
  EXPECT_EQ(out.at(11, 21).b, 0);
  const PageRGB half = out.at(12, 21);
  EXPECT_EQ(half.r, 127);   // 255 + 128/255 x (0 - 255), rounded
  EXPECT_EQ(half.b, 100);   // 0 + 128/255 x 200, rounded
  EXPECT_EQ(out.at(13, 21).b, 200);
  EXPECT_EQ(out.at(12, 22).b, 50);
  EXPECT_EQ(out.at(13, 22).r, 255);
}

TEST_F(WinDeviceGlyphs, UninkedGlyphChangesNothing) {
  const std::vector<uint8_t> before = out.rgb();
  device.Attach(&out, 0, 0);
  const std::vector<uint8_t> coverage(16, 0xFF);
  device.DrawGreyChar({5, 8}, 4, 4, coverage.data(), {0, 0, 0});
  EXPECT_EQ(out.rgb(), before);
}

TEST_F(WinDeviceGlyphs, CallbacksTakeBandRowsAndInvertedColours) {
  device.Attach(&out, 0, 0);
  RendStruct context{};
  context.firstRow = 10;
  const uint8_t coverage[] = {0};
  const FPColour invertedRed = rgbColour(0, 255, 255);
  const FPPoint position = {4, 2};
  winGreyCharCallback(&context, &position, 1, 1, coverage, &invertedRed);
  EXPECT_EQ(out.at(4, 12).r, 255);
  EXPECT_EQ(out.at(4, 12).g, 0);
  winBeginOffscreenCallback(&context, &position, 1, 1, &invertedRed);
  EXPECT_TRUE(device.InOffscreen());
  winEndOffscreenCallback();
  EXPECT_FALSE(device.InOffscreen());
}

TEST_F(WinDeviceGlyphs, TransparentCopyKeepsKeyedPixels) {
  PagePicture glyph(2, 1);
  glyph.set(0, 0, {255, 255, 255});
  glyph.set(1, 0, {9, 9, 9});
  MemoryDC target;
  target.bitmap = &out;
  ASSERT_TRUE(winTransparentBlt(&target, &glyph, 5, 5, 0xFFFFFF));
  EXPECT_EQ(out.at(5, 5).b, 200);
  EXPECT_EQ(out.at(6, 5).b, 9);
}

}  // namespace
