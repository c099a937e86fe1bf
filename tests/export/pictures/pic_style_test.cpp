// The size a picture is written at under its picture style: by resolution,
// pixels, percent or fitted, else its own size in samples; the caption and
// credit templates the style hands to the picture files.
#include "export/pictures/pic_style.h"

#include <gtest/gtest.h>

#include "analysis/items/ditem.h"
#include "render/files/picture_item.h"

namespace folvo::test {
namespace {

struct SizedPicture {
  DItem item{};
  FPImageInfo info{};
  SizedPicture(int pixelWidth, int pixelHeight, int shownWidth, int shownHeight) {
    info.width = pixelWidth;
    info.height = pixelHeight;
    item.kind = kItemPicture;
    item.picture.image = &info;
    item.picture.displayWidth = shownWidth;
    item.picture.displayHeight = shownHeight;
  }
};

TEST(PictureOutputSize, ByEveryMode) {
  const struct {
    int mode, w, h;
    int pixelWidth, pixelHeight, shownWidth, shownHeight;
    int width, height, resolution;
  } rows[] = {
      {4, 72, 0, 600, 300, 300, 150, 300, 150, 72},    // resolution: shown size at 72 dpi
      {4, 144, 0, 600, 300, 300, 150, 600, 300, 144},  // its own resolution
      {2, 200, 200, 400, 100, 400, 100, 200, 50, 36},  // fitted within
      {2, 200, 200, 100, 50, 100, 50, 100, 50, 72},    // smaller than the box: its own size
      {3, 50, 0, 600, 300, 300, 150, 300, 150, 72},    // half
      {1, 0, 0, 600, 300, 300, 150, 600, 300, 144},    // pixels without a size: its own
      {1, 100, 0, 600, 300, 300, 150, 100, 50, 24},    // pixels, the height following
      {0, 0, 0, 600, 300, 300, 150, 600, 300, 144},    // native
  };
  for (const auto& row : rows) {
    SizedPicture picture(row.pixelWidth, row.pixelHeight, row.shownWidth, row.shownHeight);
    TRVPicStyle style{};
    trvPicStyleInit(&style);
    trvPicStyleSetSize(&style, row.w, row.h, row.mode);
    int32_t width = -1, height = -1, resolution = -1;
    trvPictureOutputSize(&style, &picture.item, &width, &height, &resolution);
    EXPECT_EQ(width, row.width) << row.mode << " " << row.w;
    EXPECT_EQ(height, row.height) << row.mode << " " << row.w;
    EXPECT_EQ(resolution, row.resolution) << row.mode << " " << row.w;
  }
  // Without a shown size nothing is computed.
  SizedPicture unshown(600, 300, 0, 150);
  TRVPicStyle style{};
  trvPicStyleInit(&style);
  int32_t width = -1, height = -1, resolution = -1;
  trvPictureOutputSize(&style, &unshown.item, &width, &height, &resolution);
  EXPECT_EQ(width, -1);
}

TEST(PictureTemplates, ANullTextKeepsItsTemplate) {
  TRVPicStyle style{};
  trvPicStyleInit(&style);
  const char* caption = nullptr;
  const char* credit = nullptr;
  trvPicStyleGetTemplates(&style, &caption, &credit);
  EXPECT_STREQ(caption, "Taken from page [PAGENUM] of [TITLE]");
  EXPECT_STREQ(credit, "[AUTHOR]");
  trvPicStyleSetTemplates(&style, "Caption:[CAPTION]", nullptr);
  trvPicStyleGetTemplates(&style, &caption, &credit);
  EXPECT_STREQ(caption, "Caption:[CAPTION]");
  EXPECT_STREQ(credit, "[AUTHOR]");
  trvPicStyleSetTemplates(&style, nullptr, "Taken from:[FILENAME]");
  trvPicStyleGetTemplates(&style, &caption, &credit);
  EXPECT_STREQ(caption, "Caption:[CAPTION]");
  EXPECT_STREQ(credit, "Taken from:[FILENAME]");
}

}  // namespace
}  // namespace folvo::test
