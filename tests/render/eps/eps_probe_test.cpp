// fvprobe eps and fvprobe picture: their one line of output, and the files
// they write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "doc/open_test_support.h"
#include "doc/probe_run.h"
#include "render/eps/eps_test_support.h"
#include "render/picture_readers.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

class EpsProbeTest : public OpenTest {
 protected:
  std::string writePage(const std::string& content, const std::string& extra = "") {
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] " + extra +
                       " /Resources << /XObject << /Im1 11 0 R >> >> /Contents 10 0 R >>")
        .stream(10, "<< >>", content)
        .stream(11, "<< /Type /XObject /Subtype /Image /Width 4 /Height 2 /ColorSpace /DeviceGray "
                    "/BitsPerComponent 8 >>",
                "\x10\x20\x30\x40\x50\x60\x70\x80")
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
