// Areas and images of real pages written as picture files: an area render
// against poppler's render of the same area, the page's text left out of
// it unless the document keeps text in pictures, and EPS pictures that
// Ghostscript reads.
#include "export/pictures/picture_export.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/pictures/pictures.h"
#include "analysis/words/word_rec.h"
#include "bmp_reader.h"
#include "core/base/error_status.h"
#include "export/outmap/export_output_map.h"
#include "export/style/trv_style.h"
#include "export_record.h"
#include "find/find_fixture.h"
#include "render/files/picture_item.h"
#include "support/ink_compare.h"
#include "support/pnm.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// A text page of the corpus, upright, its crop box the media box 612 x 792.
const char kTextPage[] = "pdfjs/tracemonkey_with_annotations.pdf";
// A page with images (a photograph and a logo).
const char kImagePage[] = "pdfjs/alphatrans.pdf";

// An area of the text page holding the title and the authors (upright
// space), and the same as pdftoppm's crop from the top left.
constexpr FPRect kTextArea = {740, 80, 600, 530};
// At 72 dpi one pixel is one point. x is the left edge 80, y is 792 - 740 = 52 because pdftoppm
// counts down from the top, and the size is 530 - 80 = 450 by 740 - 600 = 140. A change to
// kTextArea must be carried over here and to the sizes the tests expect.
constexpr const char* kPopplerCrop = "-x 80 -y 52 -W 450 -H 140";

// The first channel of a picture, as compareInk reads pictures.
Picture firstChannel(const Picture& in) {
  // Steps one pixel at a time, so with three channels samples 0, 3, 6 and so on are copied. The
  // channel count must be at least 1, or the loop would not advance.
  Picture out;
  out.width = in.width, out.height = in.height, out.channels = 1;
  for (std::size_t i = 0; i < in.samples.size(); i += static_cast<std::size_t>(in.channels)) out.samples.push_back(in.samples[i]);
  return out;
}

// Counts the samples darker than mid-grey, below 128. at() gets no channel here, so the tests pass
// BMP pictures through firstChannel before counting.
int inkPixels(const Picture& picture) {
  int ink = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) ink += picture.at(x, y) < 128;
  return ink;
}

class PictureExportTest : public LayoutDocTest {
 protected:
  // Tests change pictures_ after this has run and rely on the change reaching the export, since
  // style_ was given its address and not a finished set of options.
  void SetUp() override {
    LayoutDocTest::SetUp();
    trvPicStyleInit(&pictures_);
    // trvPicStyleInit fills in default caption and credit templates. They are cleared through the
    // fields because trvPicStyleSetTemplates takes null to mean "keep the present one".
    pictures_.captionTemplate = nullptr;
    pictures_.creditTemplate = nullptr;
    style_.reset(trvStyleCreate());
    map_.reset(createExportOutputMap(kExportMapHtmlEntities));
    trvStyleSetOutputMap(style_.get(), map_.get());
    trvStyleSetPicStyle(style_.get(), &pictures_);
  }
  void TearDown() override {
    trvPicStyleCloseStream(&pictures_);
    layout_.reset();
    LayoutDocTest::TearDown();
  }

  // Gives the first page, or null when the file is missing or the document does not open; the
  // tests skip on null. layout_ owns the document, so a second call replaces the one behind an
  // earlier page pointer.
  TRVPage* corpusPage(const char* name, uint32_t flags = 0) {
    const std::filesystem::path path = corpusDir() / name;
    if (!std::filesystem::exists(path)) return nullptr;
    layout_.reset(trvDocCreate(path.c_str(), flags, nullptr));
    return layout_ ? trvDocGetPage(layout_.get(), 0) : nullptr;
  }

  std::string scratch(const std::string& name) const { return (dir_ / name).string(); }

  Picture poppler(const char* name) {
    const std::string out = scratch("theirs");
    // The resolution of 72 gives the one pixel per point that the crop counts on. With -singlefile
    // no page number enters the name, so the result is exactly "theirs.ppm".
    const std::string command = std::string("pdftoppm -r 72 -aaVector no -hide-annotations -f 1 -l 1 -singlefile ") +
                                kPopplerCrop + " " + shellQuote((corpusDir() / name).string()) + " " + shellQuote(out);
    // A failed run yields an empty picture, which the caller's check of the width then stops.
    if (runCommand(command).status != 0) return {};
    return popplerPicture(readPnm(out + ".ppm"), 450, 140);
  }

  // style_ refers to this object by address, so it has to stay in place for as long as exports use
  // the style.
  TRVPicStyle pictures_ = {};
  StylePtr style_;
  MapPtr map_;
  std::unique_ptr<TRVDoc, LayoutFree> layout_;
};

TEST_F(PictureExportTest, AnAreaMatchesPopplersRenderOfIt) {
  // kDocRenderText keeps the page's text in the picture; without it the title would be missing
  // from our side of the comparison.
  TRVPage* page = corpusPage(kTextPage, kDocDefaultFlags | kDocRenderText);
  if (!page) GTEST_SKIP() << "no corpus";
  if (!programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  trvPicStyleSetFlags(&pictures_, kPicStyleBMP);
  const std::string out = scratch("area.bmp");
  ASSERT_EQ(trvPageExportArea(page, &kTextArea, style_.get(), out.c_str(), nullptr), 0) << trvGetErrorMsg();
  const Picture ours = firstChannel(readBmp24(out));
  ASSERT_EQ(ours.width, 450);
  ASSERT_EQ(ours.height, 140);
  const Picture theirs = poppler(kTextPage);
  ASSERT_EQ(theirs.width, 450);
  // Two blank pictures would also match, so the reference must first be shown to hold real ink.
  EXPECT_GT(inkPixels(theirs), 1000);
  // compareInk answers with a text, and an empty one means the pictures agree within the
  // tolerance.
  EXPECT_EQ(compareInk(ours, theirs, kTextInkTolerance), "");
  EXPECT_EQ(layout_->flags & kDocIllustrations, 0u) << "the option is on for the call only";
}

TEST_F(PictureExportTest, AnAreaLeavesTheTextOutUnlessTheDocumentKeepsIt) {
  TRVPage* page = corpusPage(kTextPage);
  if (!page) GTEST_SKIP() << "no corpus";
  trvPicStyleSetFlags(&pictures_, kPicStyleBMP);
  const std::string out = scratch("blank.bmp");
  ASSERT_EQ(trvPageExportArea(page, &kTextArea, style_.get(), out.c_str(), nullptr), 0) << trvGetErrorMsg();
  const Picture hidden = firstChannel(readBmp24(out));
  ASSERT_EQ(hidden.width, 450);
  // The flag is set on the document already open, and the same page is exported again, so the two
  // pictures differ only by this option.
  layout_->flags |= kDocRenderText;
  const std::string kept = scratch("kept.bmp");
  ASSERT_EQ(trvPageExportArea(page, &kTextArea, style_.get(), kept.c_str(), nullptr), 0) << trvGetErrorMsg();
  const int withText = inkPixels(firstChannel(readBmp24(kept)));
  ASSERT_GT(withText, 1000);
  // What stays is text the word list passes over (marks below the smallest
  // size analysed), which the text export does not write either.
  EXPECT_LT(inkPixels(hidden) * 50, withText);
  // The words are shown again afterwards.
  ASSERT_GT(page->wordCount, 0);
  // Leaving text out must not outlast the export: a kVisExcluded bit still set on the node would
  // show that the page was left changed. The first word is taken as the sample.
  EXPECT_EQ(page->words[0].node->excluded & kVisExcluded, 0);
}

TEST_F(PictureExportTest, AnAreaTakesThePictureStylesPixelSize) {
  TRVPage* page = corpusPage(kTextPage, kDocDefaultFlags | kDocRenderText);
  if (!page) GTEST_SKIP() << "no corpus";
  trvPicStyleSetFlags(&pictures_, kPicStyleBMP);
  struct Case {
    int32_t width, height, mode;
    int expectedWidth, expectedHeight;
  };
  // The area is 450 x 140 points.
  const Case cases[] = {{900, 280, 1, 900, 280}, {900, 0, 1, 900, 280}, {0, 70, 1, 225, 70}, {900, 280, 0, 450, 140},
                        {0, 0, 1, 450, 140}};
  // In mode 1 a side given as 0 follows the area's proportions: width 900 gives 140 * 900 / 450 =
  // 280, and height 70 gives 450 * 70 / 140 = 225. With both sides 0, or in mode 0 whatever the
  // sides, the area's own 450 x 140 is used.
  for (const Case& c : cases) {
    trvPicStyleSetSize(&pictures_, c.width, c.height, c.mode);
    const std::string out = scratch("sized.bmp");
    ASSERT_EQ(trvPageExportArea(page, &kTextArea, style_.get(), out.c_str(), nullptr), 0) << trvGetErrorMsg();
    const Picture written = readBmp24(out);
    EXPECT_EQ(written.width, c.expectedWidth) << c.width << "x" << c.height << " mode " << c.mode;
    EXPECT_EQ(written.height, c.expectedHeight) << c.width << "x" << c.height << " mode " << c.mode;
  }
  // At twice the size the title's ink grows about fourfold.
  trvPicStyleSetSize(&pictures_, 0, 0, 0);
  ASSERT_EQ(trvPageExportArea(page, &kTextArea, style_.get(), scratch("one.bmp").c_str(), nullptr), 0);
  trvPicStyleSetSize(&pictures_, 900, 280, 1);
  ASSERT_EQ(trvPageExportArea(page, &kTextArea, style_.get(), scratch("two.bmp").c_str(), nullptr), 0);
  const int one = inkPixels(firstChannel(readBmp24(scratch("one.bmp"))));
  const int two = inkPixels(firstChannel(readBmp24(scratch("two.bmp"))));
  ASSERT_GT(one, 1000);
  // Doubling both sides quadruples the area, and the bounds leave room for edge pixels that cross
  // the threshold of 128. With 1200 ink pixels at first, 3601 to 5999 pass. Text left at its old
  // size on a larger canvas would stay near 1200 and fail.
  EXPECT_GT(two, one * 3);
  EXPECT_LT(two, one * 5);
}

TEST(PictureStyleTest, ColourFormatOneToFive) {
  TRVPicStyle style;
  trvPicStyleInit(&style);
  EXPECT_EQ(style.sizeMode, 0);
  for (int format = 1; format <= 5; ++format) {
    EXPECT_EQ(trvPicStyleSetColourFormat(&style, format), 0);
    EXPECT_EQ(style.colourFormat, format);
  }
  // The loop above ends on 5, so that is the value each refused format must leave in place.
  for (const int bad : {0, 6, -1}) {
    EXPECT_EQ(trvPicStyleSetColourFormat(&style, bad), kErrOutOfRange);
    EXPECT_STREQ(trvGetErrorMsg(), "Render colour format");
    EXPECT_EQ(style.colourFormat, 5) << "the format is kept";
  }
}

TEST_F(PictureExportTest, WithoutAPictureStyleNothingIsWritten) {
  TRVPage* page = corpusPage(kTextPage);
  if (!page) GTEST_SKIP() << "no corpus";
  trvStyleSetPicStyle(style_.get(), nullptr);
  const std::string out = scratch("none.png");
  // The call has to fail before it creates its output, which is why both the error code and the
  // absence of the file are checked.
  EXPECT_EQ(trvRenderAreaToImage(page, &kTextArea, 0, 0, 72, style_.get(), out.c_str(), nullptr, 0), kErrSyntax);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(PictureExportTest, ACaptionTemplateIsExpandedToText) {
  TRVPage* page = corpusPage(kTextPage);
  if (!page) GTEST_SKIP() << "no corpus";
  char* text = nullptr;
  ASSERT_EQ(expandPictureText("Figure 1", &text, page, style_.get()), 0) << trvGetErrorMsg();
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "Figure 1");
  std::free(text);
  // An empty template succeeds and gives null, not an empty string. text still holds the freed
  // pointer here, so the next check also proves that the call overwrites it.
  EXPECT_EQ(expandPictureText("", &text, page, style_.get()), 0);
  EXPECT_EQ(text, nullptr);
}

// Ghostscript reads the whole file: the PostScript after the DOS header.
bool ghostscriptReads(const std::string& eps) {
  // The nullpage device interprets the drawing without producing pages, and -dBATCH makes
  // Ghostscript exit after the file, so the exit status is the whole answer.
  return runCommand("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage " + shellQuote(eps)).status == 0;
}

TEST_F(PictureExportTest, PicturesAndAreasAsEpsAreReadByGhostscript) {
  TRVPage* page = corpusPage(kImagePage);
  if (!page) GTEST_SKIP() << "no corpus";
  if (!programAvailable("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  int32_t count = 0;
  // Only the array is freed here; the items it points to are not released by the test.
  std::unique_ptr<DItem*, decltype(&std::free)> images(trvPageGetImages(page, kAnyZone, &count, 0, 0), &std::free);
  ASSERT_GT(count, 0) << trvGetErrorMsg();
  for (int32_t i = 0; i < count; ++i) {
    const std::string out = scratch("picture" + std::to_string(i) + ".eps");
    ASSERT_EQ(trvExportPictureToEPS(page, images.get()[i], style_.get(), out.c_str(), nullptr, 0, 1), 0)
        << trvGetErrorMsg();
    EXPECT_TRUE(ghostscriptReads(out)) << out;
  }
  // The pictures above were written by the EPS call itself, while trvPageExportArea takes its
  // format from the picture style.
  pictures_.options = kPicStyleEPS;
  const std::string area = scratch("area.eps");
  const FPRect box = images.get()[0]->picture.visibleRect;
  ASSERT_EQ(trvPageExportArea(page, &box, style_.get(), area.c_str(), nullptr), 0) << trvGetErrorMsg();
  EXPECT_TRUE(ghostscriptReads(area));
}

TEST_F(PictureExportTest, ARenderZoneIsNoImagePicture) {
  TRVPage* page = corpusPage(kTextPage);
  if (!page) GTEST_SKIP() << "no corpus";
  ASSERT_EQ(renderZoneAdd(page, &kTextArea, 0), 0);
  ASSERT_NE(page->pictures, nullptr);
  const std::string out = scratch("zone.eps");
  // The item comes from the page's picture list but stands for an area to render, with no image to
  // export. It must be refused without leaving a file behind.
  EXPECT_EQ(trvExportPictureToEPS(page, page->pictures, style_.get(), out.c_str(), nullptr, 0, 1), kErrInvalidArgument);
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace folvo::test
