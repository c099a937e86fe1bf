/*
 * Checks how a page's image nodes that stack or touch are joined into one node, which then carries
 * the joined ones on its nextStrip chain. A test writes content that places small named images,
 * merge() runs it into the page's node list and joins the strips there, and images() with strips()
 * shows what is left and how much each node took in. Box, pixel size and colour space decide what
 * may join, so the cases vary one of these at a time. The last tests call the switch, the
 * rectangle checks and the colour comparison directly, without a merge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/colour/colour_space.h"
#include "doc/content/image_strips.h"
#include "doc/content/vis_flags.h"
#include "image_test_support.h"

namespace folvo::test {
namespace {

// The dictionaries differ in pixel size and colour space, which is what the merge cases turn on.
// Only /S has sample bytes, because the one test that loads samples draws nothing else; a new test
// that pre-loads another image must give it data first.
PdfBuilder stripDocument() {
  const std::string image = "<< /Type /XObject /Subtype /Image /BitsPerComponent 8 ";
  PdfBuilder builder = contentPageBuilder(
      "<< /XObject << /S 10 0 R /Wide 11 0 R /R 12 0 R /P 13 0 R /T 14 0 R /Sl 15 0 R /PG 16 0 R >> >>");
  builder.stream(10, image + "/Width 100 /Height 10 /ColorSpace /DeviceGray >>", "ABC")
      .stream(11, image + "/Width 120 /Height 10 /ColorSpace /DeviceGray >>", "")
      .stream(12, image + "/Width 100 /Height 10 /ColorSpace /DeviceRGB >>", "")
      .stream(13, image + "/Width 100 /Height 10 /ColorSpace [/Indexed /DeviceRGB 1 <FF000000FF00>] >>", "")
      .stream(14, image + "/Width 50 /Height 1 /ColorSpace /DeviceGray >>", "")
      .stream(15, image + "/Width 3 /Height 20 /ColorSpace /DeviceGray >>", "")
      .stream(16, image + "/Width 100 /Height 10 /ColorSpace [/Indexed /DeviceGray 1 <00FF>] >>", "");
  return builder;
}

// The images `names`, each `height` units high in its own q ... Q,
// stacked upwards from y = 0.
std::string column(const std::vector<std::string>& names, int width, int height) {
  // With two names, width 100 and height 10 this gives "q 100 0 0 10 0 0 cm /S Do Q q 100 0 0 10 0
  // 10 cm /S Do Q ". The q and Q keep each cm from adding to the one before, so the offset can be
  // counted from the page's origin.
  std::string content;
  for (std::size_t i = 0; i < names.size(); ++i) {
    content += "q " + std::to_string(width) + " 0 0 " + std::to_string(height) + " 0 " +
               std::to_string(static_cast<int>(i) * height) + " cm /" + names[i] + " Do Q ";
  }
  return content;
}

// Counts the strips joined behind `image`, not the image itself: 0 for an image left alone, 11 for
// twelve joined into one.
int strips(const VisImage* image) {
  int count = 0;
  for (const VisObj* s = image->nextStrip; s; s = fpVisImage(const_cast<VisObj*>(s))->nextStrip) ++count;
  return count;
}

class ImageStripsTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    load(stripDocument());
  }

  void merge(const std::string& content) {
    // The list has to be emptied first, or nodes of an earlier case would be merged along with the
    // new ones. A failed ASSERT here ends only this helper; the calling test goes on.
    restart();
    ASSERT_EQ(run(content), 0) << trvGetErrorMsg();
    ASSERT_EQ(fpPageMergeImageStrips(page), 0);
  }
};

TEST_F(ImageStripsTest, TwelveStackedStripsBecomeOneImage) {
  merge(column(std::vector<std::string>(12, "S"), 100, 10));
  // One q and Q pair is left of twelve: the joined strips leave the list together with the pairs
  // around them.
  EXPECT_EQ(kinds(), (std::vector<int>{kVisGSave, kVisImage, kVisGRestore}));
  VisImage* image = images()[0];
  EXPECT_EQ(strips(image), 11);
  const FPRect& box = image->obj.bbox;
  // Twelve strips of 10 units reach from 0 to 120. The box and the pixel height grow to the whole
  // column, while stripOrigBox, the orig sizes, the matrix and the quad still describe the first
  // strip.
  EXPECT_EQ(box.top, 120);
  EXPECT_EQ(box.bottom, 0);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 100);
  EXPECT_EQ(image->stripOrigBox.top, 10);
  EXPECT_EQ(image->info.origHeight, 10);
  EXPECT_EQ(image->info.origWidth, 100);
  EXPECT_EQ(image->info.height, 120);
  EXPECT_EQ(image->info.width, 100);
  EXPECT_EQ(image->info.ctm.d, 10);  // the placement stays the first strip's
  EXPECT_EQ(image->obj.quad.p[1].y, 10);
  // The tail must be the node that is now last, or nodes added later would hang on one taken out
  // of the list.
  EXPECT_EQ(page->tail->kind, kVisGRestore);
}

TEST_F(ImageStripsTest, SamplesOfJoinedStripsAreFreedWithTheList) {
  merge(column(std::vector<std::string>(10, "S"), 100, 10));
  ASSERT_EQ(images().size(), 1u);
  // Nine of the ten strips can be reached only through the chain, so their pointers are gathered
  // here to look at each one after the list has been freed of samples.
  std::vector<VisImage*> chain;
  for (VisObj* s = &images()[0]->obj; s; s = fpVisImage(s)->nextStrip) chain.push_back(fpVisImage(s));
  ASSERT_EQ(chain.size(), 10u);
  for (VisImage* strip : chain) {
    ASSERT_EQ(fpImagePreLoad(&strip->obj), 0);
    EXPECT_EQ(bytes(strip), "ABC");
  }
  // The call gets only the page's list, in which a single image is left, and still has to follow
  // that image's chain to drop the samples of the other nine.
  fpVisListFreeImageData(page->listHead.next);
  for (VisImage* strip : chain) {
    EXPECT_EQ(strip->data, nullptr);
    EXPECT_EQ(strip->dataLength, 0u);
  }
}

TEST_F(ImageStripsTest, ColumnsThatDoNotQualify) {
  struct Case {
    const char* name;
    std::vector<std::string> images;
    std::vector<int> strips;  // per image left in the list
  };
  std::vector<std::string> wideInMiddle(12, "S");
  // column() places this image in the same 100 by 10 box as its neighbours, so its /Width of 120
  // pixels is all that differs. It leaves runs of five and six, and neither joins although the
  // page holds twelve images.
  wideInMiddle[5] = "Wide";
  std::vector<std::string> mixed = {"R", "P", "R", "P", "R", "P", "R", "P", "R", "P"};
  // The first RGB image and the grey palette stay alone, and the ten RGB images after them make a
  // column of their own: nine strips behind its first.
  std::vector<std::string> greyMixed = {"R", "PG"};
  greyMixed.insert(greyMixed.end(), 10, "R");
  const Case cases[] = {
      {"FiveStayApart", std::vector<std::string>(5, "S"), {0, 0, 0, 0, 0}},
      {"NineImagesAreTooFew", std::vector<std::string>(9, "S"), std::vector<int>(9, 0)},
      {"TenImagesAreEnough", std::vector<std::string>(10, "S"), {9}},
      // The column before a wider strip has only four strips.
      {"WidthBreaksTheColumn", wideInMiddle, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // An RGB palette goes with RGB samples; a grey one does not.
      {"IndexedOverRGBJoins", mixed, {9}},
      {"IndexedOverGreyBreaks", greyMixed, {0, 0, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    merge(column(c.images, 100, 10));
    std::vector<int> found;
    for (VisImage* image : images()) found.push_back(strips(image));
    // Compares the number of images left as well as their strips, since `found` has one entry for
    // each image in the list.
    EXPECT_EQ(found, c.strips);
  }
}

TEST_F(ImageStripsTest, AdjacentStripsPassOverTheSecond) {
  // Without q and Q each cm adds to the last. A step of 1 in the image's unit square is 10 units
  // on the page, so image i sits at y = 10 * i.
  std::string content = "100 0 0 10 0 0 cm /S Do";
  for (int i = 1; i < 12; ++i) content += " 1 0 0 1 0 1 cm /S Do";
  merge(content);
  std::vector<VisImage*> list = images();
  // Two of the twelve images were joined to another, which leaves ten: two pairs and eight single
  // images.
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(strips(list[0]), 1);
  EXPECT_EQ(list[0]->obj.bbox.top, 20);
  // The second strip was passed over; it starts a column of its own.
  EXPECT_EQ(list[1]->obj.bbox.bottom, 20);
  EXPECT_EQ(strips(list[1]), 1);
  for (std::size_t i = 2; i < list.size(); ++i) EXPECT_EQ(strips(list[i]), 0) << i;
}

TEST_F(ImageStripsTest, ThinBandsAndSliversJoin) {
  // In order: a band at the origin, one on top of it, one 10 units to its right, one far above at
  // 500, a sliver 3 wide and 20 high from y = 2, and an image of 100 by 10 that overlaps the
  // others.
  merge("q 50 0 0 1 0 0 cm /T Do Q q 50 0 0 1 0 1 cm /T Do Q q 50 0 0 1 60 0 cm /T Do Q "
        "q 50 0 0 1 0 500 cm /T Do Q q 3 0 0 20 0 2 cm /Sl Do Q q 100 0 0 10 0 3 cm /S Do Q");
  std::vector<VisImage*> list = images();
  ASSERT_EQ(list.size(), 3u);
  // Joined: the band beside, the band above and, in the second pass, the sliver.
  EXPECT_EQ(strips(list[0]), 3);
  // The sliver reaches from 2 to 2 + 20 = 22, and the band beside ends at 60 + 50 = 110. The pixel
  // sizes below follow this joined box.
  EXPECT_EQ(list[0]->obj.bbox.top, 22);
  EXPECT_EQ(list[0]->obj.bbox.right, 110);
  EXPECT_EQ(list[0]->info.height, 22);
  EXPECT_EQ(list[0]->info.width, 110);
  EXPECT_EQ(list[0]->info.origHeight, 1);
  // The far band and the wide image stay; the wide image is no band.
  EXPECT_EQ(list[1]->obj.bbox.bottom, 500);
  EXPECT_EQ(list[2]->info.width, 100);
}

TEST_F(ImageStripsTest, Switch) {
  // The switch is off unless set, and it takes no page or document, so the test puts it back to 0
  // for those that follow. merge() calls the joining itself and does not turn the switch on.
  EXPECT_EQ(fpGetMergeImageStrips(), 0);
  fpSetMergeImageStrips(1);
  EXPECT_EQ(fpGetMergeImageStrips(), 1);
  fpSetMergeImageStrips(0);
  EXPECT_EQ(fpGetMergeImageStrips(), 0);
}

TEST_F(ImageStripsTest, RectangleTests) {
  struct Case {
    FPRect a, b;
    int meet;
    int nearAt10;
  };
  // The numbers of a box are top, left, bottom and right. To meet, edges must agree after
  // rounding: 10.4 becomes 10 and touches the top at 10, 10.5 becomes 11 and does not.
  const Case cases[] = {
      {{10, 0, 0, 10}, {20, 0, 10, 10}, 1, 1},       // stacked edge to edge
      {{10, 0, 0, 10}, {20.4f, 0, 10.4f, 10}, 1, 1},  // rounding makes them meet
      {{10, 0, 0, 10}, {20.5f, 0, 10.5f, 10}, 0, 1},  // a half rounds away from zero
      {{10, 0, 0, 10}, {30, 0, 19, 10}, 0, 1},        // a gap of 9 above
      {{10, 0, 0, 10}, {30, 0, 21, 10}, 0, 0},        // a gap of 11 above
      {{10, 0, 0, 10}, {10, 15, 0, 20}, 0, 1},        // 5 to the right
      {{10, 0, 0, 10}, {25, 16, 17, 20}, 0, 1},       // corners 6 and 7 apart: 9.2
      {{10, 0, 0, 10}, {25, 18, 17, 20}, 0, 0},       // corners 8 and 7 apart: 10.6
      {{0, 0, 10, 10}, {20, 0, 10, 10}, 0, 1},        // flipped boxes touch too
      {{5, 2, 1, 8}, {10, 0, 0, 10}, 0, 1},           // one inside the other
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.b.top << " " << c.b.left << " " << c.b.bottom << " " << c.b.right);
    EXPECT_EQ(fpRectsMeetVertically(&c.a, &c.b), c.meet);
    EXPECT_EQ(fpRectsNear(&c.a, &c.b, 10), c.nearAt10);
    // Nearness must not depend on the order of the boxes, so each pair is tried both ways; meeting
    // is tried only with `a` first.
    EXPECT_EQ(fpRectsNear(&c.b, &c.a, 10), c.nearAt10);
  }
}

TEST_F(ImageStripsTest, CompatibleColours) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // An indexed space is judged by its base. The palette with highest index 1 over RGB needs 2 * 3
  // = 6 bytes, so <FF00> is four short and is still accepted, while the number 5 in place of a
  // table is not.
  const Case cases[] = {
      {"/DeviceGray", "/DeviceGray", 1},
      {"/DeviceGray", "/DeviceRGB", 0},
      {"[/Indexed /DeviceRGB 1 <FF000000FF00>]", "/DeviceRGB", 1},
      {"/DeviceRGB", "[/Indexed /DeviceRGB 1 <FF000000FF00>]", 1},
      {"[/Indexed /DeviceGray 1 <00FF>]", "/DeviceRGB", 0},
      {"[/Indexed /DeviceRGB 1 <FF00>]", "/DeviceRGB", 1},  // a short table is completed
      {"[/Indexed /DeviceRGB 0 5]", "/DeviceRGB", 0},        // no table to load
      {"/Pattern", "/DeviceGray", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    FPColour a = {};
    FPColour b = {};
    // The colours keep pointers to the space objects: those must outlive them.
    ASSERT_EQ(run(c.a), 0);
    // Content that is only an operand leaves it on the stack. The object is copied out before the
    // next run pushes its own.
    FPObj spaceA = *fpOpStackPop(doc);
    ASSERT_EQ(run(c.b), 0);
    FPObj spaceB = *fpOpStackPop(doc);
    ASSERT_EQ(fpColourSpaceRead(page, &spaceA, &a), 0);
    ASSERT_EQ(fpColourSpaceRead(page, &spaceB, &b), 0);
    EXPECT_EQ(fpColoursCompatible(page, &a, &b), c.expected);
  }
}

}  // namespace
}  // namespace folvo::test
