// The tool bar's fill/line colour picture, pixel by pixel: the colours
// chosen, the frames that stay visible on dark colours, and the dark red
// strokes of no colour.
#include "shell/colour_button_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One letter a pixel: b background, g light grey, k black, d dark red,
// r red, u blue, ? anything else.
std::string pictureRows(const ColourButtonPixels& pixels) {
  std::string rows;
  for (int y = 0; y < kColourButtonHeight; ++y) {
    for (int x = 0; x < kColourButtonWidth; ++x) {
      const uint8_t* p = pixels.data() + (y * kColourButtonWidth + x) * 3;
      const int rgb = p[0] << 16 | p[1] << 8 | p[2];
      rows += rgb == 0xECE9D8 ? 'b' : rgb == 0xC0C0C0 ? 'g' : rgb == 0 ? 'k' : rgb == 0x800000 ? 'd'
            : rgb == 0xFF0000 ? 'r' : rgb == 0x0000FF ? 'u' : '?';
    }
    rows += '\n';
  }
  return rows;
}

TEST(ColourButtonPicture, RedFillUnderABlueLine) {
  const float fill[3] = {255, 0, 0}, line[3] = {0, 0, 255.9f};
  EXPECT_EQ(pictureRows(colourButtonPixels(fill, line)),
            "kkkkkkkkkkkkbbbb\n"
            "kuuuuuuuuuukbbbb\n"
            "kuuuuuuuuuukbbbb\n"
            "kuukkkkkkuukkkkk\n"
            "kuukkrrrkuukrrrk\n"
            "kuukkrrrkuukrrrk\n"
            "kuukkrrrkuukrrrk\n"
            "kuukkrrrkuukrrrk\n"
            "kuukkkkkkuukrrrk\n"
            "kuuuuuuuuuukrrrk\n"
            "kuuuuuuuuuukrrrk\n"
            "kkkkkkkkkkkkrrrk\n"
            "bbbbkrrrrrrrrrrk\n"
            "bbbbkrrrrrrrrrrk\n"
            "bbbbkkkkkkkkkkkk\n");
}

TEST(ColourButtonPicture, NoFillAndNoLineAreStruckThrough) {
  const float none[3] = {-1, -1, -1};
  EXPECT_EQ(pictureRows(colourButtonPixels(none, none)),
            "ggggggggggggbbbb\n"
            "gggggggggddgbbbb\n"
            "ggggggggdddgbbbb\n"
            "gggggggdddgggggg\n"
            "ggggggdddggggddg\n"
            "gggggdddggggdddg\n"
            "ggggdddgggggddgg\n"
            "gggdddggggggdggg\n"
            "ggdddggggggggggg\n"
            "gdddgggggggggggg\n"
            "gddggggggggggggg\n"
            "gggggggggggggggg\n"
            "bbbbgdddgggggggg\n"
            "bbbbgddggggggggg\n"
            "bbbbgggggggggggg\n");
}

// A dark colour gets a light grey frame so that it stays visible; 93 in
// any component is light enough for a black one.
TEST(ColourButtonPicture, DarkColoursGetLightFrames) {
  const float black[3] = {0, 0, 0}, dim[3] = {92.9f, 92, 0}, blue[3] = {0, 0, 93};
  const std::string darkFill = pictureRows(colourButtonPixels(black, blue));
  EXPECT_EQ(darkFill.substr(14 * 17, 16), "bbbbgggggggggggg");
  EXPECT_EQ(darkFill.substr(0, 12), "kkkkkkkkkkkk");
  const std::string darkLine = pictureRows(colourButtonPixels(blue, dim));
  EXPECT_EQ(darkLine.substr(0, 12), "gggggggggggg");
  EXPECT_EQ(darkLine.substr(14 * 17, 16), "bbbbkkkkkkkkkkkk");
}

}  // namespace
