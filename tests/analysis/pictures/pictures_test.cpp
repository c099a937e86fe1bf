// Picture items of hand-made pages: the geometry of an image, the minimum
// size of trvPageGetImages, render zones from image boxes and from drawings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/pictures/pictures.h"
#include "analysis/zones/page_zone.h"
#include "analysis_fixture.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "doc/annotitems/annot_item.h"

namespace folvo::test {
namespace {

// An inline grey image of `side` x `side` samples drawn with matrix `cm`.
std::string inlineImage(int side, const std::string& cm) {
  // The data is ASCIIHex, two digits for each 8-bit grey sample, so the string needs 2 * side *
  // side digits: side 2 gives 4 samples and 8 digits. The ">" ends the hex data, and q/Q keep `cm`
  // from reaching the next image when two results are joined.
  return "q " + cm + " cm BI /W " + std::to_string(side) + " /H " + std::to_string(side) +
         " /BPC 8 /CS /G /F /AHx ID " + std::string(static_cast<std::size_t>(2 * side * side), '7') + "> EI Q\n";
}

// A filled triangle from (x, y), 100 wide and 50 tall: a curved drawing.
std::string triangle(float x, float y) {
  // The cast drops any fraction, so only whole coordinates come out exactly as passed.
  const auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
  return n(x) + " " + n(y) + " m " + n(x + 50) + " " + n(y + 50) + " l " + n(x + 100) + " " + n(y) + " l f\n";
}

// Gives the render zones in list order. The pointers lead into the page's own list, so they are
// good only as long as the page is. The flag is tested as one bit, so zones that carry further
// flags, such as kPictureFromImageBox, are found too.
std::vector<const DItem*> zones(const TRVPage* page) {
  std::vector<const DItem*> found;
  for (const DItem* item = page->pictures; item; item = item->next)
    if (item->picture.zoneFlags & kPictureRenderZone) found.push_back(item);
  return found;
}

class PictureItemTest : public AnalysisTest {};

TEST_F(PictureItemTest, AnImageDrawnUpsideDownIsFlippedVertically) {
  // The matrix maps the unit square to x 100 to 150 and, through the negative height, to y 500
  // down to 460. The rectangle keeps top above bottom, so the turn shows only in flippedV.
  ASSERT_NE(open({inlineImage(2, "50 0 0 -40 100 500")}), nullptr);
  TRVPage* page = analysed();
  ASSERT_NE(page->pictures, nullptr);
  const DItem* item = page->pictures;
  EXPECT_EQ(item->kind, kItemPicture);
  EXPECT_EQ(item->picture.flippedV, 1);
  EXPECT_EQ(item->picture.flippedH, 0);
  EXPECT_EQ(item->picture.displayWidth, 50);
  // The size drawn is free of sign: -40 in the matrix gives 40.
  EXPECT_EQ(item->picture.displayHeight, 40);
  EXPECT_FLOAT_EQ(item->rect.top, 500);
  EXPECT_FLOAT_EQ(item->rect.bottom, 460);
  EXPECT_FLOAT_EQ(item->rect.left, 100);
  EXPECT_FLOAT_EQ(item->rect.right, 150);
  EXPECT_EQ(item->picture.image->width, 2);
  EXPECT_EQ(item->next, nullptr);
}

TEST_F(PictureItemTest, PicturesAreNumberedOnThePageAndInTheDocument) {
  ASSERT_NE(open({inlineImage(2, "10 0 0 10 10 10") + inlineImage(2, "10 0 0 10 40 10")}), nullptr);
  TRVPage* page = analysed();
  ASSERT_NE(page->pictures, nullptr);
  ASSERT_NE(page->pictures->next, nullptr);
  // After the analysis the list runs in reading order, left to right.
  EXPECT_EQ(page->pictures->picture.pageSerial, 0);
  // Both images stand at the same height, so only their left edges, 10 and 40, set the order.
  EXPECT_EQ(page->pictures->next->picture.pageSerial, 1);
  EXPECT_FLOAT_EQ(page->pictures->rect.left, 10);
  EXPECT_EQ(page->pictures->next->picture.order, 1);
  // The counter holds the number the next picture will get, so two pictures, numbered 0 and 1,
  // leave it at 2.
  EXPECT_EQ(doc_->pictureSerial, 2);
}

TEST_F(PictureItemTest, MinimumSizeLeavesOutIcons) {
  // Each image is drawn at one unit a sample, so 32 and 60 are both its sample size and its drawn
  // size. A minimum of 50 falls between them.
  ASSERT_NE(open({inlineImage(32, "32 0 0 32 10 10") + inlineImage(60, "60 0 0 60 100 100")}), nullptr);
  TRVPage* page = trvDocGetPage(doc_.get(), 0);
  // Starts at a value no call should give, so a call that left the count unset would show.
  int32_t count = -1;
  ScopedFree<DItem*> all(trvPageGetImages(page, kAnyZone, &count, 0, 0));
  EXPECT_EQ(count, 2);
  ScopedFree<DItem*> large(trvPageGetImages(page, kAnyZone, &count, 50, 50));
  ASSERT_EQ(count, 1);
  EXPECT_EQ(large.get()[0]->picture.image->width, 60);
  // Neither image belongs to zone 7. With nothing to give, the result is a null pointer, not an
  // empty array, and the count is still written.
  ScopedFree<DItem*> none(trvPageGetImages(page, 7, &count, 0, 0));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(none, nullptr);
}

TEST_F(PictureItemTest, AnAllZeroImageBoxRendersTheWholePage) {
  ASSERT_NE(open({"BT /F1 10 Tf 72 700 Td (Hello) Tj ET\n"}), nullptr);
  const TRVRect empty = {0, 0, 0, 0};
  // Prepending returns the new head of the list, which must be stored back in the document. The
  // box has to be there before analysed() runs, because the zones are made during the analysis.
  doc_->annotItems = trvAnnotPrepend(doc_->annotItems, trvAnnotCreate(kAnnotImageBox, "1", &empty, 0, 1, nullptr));
  TRVPage* page = analysed();
  const auto found = zones(page);
  ASSERT_EQ(found.size(), 1u);
  const DItem* zone = found[0];
  EXPECT_EQ(zone->picture.zoneFlags, kPictureRenderZone | kPictureFromImageBox);
  EXPECT_FLOAT_EQ(zone->rect.right, 612);
  EXPECT_FLOAT_EQ(zone->rect.top, 792);
  // One pixel a point: the box of 612 by 792 units gives an image of as many pixels.
  EXPECT_EQ(zone->picture.image->width, 612);
  EXPECT_EQ(zone->picture.image->height, 792);
  EXPECT_EQ(zone->picture.components, 3);
  EXPECT_EQ(zone->picture.imageNode, nullptr);
}

// `gap` is the space between the right end of the first triangle and the left end of the second,
// in page units; `zones` is how many render zones should come of it.
struct DrawingCase {
  float gap;
  std::size_t zones;
};

class DrawingZoneTest : public AnalysisTest, public ::testing::WithParamInterface<DrawingCase> {};

// Drawings within 0.2 inch of each other are one rendered picture.
TEST_P(DrawingZoneTest, CloseDrawingsMergeIntoOneZone) {
  const DrawingCase c = GetParam();
  // The first triangle spans x 100 to 200 and the second starts at 200 + gap.
  // kDocRemoveRenderedText is needed here: without it drawings stay vector and no zone is made.
  ASSERT_NE(open({triangle(100, 300) + triangle(200 + c.gap, 300)}, 612, 792, "", kDocDefaultFlags | kDocRemoveRenderedText),
            nullptr);
  TRVPage* page = analysed();
  const auto found = zones(page);
  ASSERT_EQ(found.size(), c.zones);
  if (c.zones == 1) {
    EXPECT_FLOAT_EQ(found[0]->rect.left, 100);
    // The merged zone covers both triangles and the space between them: with a gap of 10 it runs
    // from 100 to 310.
    EXPECT_FLOAT_EQ(found[0]->rect.right, 300 + c.gap);
    EXPECT_EQ(found[0]->picture.zoneFlags, kPictureRenderZone);
  }
  EXPECT_NE(page->deadZones, nullptr);
}

// 0.2 inch is 14.4 units, so a gap of 10 lies within the limit and 20 beyond it.
INSTANTIATE_TEST_SUITE_P(Gaps, DrawingZoneTest, ::testing::Values(DrawingCase{10, 1}, DrawingCase{20, 2}));

TEST_F(PictureItemTest, DrawingsStayVectorWithoutRemoveRenderedText) {
  ASSERT_NE(open({triangle(100, 300)}), nullptr);
  EXPECT_TRUE(zones(analysed()).empty());
}

TEST_F(PictureItemTest, AZoneOutsideThePageBoxMakesNoPicture) {
  TRVPage* page = emptyPage();
  const FPRect outside = {900, 700, 800, 800};
  // A box with nothing on the page is passed over without an error: the return value is 0, as for
  // a zone that is made, and only the empty picture list tells the two apart.
  EXPECT_EQ(renderZoneAdd(page, &outside, 0), 0);
  EXPECT_EQ(page->pictures, nullptr);
}

TEST_F(PictureItemTest, AZoneGivesAPicturePixelAPoint) {
  TRVPage* page = emptyPage();
  const FPRect area = {300, 100, 100, 400};
  // Set to the last number before the wrap, so that this one picture takes kPictureSerialWrap - 1
  // and the counter goes back to 0.
  doc_->pictureSerial = kPictureSerialWrap - 1;
  ASSERT_EQ(renderZoneAdd(page, &area, 0), 0);
  ASSERT_NE(page->pictures, nullptr);
  // The area runs from 100 to 400 across and from 100 to 300 upwards, hence 300 by 200 pixels.
  EXPECT_EQ(page->pictures->picture.image->width, 300);
  EXPECT_EQ(page->pictures->picture.image->height, 200);
  EXPECT_EQ(page->pictures->picture.image->bitsPerComponent, 8);
  EXPECT_EQ(page->pictures->picture.docSerial, kPictureSerialWrap - 1);
  EXPECT_EQ(doc_->pictureSerial, 0);
}

}  // namespace
}  // namespace folvo::test
