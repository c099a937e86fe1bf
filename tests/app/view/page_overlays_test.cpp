// What the view draws over the page: note icons at their own pixel size
// at every zoom, their transparent pixels leaving the page, and the pressed
// look of a link.
#include "view/page_overlays.h"

#include <gtest/gtest.h>

#include <vector>

#include "letter_view.h"

namespace {

// A 3 x 2 icon: red, transparent, blue / green, green, transparent.
std::vector<uint8_t> smallIcon() {
  return {255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 255, 0,  //
          0, 255, 0, 0, 0, 255, 0, 0, 1, 2, 3, 255};
}

PageViewModel overlayView(float zoom, int width, int height) {
  return folvo::test::letterPageView(1, zoom, width, height);
}

TEST(PageOverlays, NoteIconsKeepTheirPixelSize) {
  const std::vector<uint8_t> icon = smallIcon();
  for (float zoom : {1.0f, 2.0f}) {
    SCOPED_TRACE(zoom);
    const PageViewModel view = overlayView(zoom, 300, 200);
    PagePicture picture(300, 200);
    picture.fill({0, 0, 300, 200}, kPaperColour);
    PageOverlays overlays;
    overlays.notes.push_back({50, 792 - 20, icon.data(), 3, 2});
    drawPageOverlays(view, overlays, {&picture, view.ScrollX(), view.ScrollY()});
    const int x = static_cast<int>(50 * zoom), y = static_cast<int>(20 * zoom);
    EXPECT_EQ(picture.at(x, y).r, 255);
    EXPECT_EQ(picture.at(x, y).g, 0);
    EXPECT_EQ(picture.at(x + 1, y).r, 255);  // transparent: the page shows
    EXPECT_EQ(picture.at(x + 1, y).g, 255);
    EXPECT_EQ(picture.at(x + 2, y).b, 255);
    EXPECT_EQ(picture.at(x + 2, y).r, 0);
    EXPECT_EQ(picture.at(x, y + 1).g, 255);
    EXPECT_EQ(picture.at(x, y + 1).r, 0);
    EXPECT_EQ(picture.at(x + 2, y + 1).r, 255);  // transparent
    // Nothing beside the icon is touched.
    EXPECT_EQ(picture.at(x + 3, y).b, 255);
    EXPECT_EQ(picture.at(x, y + 2).r, 255);
    EXPECT_EQ(picture.at(x, y + 2).g, 255);
  }
}

TEST(PageOverlays, ScrolledTargetsAndPressedLinks) {
  const std::vector<uint8_t> icon = smallIcon();
  PageViewModel view = overlayView(2, 300, 200);
  view.ScrollToPosition(40, 30);
  // The picture of a damaged part: its pixel (0, 0) is view point (60, 50).
  PagePicture picture(100, 100);
  picture.fill({0, 0, 100, 100}, kPaperColour);
  PageOverlays overlays;
  overlays.notes.push_back({50, 792 - 40, icon.data(), 3, 2});  // view point (100, 80)
  overlays.pressed.push_back({-10, -10, 30, 25});                 // client rectangle
  drawPageOverlays(view, overlays, {&picture, 60, 50});
  EXPECT_EQ(picture.at(40, 30).r, 255);
  EXPECT_EQ(picture.at(40, 30).g, 0);
  // Client (0, 0) is view (40, 30): the pressed rectangle reaches picture
  // (-30, -30) to (10, 5), inverted where it lies on the picture.
  EXPECT_EQ(picture.at(0, 0).r, 0);
  EXPECT_EQ(picture.at(9, 4).g, 0);
  EXPECT_EQ(picture.at(10, 4).g, 255);
  EXPECT_EQ(picture.at(9, 5).g, 255);
}

}  // namespace
