// The EPS writer on hand-made pages: the DOS EPS layout, the PostScript of
// paths, clips, colours, text and images, and the faults it must not have
// (names that run as PostScript, paths left current after a clip, strings
// left on the stack, image data that eats the following PostScript).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "render/eps/eps_internal.h"
#include "render/eps/eps_test_support.h"
#include "render/eps/eps_write.h"
#include "render/picture_readers.h"
#include "render/render_test_support.h"
#include "support/shell.h"

namespace folvo::test {
namespace {

// The samples of each image the PostScript paints, as lower-case
// hexadecimal: the base-85 text after each "image" up to its "~>", read
// back and run-length decoded.
std::vector<std::string> paintedSamples(const std::string& ps) {
  std::vector<std::string> images;
  for (std::size_t at = ps.find(">> image\n"); at != std::string::npos; at = ps.find(">> image\n", at + 1)) {
    const std::size_t end = ps.find("~>", at);
    if (end == std::string::npos) break;
    std::string coded;
    uint32_t value = 0;
    int digits = 0;
    const auto flush = [&](int count) {
      for (int i = 0; i < count; ++i) coded.push_back(static_cast<char>(value >> (24 - 8 * i)));
    };
    for (std::size_t i = at + 9; i < end; ++i) {
      const char c = ps[i];
      if (c == 'z' && digits == 0) {
        coded.append(4, '\0');
      } else if (c >= '!' && c <= 'u') {
        value = value * 85 + static_cast<uint32_t>(c - '!');
        if (++digits == 5) flush(4), value = 0, digits = 0;
      }
    }
    if (digits > 0) {
      const int count = digits - 1;
      for (; digits < 5; ++digits) value = value * 85 + 84;
      flush(count);
    }
    std::string bytes;
    for (std::size_t i = 0; i < coded.size();) {
      const uint8_t length = static_cast<uint8_t>(coded[i++]);
      if (length == 128) break;
      if (length < 128) {
        bytes.append(coded, i, length + 1u);
        i += length + 1u;
      } else {
        bytes.append(257u - length, i < coded.size() ? coded[i] : '\0');
        ++i;
      }
    }
    std::string hex;
    for (unsigned char b : bytes) {
      hex.push_back("0123456789abcdef"[b >> 4]);
      hex.push_back("0123456789abcdef"[b & 15]);
    }
    images.push_back(hex);
  }
  return images;
}

const char kEpsHelvetica[] = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

class EpsWriteTest : public RenderTest {
 protected:
  // The page's area (whole page by default) as EPS; its parts.
  EpsParts exportArea(FPRect area = {0, 0, 0, 0}, int withText = 1) {
    if (area.top == 0 && area.right == 0) area = page->cropBox;
    const std::string out = file("area.eps").string();
    trvClearError();
    const int rc = epsExportPageArea(page, &area, nullptr, 4, withText, out.c_str());
    EXPECT_EQ(rc, 0) << trvGetErrorMsg();
    EpsParts parts = readEpsParts(out);
    std::ofstream(file("area.ps"), std::ios::binary) << parts.postScript;
    return parts;
  }

  // Ghostscript's picture of the area's PostScript, after checking that it
  // matches the renderer's picture of the page (edges of strokes, glyphs and
  // masks fall on different pixels; a lost or misplaced element changes
  // whole cells). Width 0 when it cannot be had.
  Picture ghostscriptMatchesRenderer() {
    std::string errors;
    Picture gs = ghostscriptPicture(file("area.ps"), &errors);
    EXPECT_GT(gs.width, 0) << errors;
    if (gs.width == 0) return gs;
    EXPECT_EQ(render(request("ours.png")), 0);
    EXPECT_EQ(differingCells(gs, readPng(file("ours.png")), 16, 40), 0);
    return gs;
  }

  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
  }
};

TEST_F(EpsWriteTest, AnAreaIsADosEpsFileWithATiffPreviewOfItsSizeAndThePostScriptAfterIt) {
  loadContent("1 0 0 rg 10 10 50 30 re f");
  const EpsParts parts = exportArea();
  ASSERT_TRUE(parts.valid);
  EXPECT_EQ(parts.header[0], 30u + parts.tiff.size());  // PostScript offset
  EXPECT_EQ(parts.header[2], 0u);                       // no metafile
  EXPECT_EQ(parts.header[3], 0u);
  EXPECT_EQ(parts.header[4], 30u);                      // TIFF offset
  EXPECT_EQ(parts.header[6], 0xFFFFu);
  std::ofstream(file("preview.tif"), std::ios::binary) << parts.tiff;
  const Picture preview = readTiff(file("preview.tif"));
  EXPECT_EQ(preview.width, 200);
  EXPECT_EQ(preview.height, 100);
  EXPECT_EQ(parts.postScript.rfind("%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Folvo\n%%BoundingBox: 0 0 200 100\n", 0), 0u);
  EXPECT_TRUE(std::regex_search(parts.postScript, std::regex("\n%%CreationDate: \\(\\d{4}-\\d\\d-\\d\\dT[0-9:]{8}Z\\)\n")));
}

// A preview of one pixel a point would be 100 million pixels here: it is
// drawn smaller, in the page's proportions, the bounding box still the page's.
TEST_F(EpsWriteTest, AHugePagesPreviewIsDrawnSmallerInItsProportions) {
  loadContent("1 0 0 rg 0 0 7200 3600 re f", "<< >>", 14400, 7200);
  const EpsParts parts = exportArea();
  ASSERT_TRUE(parts.valid);
  std::ofstream(file("preview.tif"), std::ios::binary) << parts.tiff;
  const Picture preview = readTiff(file("preview.tif"));
  EXPECT_EQ(preview.width, 5793);
  EXPECT_EQ(preview.height, 2896);
  // The red rectangle fills the lower left quarter, drawn to the new scale.
  EXPECT_EQ(preview.at(1000, 2000, 1), 0);
  EXPECT_EQ(preview.at(4000, 2000, 1), 255);
  EXPECT_EQ(preview.at(1000, 1000, 1), 255);
  EXPECT_EQ(parts.postScript.find("%%BoundingBox: 0 0 14400 7200\n"), 41u);
}

TEST_F(EpsWriteTest, TheHeaderHoldsBothPartsSizesAndOffsets) {
  std::ofstream(file("t.tif"), std::ios::binary) << std::string(1000, 'T');
  std::ofstream(file("p.ps"), std::ios::binary) << std::string(5000, 'P');
  FILE* out = std::fopen(file("joined.eps").c_str(), "wb");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(epsAssembleFile(out, file("t.tif").c_str(), file("p.ps").c_str()), 0);
  std::fclose(out);
  const EpsParts parts = readEpsParts(file("joined.eps"));
  ASSERT_TRUE(parts.valid);
  const uint32_t expected[7] = {1030, 5000, 0, 0, 30, 1000, 0xFFFF};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(parts.header[i], expected[i]) << "field " << i;
  EXPECT_EQ(parts.tiff, std::string(1000, 'T'));
  EXPECT_EQ(parts.postScript, std::string(5000, 'P'));
}

TEST_F(EpsWriteTest, TheBoundingBoxRoundsEachEdgeByAddingAHalf) {
  loadContent("0 g 0 0 200 100 re f");
  const EpsParts parts = exportArea({100.4f, 10.6f, 0, 50});
  EXPECT_NE(parts.postScript.find("%%BoundingBox: 11 0 50 100\n"), std::string::npos);
  EXPECT_NE(parts.postScript.find("10.6000 0.0000 39.4000 100.4000 rectclip"), std::string::npos);
}

TEST_F(EpsWriteTest, AFilledRectangleIsOneMoveThreeLinesAClosepathAndAFill) {
  loadContent("0 0 1 rg 10 10 50 30 re f 5 w 0 1 0 RG 20 20 m 80 80 l S 100 10 20 20 re n");
  const std::string ps = exportArea().postScript;
  EXPECT_NE(ps.find("10.000 10.000 moveto\n60.000 10.000 lineto\n60.000 40.000 lineto\n10.000 40.000 lineto\n"
                    "10.000 10.000 lineto\nclosepath\n/DeviceRGB setcolorspace\n0.00000 0.00000 1.00000 setcolor\nfill\n"),
            std::string::npos)
      << ps;
  EXPECT_NE(ps.find("5.000 setlinewidth"), std::string::npos);
  EXPECT_NE(ps.find("0.00000 1.00000 0.00000 setcolor\nstroke\n"), std::string::npos);
  // The path ended by n paints nothing and is not written.
  EXPECT_EQ(ps.find("100.000 10.000 moveto"), std::string::npos);
}

TEST_F(EpsWriteTest, AColourRepeatedIsNotWrittenAgainAndAChangedComponentWritesOnlySetcolor) {
  loadContent("0.5 g 0 0 10 10 re f 0.5 g 20 0 10 10 re f 0.25 g 40 0 10 10 re f");
  const std::string ps = exportArea().postScript;
  EXPECT_EQ(count(ps, "setcolorspace"), 1);
  EXPECT_EQ(count(ps, "0.50000 setcolor"), 1);
  EXPECT_EQ(count(ps, "0.25000 setcolor"), 1);
}

TEST_F(EpsWriteTest, EveryClipEndsItsPath) {
  loadContent("q 10 10 50 50 re W n 1 0 0 rg 0 0 200 100 re f Q q 0 0 m 100 0 l 50 80 l h W* n 0 g 0 0 200 100 re f Q");
  const std::string ps = exportArea().postScript;
  EXPECT_EQ(count(ps, "\nclip newpath\n"), 1);
  EXPECT_EQ(count(ps, "\neoclip newpath\n"), 1);
  EXPECT_EQ(count(ps, "clip"), 3);  // and the area's rectclip
  EXPECT_EQ(count(ps, "gsave"), count(ps, "grestore"));
}

TEST_F(EpsWriteTest, InvisibleTextWritesNothingAndAGlyphAtTheOriginIsWritten) {
  loadContent("BT /F1 12 Tf 3 Tr 50 50 Td (Hidden) Tj ET BT /F1 12 Tf 0 Tr 0 0 Td (A) Tj ET", kEpsHelvetica);
  const std::string ps = exportArea().postScript;
  EXPECT_EQ(ps.find("(H)"), std::string::npos);
  EXPECT_NE(ps.find("0.000 0.000 moveto (A) show\n"), std::string::npos) << ps;
  EXPECT_NE(ps.find("[12.000000 0.000000 0.000000 12.000000 0 0] makefont setfont"), std::string::npos);
}

TEST_F(EpsWriteTest, TextIsWrittenInTheDocumentsEncodingUnderANumberedName) {
  loadContent("BT /F1 10 Tf 10 10 Td (\\(x\\)) Tj ET BT /F1 10 Tf 10 50 Td (y) Tj ET", kEpsHelvetica);
  const std::string ps = exportArea().postScript;
  const std::smatch names = [&] {
    std::smatch m;
    std::regex_search(ps, m, std::regex("\n(/Helvetica(\\d+)) exch definefont pop\n"));
    return m;
  }();
  ASSERT_FALSE(names.empty()) << ps;
  EXPECT_EQ(count(ps, "definefont"), 1);  // the second node reuses the font
  EXPECT_EQ(count(ps, names[1].str() + " findfont"), 2);
  EXPECT_NE(ps.find("/Encoding ["), std::string::npos);
  EXPECT_NE(ps.find("moveto (\\() show"), std::string::npos);
  EXPECT_NE(ps.find("moveto (\\)) show"), std::string::npos);
}

TEST_F(EpsWriteTest, NamesFromTheDocumentAreWrittenOnlyAsSingleNameTokens) {
  loadContent("BT /F1 12 Tf 10 10 Td (A) Tj ET",
              "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Evil#29#20showpage#20quit "
              "/Encoding << /Differences [65 /A#29#20quit] >> >> >> >>");
  const std::string ps = exportArea().postScript;
  EXPECT_EQ(ps.find("Evil)"), std::string::npos);
  EXPECT_EQ(ps.find("A) quit"), std::string::npos);
  EXPECT_EQ(ps.find(" quit"), std::string::npos) << ps;
  EXPECT_NE(ps.find("/A#29#20quit"), std::string::npos);
}

TEST_F(EpsWriteTest, ClippingTextAddsItsGlyphsToTheClip) {
  loadContent("BT /F1 60 Tf 7 Tr 10 20 Td (XO) Tj ET 0 0 1 rg 0 0 200 100 re f", kEpsHelvetica);
  const std::string ps = exportArea().postScript;
  EXPECT_EQ(count(ps, " true charpath\n"), 2);
  EXPECT_NE(ps.find("true charpath\nclip newpath\n"), std::string::npos) << ps;
  EXPECT_EQ(ps.find(" show"), std::string::npos);
}

// Data that ends early: the rows it holds are the image (the last one
// completed with zeros, as the renderer reads it), and the rows it lacks one
// zero sample stretched over their place: the image operator never reads
// on, and an image claiming far more than its data costs no more than it.
TEST_F(EpsWriteTest, ImageDataThatEndsEarlyIsWrittenAsFarAsItGoes) {
  addStream(11, "<< /Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8 >>",
            std::string(5, '\x80'));
  loadContent("q 100 0 0 50 10 10 cm /Im1 Do Q", "<< /XObject << /Im1 11 0 R >> >>");
  const std::string ps = exportArea().postScript;
  const std::vector<std::string> samples = paintedSamples(ps);
  ASSERT_EQ(samples.size(), 2u) << ps;
  EXPECT_EQ(samples[0], "8080808080000000");
  // Rows 0 and 1 of 4 on the upper half of the image, the rest below.
  EXPECT_NE(ps.find("[100.00000 0.00000 0.00000 25.00000 10.00000 35.00000 ] concat\n<<\n/ImageType 1\n/Width 4\n"
                    "/Height 2\n"),
            std::string::npos)
      << ps;
  EXPECT_NE(ps.find("[100.00000 0.00000 0.00000 25.00000 10.00000 10.00000 ] concat\n<<\n/ImageType 1\n/Width 1\n"
                    "/Height 1\n"),
            std::string::npos)
      << ps;
  EXPECT_EQ(samples[1], "00");
}

// An image claiming 60,000 x 60,000 RGB samples from 30 bytes of data is
// written as far as its data goes: no rows of zeros.
TEST_F(EpsWriteTest, AnImageClaimingFarMoreSamplesThanItsDataCostsNoMoreThanItsData) {
  addStream(11, "<< /Type /XObject /Subtype /Image /Width 60000 /Height 60000 /ColorSpace /DeviceRGB "
                "/BitsPerComponent 8 >>",
            std::string(30, '\x40'));
  loadContent("q 200 0 0 100 0 0 cm /Im1 Do Q", "<< /XObject << /Im1 11 0 R >> >>");
  const std::string ps = exportArea().postScript;
  EXPECT_LT(ps.size(), 4096u) << ps.size();
  EXPECT_EQ(count(ps, "/ImageType 1"), 1) << ps;
  EXPECT_NE(ps.find("/Width 1\n/Height 1\n"), std::string::npos) << ps;
}

// Samples are written at most at the resolution printing the area needs
// (300 dots an inch), and only for the part of the image the area shows.
TEST_F(EpsWriteTest, ImagesAreWrittenForTheAreaAtThePrintersResolution) {
  std::string ramp;
  for (int y = 0; y < 1500; ++y)
    for (int x = 0; x < 1000; ++x) ramp += static_cast<char>((x + y) & 0xFF);
  addStream(11, "<< /Type /XObject /Subtype /Image /Width 1000 /Height 1500 /ColorSpace /DeviceGray "
                "/BitsPerComponent 8 >>",
            ramp);
  loadContent("q 100 0 0 60 10 10 cm /Im1 Do Q", "<< /XObject << /Im1 11 0 R >> >>");
  std::string ps = exportArea().postScript;
  // 100 x 60 points at 300 dpi: 417 x 250 samples of the 1000 x 1500.
  EXPECT_NE(ps.find("/Width 417\n/Height 250\n"), std::string::npos) << ps.substr(0, 2000);
  // The left half of the image alone: 209 x 250, placed on that half.
  ps = exportArea({100, 0, 0, 60}).postScript;
  EXPECT_NE(ps.find("[50.00000 0.00000 0.00000 60.00000 10.00000 10.00000 ] concat\n<<\n/ImageType 1\n/Width 209\n"
                    "/Height 250\n"),
            std::string::npos)
      << ps.substr(0, 2000);
}

// Images with a soft mask or a stencil mask are written masked (ImageType
// 3, the file PostScript 3), and Ghostscript draws them as the renderer
// does: the mask's arrow in the image's colour, the blue under it elsewhere.
TEST_F(EpsWriteTest, MaskedImagesAreWrittenMasked) {
  std::string arrow, stencil;
  for (int y = 0; y < 100; ++y) {
    std::string row(50, '\0');
    for (int x = 0; x < 400; ++x) {
      const bool inside = (x < 300 && y >= 40 && y < 60) || (x >= 300 && std::abs(y - 50) < (400 - x) / 2);
      if (inside) row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    }
    arrow += row;
  }
  for (char c : arrow) stencil += static_cast<char>(~c);
  addStream(11, "<< /Type /XObject /Subtype /Image /Width 400 /Height 100 /ColorSpace /DeviceGray /BitsPerComponent 1 >>",
            arrow);
  addStream(12, "<< /Type /XObject /Subtype /Image /Width 400 /Height 100 /ImageMask true >>", stencil);
  addStream(13, "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                "/SMask 11 0 R >>",
            std::string(4, '\0'));
  addStream(14, "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                "/Mask 12 0 R >>",
            std::string("\xff\x00\x00\xff\x00\x00\xff\x00\x00\xff\x00\x00", 12));
  loadContent("0 0 1 rg 0 0 200 200 re f q 160 0 0 40 20 120 cm /Im1 Do Q q 160 0 0 40 20 30 cm /Im2 Do Q",
              "<< /XObject << /Im1 13 0 R /Im2 14 0 R >> >>", 200, 200);
  exportArea();
  const std::string ps = readFile(file("area.ps"));
  EXPECT_NE(ps.find("%%LanguageLevel: 3\n"), std::string::npos);
  EXPECT_EQ(count(ps, "/ImageType 3 /InterleaveType 1"), 2);
  if (!programAvailable("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const Picture gs = ghostscriptMatchesRenderer();
  ASSERT_GT(gs.width, 0);
  // The shaft's middle in the image's colour, above and below it blue.
  EXPECT_EQ(gs.at(60, 60, 2), 0);
  EXPECT_EQ(gs.at(60, 45, 2), 255);
  EXPECT_EQ(gs.at(60, 150, 0), 255);
  EXPECT_EQ(gs.at(60, 150, 2), 0);
}

// A masked image inside a tiling pattern's cell is written masked too, its
// pixels a string of the cell's procedure: the mask's left half shows the
// black image, its right half the blue beneath.
TEST_F(EpsWriteTest, AMaskedImageInsideAPatternIsWrittenMasked) {
  std::string mask;
  for (int y = 0; y < 25; ++y) mask += std::string(6, '\xff') + std::string(7, '\0');
  addStream(11, "<< /Type /XObject /Subtype /Image /Width 100 /Height 25 /ColorSpace /DeviceGray /BitsPerComponent 1 >>",
            mask);
  addStream(13, "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                "/SMask 11 0 R >>",
            std::string(4, '\0'));
  addStream(20, "<< /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 200 100] /XStep 200 /YStep 100 "
                "/Resources << /XObject << /Im1 13 0 R >> >> >>",
            "q 200 0 0 50 0 0 cm /Im1 Do Q");
  loadContent("0 0 1 rg 0 0 200 200 re f /Pattern cs /P1 scn 0 100 200 50 re f", "<< /Pattern << /P1 20 0 R >> >>", 200,
              200);
  exportArea();
  const std::string ps = readFile(file("area.ps"));
  EXPECT_EQ(count(ps, "/ImageType 3 /InterleaveType 1"), 1) << ps.substr(0, 3000);
  EXPECT_NE(ps.find("%%LanguageLevel: 3\n"), std::string::npos);
  if (!programAvailable("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  std::string errors;
  const Picture gs = ghostscriptPicture(file("area.ps"), &errors);
  ASSERT_GT(gs.width, 0) << errors;
  // Page y 125 is picture row 75: black on the left, blue on the right.
  EXPECT_EQ(gs.at(40, 75, 2), 0);
  EXPECT_EQ(gs.at(40, 75, 0), 0);
  EXPECT_EQ(gs.at(160, 75, 2), 255);
  EXPECT_EQ(gs.at(160, 75, 0), 0);
}

// A JPEG 2000 image whose opacity channel is its soft mask (/SMaskInData
// 1) is written masked: its opacity grows 17 a column, so Ghostscript shows
// the blue beneath its left half and the image's colours on its right.
TEST_F(EpsWriteTest, AJpxImagesOwnOpacityMasksIt) {
  addStream(5, "<< /Type /XObject /Subtype /Image /Width 16 /Height 8 /Filter /JPXDecode /SMaskInData 1 >>",
            readFile(fixture("codecs/rgba.jp2")));
  loadContent("0 0 1 rg 0 0 100 100 re f q 80 0 0 40 10 30 cm /Im Do Q", "<< /XObject << /Im 5 0 R >> >>", 100, 100);
  exportArea();
  const std::string ps = readFile(file("area.ps"));
  EXPECT_EQ(count(ps, "/ImageType 3 /InterleaveType 1"), 1);
  if (!programAvailable("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  std::string errors;
  const Picture gs = ghostscriptPicture(file("area.ps"), &errors);
  ASSERT_GT(gs.width, 0) << errors;
  // Column 2 (opacity 34) at x 22, column 13 (opacity 221, colour 208 128
  // 200) at x 77, both at page y 50.
  EXPECT_EQ(gs.at(22, 50, 0), 0);
  EXPECT_EQ(gs.at(22, 50, 2), 255);
  EXPECT_NEAR(gs.at(77, 50, 0), 208, 8);
  EXPECT_NEAR(gs.at(77, 50, 1), 128, 8);
}

// Samples are packed: a flat image costs a few bytes a run of 128 samples,
// not two hexadecimal digits a byte, and reads back whole.
TEST_F(EpsWriteTest, AFlatImageIsWrittenPacked) {
  constexpr int kSide = 200;
  addStream(11, "<< /Type /XObject /Subtype /Image /Width 200 /Height 200 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>",
            std::string(3 * kSide * kSide, '\x40'));
  loadContent("q 200 0 0 200 10 10 cm /Im1 Do Q", "<< /XObject << /Im1 11 0 R >> >>");
  const std::string ps = exportArea().postScript;
  const std::vector<std::string> samples = paintedSamples(ps);
  ASSERT_EQ(samples.size(), 1u) << ps.substr(0, 2000);
  EXPECT_EQ(samples[0].size() % 6, 0u);
  // As many samples as the area needs at its resolution, every one as it was.
  ASSERT_FALSE(samples[0].empty());
  std::size_t other = 0;
  for (std::size_t at = 0; at < samples[0].size(); at += 2) other += samples[0].compare(at, 2, "40") != 0;
  EXPECT_EQ(other, 0u);
  EXPECT_LT(ps.size(), 10000u);
}

TEST_F(EpsWriteTest, AnIndexedImageIsWrittenInItsBaseSpaceThroughThePalette) {
  addStream(11, "<< /Type /XObject /Subtype /Image /Width 3 /Height 1 /BitsPerComponent 8 "
                "/ColorSpace [/Indexed /DeviceRGB 1 <FF000000FF00>] >>",
            std::string("\x00\x01\x00", 3));
  loadContent("q 30 0 0 10 10 10 cm /Im1 Do Q", "<< /XObject << /Im1 11 0 R >> >>");
  const std::string ps = exportArea().postScript;
  EXPECT_NE(ps.find("/DeviceRGB setcolorspace\n[30.00000"), std::string::npos) << ps;
  EXPECT_EQ(paintedSamples(ps), std::vector<std::string>{"ff000000ff00ff0000"}) << ps;
}

TEST_F(EpsWriteTest, SavesNestedBeyondTheStackFailTheExport) {
  loadContent("0 g 0 0 10 10 re f");
  EpsContext eps;
  eps.out = std::fopen(file("deep.ps").c_str(), "wb");
  ASSERT_NE(eps.out, nullptr);
  eps.page = page;
  epsStartPage(&eps);
  int rc = 0;
  int saves = 0;
  while (rc == 0 && saves < 1000) rc = epsSave(&eps), saves += rc == 0;
  std::fclose(eps.out);
  EXPECT_EQ(rc, kErrStackOverflow);
  EXPECT_EQ(saves, kEpsStackDepth - 1);
}

TEST_F(EpsWriteTest, GhostscriptDrawsTheAreaAsTheRendererDrawsIt) {
  if (!programAvailable("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  loadContent("q 0.2 0.4 0.6 rg 10 10 80 60 re f 1 0 0 RG 4 w 20 80 m 180 20 l S Q "
              "q 120 20 60 60 re W n 0 1 0 rg 100 0 100 100 re f Q "
              "BT /F1 24 Tf 30 40 Td (EPS) Tj ET",
              kEpsHelvetica);
  exportArea();
  ghostscriptMatchesRenderer();
  EXPECT_NE(ghostscriptWords(file("area.ps")).find("EPS"), std::string::npos);
}

}  // namespace
}  // namespace folvo::test
