// Images of a page written by an export job from their own samples, read
// back by ImageMagick, pngcheck, djpeg and rdjpgcom: every sample where
// the page shows it (an image drawn upside down written upside down), the
// document's name, page and the picture style's texts in the file; and
// images whose samples alone do not show them (a stencil painted in red, a
// palette a BMP cannot hold) still written as the page shows them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base/error_status.h"
#include "export/job/export_job.h"
#include "job/export_job_fixture.h"
#include "support/pdf_builder.h"
#include "support/pnm.h"
#include "support/shell.h"

namespace folvo::test {
namespace {

constexpr int kSamplesAcross = 6, kSamplesDown = 4, kSampleSide = 10;

// Sample (x, y) of the 6 x 4 RGB image: a colour of its own each.
int sampleOf(int x, int y, int channel) {
  const int values[3] = {40 * x, 60 * y, 200 - 20 * x};
  return values[channel];
}

std::string rgbSamples() {
  std::string bytes;
  for (int y = 0; y < kSamplesDown; ++y)
    for (int x = 0; x < kSamplesAcross; ++x)
      for (int c = 0; c < 3; ++c) bytes += static_cast<char>(sampleOf(x, y, c));
  return bytes;
}

// A page that draws the image XObjects of `images` (object 20 on) by
// `content`, each named /Im0, /Im1, ... in turn.
std::filesystem::path imagePdf(const std::filesystem::path& folder, const std::string& content,
                               const std::vector<std::pair<std::string, std::string>>& images) {
  PdfBuilder builder;
  std::string names;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int number = 20 + static_cast<int>(i);
    builder.stream(number, "<< /Type /XObject /Subtype /Image " + images[i].first + " >>", images[i].second);
    names += "/Im" + std::to_string(i) + " " + std::to_string(number) + " 0 R ";
  }
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 612 792] >>")
      .object(10, "<< /Type /Page /Parent 2 0 R /Resources << /XObject << " + names + ">> >> /Contents 11 0 R >>")
      .stream(11, "<< >>", content)
      .trailer("/Root 1 0 R");
  return builder.write(folder / "images.pdf");
}

class ImagePictureTest : public ExportJobTest {
 protected:
  // The 6 x 4 image drawn 60 x 40 points upright on the left and upside
  // down on the right, exported as plain text with pictures of `kind`.
  int exportImages(int kind) {
    const std::string rgb = "/Width 6 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8";
    const std::filesystem::path pdf = imagePdf(
        scratch_, "q 60 0 0 40 100 600 cm /Im0 Do Q q 60 0 0 -40 300 640 cm /Im0 Do Q", {{rgb, rgbSamples()}});
    return exportWith(pdf, kind);
  }
  int exportWith(const std::filesystem::path& pdf, int kind) {
    ExportJob job = textJob(pdf);
    job.picturesOn = 1;
    job.pictureKind = kind;
    job.colourFormat = 4;
    // 72 dots per inch: a picture a pixel a point, the image's samples
    // scaled by the feed.
    job.resolutionMode = kResolutionByIndex;
    job.resolutionIndex = 0;
    return runJob(&job);
  }
  // The picture decoded by ImageMagick as 8-bit RGB.
  Pnm decoded(const std::string& name) {
    const std::filesystem::path ppm = scratch_ / (name + ".ppm");
    const CommandResult convert =
        runCommand("convert " + shellQuote((scratch_ / name).string()) + " -depth 8 " + shellQuote("ppm:" + ppm.string()));
    EXPECT_EQ(convert.status, 0) << convert.output;
    return readPnm(ppm);
  }
};

int pixelAt(const Pnm& picture, int x, int y, int channel) {
  return picture.samples[(static_cast<std::size_t>(y) * picture.width + x) * 3 + channel];
}

// Every pixel of the picture against the sample the page shows there;
// `slack` for a lossy format, which is compared at the samples' centres.
void expectSamples(const Pnm& picture, bool upsideDown, int slack) {
  ASSERT_EQ(picture.width, kSamplesAcross * kSampleSide);
  ASSERT_EQ(picture.height, kSamplesDown * kSampleSide);
  ASSERT_EQ(picture.components, 3);
  int wrong = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      if (slack && (x % kSampleSide != kSampleSide / 2 || y % kSampleSide != kSampleSide / 2)) continue;
      const int row = upsideDown ? kSamplesDown - 1 - y / kSampleSide : y / kSampleSide;
      for (int c = 0; c < 3; ++c)
        if (std::abs(pixelAt(picture, x, y, c) - sampleOf(x / kSampleSide, row, c)) > slack) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << (upsideDown ? "upside down" : "upright");
}

TEST_F(ImagePictureTest, PngPicturesHoldTheImagesOwnSamplesAndTheDocumentsTexts) {
  if (!programAvailable("convert") || !programAvailable("pngcheck")) GTEST_SKIP() << "convert or pngcheck missing";
  ASSERT_EQ(exportImages(kPictureKindPng), 0) << trvGetErrorMsg();
  expectSamples(decoded("images01-00.png"), false, 0);
  expectSamples(decoded("images01-01.png"), true, 0);
  const CommandResult texts = runCommand("pngcheck -t " + shellQuote((scratch_ / "images01-01.png").string()));
  EXPECT_EQ(texts.status, 0) << texts.output;
  for (const char* text : {"Document Name:\n    images.pdf\n", "Page Number:\n    1\n", "Description:\n    Extracted on ",
                           "Copyright:\n    Taken from:images", "Software:\n    Written using Tarvel Technology\n"})
    EXPECT_NE(texts.output.find(text), std::string::npos) << text << " in\n" << texts.output;
  // The chunks between pngcheck's "File:" and "OK:" lines, which name the file.
  const std::size_t from = texts.output.find('\n'), to = texts.output.rfind("\nOK: ");
  ASSERT_LT(from, to) << texts.output;
  const std::string chunks = texts.output.substr(from, to - from);
  EXPECT_EQ(chunks.find(scratch_.string()), std::string::npos) << "no folder of the user's in the file";
}

TEST_F(ImagePictureTest, JpegPicturesHoldTheSamplesAndTheStylesTextsAsComments) {
  if (!programAvailable("convert") || !programAvailable("rdjpgcom") || !programAvailable("djpeg"))
    GTEST_SKIP() << "convert, rdjpgcom or djpeg missing";
  ASSERT_EQ(exportImages(kPictureKindJpeg), 0) << trvGetErrorMsg();
  EXPECT_EQ(runCommand("djpeg -pnm " + shellQuote((scratch_ / "images01-00.jpg").string()) + " > /dev/null").status, 0);
  expectSamples(decoded("images01-00.jpg"), false, 24);
  expectSamples(decoded("images01-01.jpg"), true, 24);
  const CommandResult comments = runCommand("rdjpgcom " + shellQuote((scratch_ / "images01-00.jpg").string()));
  const std::size_t credit = comments.output.find("Taken from:images"), caption = comments.output.find("Extracted on ");
  ASSERT_NE(credit, std::string::npos) << comments.output;
  ASSERT_NE(caption, std::string::npos) << comments.output;
  EXPECT_LT(credit, caption) << "the credit first, then the caption";
}

// A full page written as JPEG under an HTML type (the preset "Full Page
// JPEG"): the file's texts are plain text, the title as it stands.
TEST_F(ImagePictureTest, FullPageJpegTextsAreNotMarkup) {
  if (!programAvailable("rdjpgcom")) GTEST_SKIP() << "rdjpgcom missing";
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 200 100] >>")
      .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>")
      .object(4, "<< /Title (Fish & Chips <1>) >>")
      .object(10, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R >>")
      .stream(11, "<< >>", "BT /F1 12 Tf 20 50 Td (A page) Tj ET")
      .trailer("/Root 1 0 R /Info 4 0 R");
  ExportJob job = textJob(builder.write(scratch_ / "fish.pdf"));
  job.type = kExportHtml32;
  job.textOn = 0;
  job.imagesOnly = 1;
  job.picturesOn = 1;
  job.pictureOption = 1;
  job.pageAreaPictures = 1;
  job.filePerPage = 1;
  job.pictureKind = kPictureKindJpeg;
  std::snprintf(job.folder, sizeof job.folder, "%s", scratch_.c_str());
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  std::string comments;
  for (const auto& entry : std::filesystem::directory_iterator(scratch_))
    if (entry.path().extension() == ".jpg") comments += runCommand("rdjpgcom " + shellQuote(entry.path().string())).output;
  EXPECT_NE(comments.find("Taken from:fish, Fish & Chips <1> page 01"), std::string::npos) << comments;
  EXPECT_EQ(comments.find("&amp;"), std::string::npos) << comments;
}

// A stencil's colour is the page's fill, not in its samples; a palette of
// two bits has no BMP layout: both are rendered as the page shows them.
TEST_F(ImagePictureTest, ImagesTheirSamplesDoNotShowAreWrittenAsThePageShowsThem) {
  if (!programAvailable("convert")) GTEST_SKIP() << "convert missing";
  const std::string stencil = "/Width 8 /Height 8 /ImageMask true /BitsPerComponent 1";
  const std::string palette =
      "/Width 4 /Height 2 /ColorSpace [/Indexed /DeviceRGB 3 <FF000000FF000000FFFFFF00>] /BitsPerComponent 2";
  const std::filesystem::path pdf =
      imagePdf(scratch_, "1 0 0 rg q 80 0 0 80 100 600 cm /Im0 Do Q q 40 0 0 20 300 600 cm /Im1 Do Q",
               {{stencil, std::string(8, '\0')}, {palette, std::string(2, '\x1B')}});
  ASSERT_EQ(exportWith(pdf, kPictureKindBmp), 0) << trvGetErrorMsg();
  const Pnm red = decoded("images01-00.bmp");
  ASSERT_GT(red.width, 0);
  EXPECT_GT(pixelAt(red, red.width / 2, red.height / 2, 0), 200);
  EXPECT_LT(pixelAt(red, red.width / 2, red.height / 2, 1), 60) << "the stencil painted in the fill colour";
  const Pnm strip = decoded("images01-01.bmp");
  ASSERT_EQ(strip.width, 40);
  const int expected[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixelAt(strip, 10 * i + 5, strip.height / 2, c), expected[i][c], 40) << i;
}

}  // namespace
}  // namespace folvo::test
