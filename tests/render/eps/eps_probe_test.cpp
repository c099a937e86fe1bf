// fvprobe eps and fvprobe picture: their one line of output, and the files
// they write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "doc/open_test_support.h"
#include "doc/probe_run.h"
#include "render/eps/eps_test_support.h"
#include "render/picture_readers.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// An image XObject: the entries of its dictionary after /Subtype, and its
// samples.
struct ImageObject {
  std::string entries;
  std::string samples;
};

const ImageObject kGreyImage = {"/Width 4 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
                                "\x10\x20\x30\x40\x50\x60\x70\x80"};

class EpsProbeTest : public OpenTest {
 protected:
  std::string writePage(const std::string& content, const std::string& extra = "",
                        const ImageObject& image = kGreyImage) {
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] " + extra +
                       " /Resources << /XObject << /Im1 11 0 R >> >> /Contents 10 0 R >>")
        .stream(10, "<< >>", content)
        .stream(11, "<< /Type /XObject /Subtype /Image " + image.entries + " >>", image.samples)
        .trailer("/Root 1 0 R");
    return pdf.write(dir_ / "page.pdf").string();
  }

  // The EPS picture of page 1's image with its clip paths, after checking
  // that the probe wrote it with `box` (as "[0 0 4 2]").
  EpsParts clipPathsPicture(const std::string& pdf, const std::string& box) {
    const std::string out = (dir_ / "clip.eps").string();
    const CommandResult result = runProbe("eps " + shellQuote(pdf) + " " + shellQuote(out) + " --page 1 --clip-paths");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output.rfind("page 1: " + box + " ", 0), 0u) << result.output;
    return readEpsParts(out);
  }
};

TEST_F(EpsProbeTest, EpsPrintsTheBoxAndTheSizesOfBothParts) {
  if (probeProgram().empty()) GTEST_SKIP() << "no fvprobe";
  const std::string pdf = writePage("0 0 1 rg 10 10 100 50 re f");
  const std::string out = (dir_ / "a.eps").string();
  const CommandResult result = runProbe("eps " + shellQuote(pdf) + " " + shellQuote(out) + " --page 1 --area 5,5,205,105");
  ASSERT_EQ(result.status, 0);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(result.output, m, std::regex("page 1: \\[5 5 205 105\\] (.*) tiff=(\\d+) postscript=(\\d+)\n")))
      << result.output;
  const EpsParts parts = readEpsParts(out);
  ASSERT_TRUE(parts.valid);
  EXPECT_EQ(std::to_string(parts.tiff.size()), m[2].str());
  EXPECT_EQ(std::to_string(parts.postScript.size()), m[3].str());
  EXPECT_NE(parts.postScript.find("%%BoundingBox: 5 5 205 105\n"), std::string::npos);
}

TEST_F(EpsProbeTest, EpsWithClipPathsWritesTheImageAndItsClipAsAPathResource) {
  if (probeProgram().empty()) GTEST_SKIP() << "no fvprobe";
  const std::string pdf = writePage("q 20 20 m 180 20 l 100 90 l h W n 160 0 0 80 20 20 cm /Im1 Do Q");
  const EpsParts parts = clipPathsPicture(pdf, "[0 0 4 2]");
  ASSERT_TRUE(parts.valid);
  const std::string& ps = parts.postScript;
  EXPECT_NE(ps.find("%ImageData: 4 2 8 1 0 1 2 \">> image\"\n"), std::string::npos) << ps;
  // A triangle: three knots, data size 156.
  EXPECT_NE(ps.find("%BeginPhotoshop: 174\n% 3842494D07D006436C6970203100"), std::string::npos) << ps;
  EXPECT_NE(ps.find("0000009C"), std::string::npos);
  EXPECT_EQ(ps.find("clip newpath"), std::string::npos);
  EXPECT_NE(ps.find("[4.00000 0.00000 0.00000 2.00000 0.00000 0.00000 ] concat"), std::string::npos);
}

// The image claims 60000 x 60000 samples with 38 bytes of data: its picture
// at that size would be 3.6 billion pixels, so it is drawn at the largest
// page's, 14400 x 14400, in its proportions.
TEST_F(EpsProbeTest, EpsWithClipPathsDrawsAnImageClaimingHugeSizeNoLargerThanThePage) {
  if (probeProgram().empty()) GTEST_SKIP() << "no fvprobe";
  if (!programAvailable("tiffinfo")) GTEST_SKIP() << "tiffinfo missing";
  const EpsParts parts =
      clipPathsPicture(fixture("hostile/image-claims-more-than-its-data.pdf").string(), "[0 0 60000 60000]");
  ASSERT_TRUE(parts.valid);
  const std::filesystem::path tiff = dir_ / "huge.tif";
  std::ofstream(tiff, std::ios::binary) << parts.tiff;
  const std::string info = runCommand("tiffinfo " + shellQuote(tiff.string()), 60).output;
  EXPECT_NE(info.find("Image Width: 14400 Image Length: 14400"), std::string::npos) << info;
}

// 1-bit rows of a 21 x 6 pattern (a diagonal and the last column black),
// 0 black as DeviceGray and a mask's painted samples have it; `grey` gets
// each pixel's grey (0 or 255).
std::string patternRows(std::vector<uint8_t>* grey) {
  std::string rows;
  for (int y = 0; y < 6; ++y) {
    uint8_t bytes[3] = {0xFF, 0xFF, 0xFF};
    for (int x = 0; x < 21; ++x) {
      const bool black = (x + 2 * y) % 5 == 0 || x == 20;
      if (black) bytes[x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
      grey->push_back(black ? 0 : 255);
    }
    rows.append(reinterpret_cast<const char*>(bytes), 3);
  }
  return rows;
}

// An EPS picture's preview is the image's own pixels: samples a TIFF holds
// as they are are copied at their depth (a scanned page of 1-bit samples
// stays 1-bit rather than drawn pixel by pixel in full colour); an image
// mask, which has no colours of its own, is drawn in the colour asked
// (RGB). Either way the preview and Ghostscript's drawing of the
// PostScript show the image's pixels.
TEST_F(EpsProbeTest, EpsPictureShowsTheImagesOwnPixels) {
  if (probeProgram().empty()) GTEST_SKIP() << "no fvprobe";
  if (!programAvailable("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  std::vector<uint8_t> pattern;
  const std::string rows = patternRows(&pattern);
  struct Case {
    const char* what;
    ImageObject image;
    int width, height;
    int bits, channels;  // of the preview
    std::vector<uint8_t> grey;
  };
  const Case cases[] = {
      {"1-bit grey", {"/Width 21 /Height 6 /ColorSpace /DeviceGray /BitsPerComponent 1", rows}, 21, 6, 1, 1, pattern},
      {"8-bit grey", kGreyImage, 4, 2, 8, 1, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80}},
      {"image mask", {"/Width 21 /Height 6 /ImageMask true", rows}, 21, 6, 8, 3, pattern},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string pdf = writePage("q 0 g 200 100 0 0 cm /Im1 Do Q", "", c.image);
    const int width = c.width, height = c.height;
    const EpsParts parts =
        clipPathsPicture(pdf, "[0 0 " + std::to_string(width) + " " + std::to_string(height) + "]");
    ASSERT_TRUE(parts.valid);
    std::ofstream(dir_ / "preview.tif", std::ios::binary) << parts.tiff;
    std::ofstream(dir_ / "picture.ps", std::ios::binary) << parts.postScript;
    const Picture preview = readTiff(dir_ / "preview.tif");
    ASSERT_EQ(preview.width, width) << preview.error;
    ASSERT_EQ(preview.height, height);
    EXPECT_EQ(preview.bitDepth, c.bits);
    ASSERT_EQ(preview.channels, c.channels);
    std::string errors;
    const Picture drawn = ghostscriptPicture(dir_ / "picture.ps", &errors);
    ASSERT_EQ(drawn.width, width) << errors;
    ASSERT_EQ(drawn.height, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t grey = c.grey[static_cast<std::size_t>(y * width + x)];
        EXPECT_EQ(preview.at(x, y), grey) << "preview " << x << "," << y;
        EXPECT_NEAR(drawn.at(x, y), grey, 2) << "Ghostscript " << x << "," << y;
      }
  }
}

TEST_F(EpsProbeTest, PictureOfATurnedPageSwapsItsSides) {
  if (probeProgram().empty()) GTEST_SKIP() << "no fvprobe";
  const std::string pdf = writePage("0 g 0 0 30 30 re f", "/Rotate 90");
  const std::string out = (dir_ / "zone.png").string();
  CommandResult result = runProbe("picture " + shellQuote(pdf) + " " + shellQuote(out) + " --page 1 --zone 0,0,300,200");
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "page 1: 200x300 " + out + "\n");
  const Picture picture = readPng(out);
  EXPECT_EQ(picture.width, 200);
  EXPECT_EQ(picture.height, 300);
  result = runProbe("picture " + shellQuote(pdf) + " " + shellQuote((dir_ / "whole.jpg").string()) +
                    " --page 1 --zone 0,0,0,0 --format jpeg --colour dither");
  EXPECT_EQ(result.status, 1);
  result = runProbe("picture " + shellQuote(pdf) + " " + shellQuote((dir_ / "whole.tif").string()) +
                    " --page 1 --zone 0,0,0,0 --format tiff --colour grey");
  EXPECT_EQ(result.output, "page 1: 300x400 " + (dir_ / "whole.tif").string() + "\n");
}

}  // namespace
}  // namespace folvo::test
