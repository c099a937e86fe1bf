// TIFF files in every layout the conversion takes, made by ImageMagick and
// libtiff's tools (tests/fixtures/tiff/make-tiffs.sh), converted to PDF and
// checked with qpdf, mutool's rendering against ImageMagick's reading of the
// TIFF, and the PDF's own text.
#include "render/tiff2pdf/tiff2pdf.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "render/files/tiff_glue.h"
#include "support/file_io.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using folvo::test::runCommand;
using folvo::test::shellQuote;

fs::path tiffFixture(const std::string& name) { return folvo::test::fixture("tiff/" + name + ".tif"); }

// Each test works in a scratch folder named after it, so files of the same name made by different
// tests do not meet.
class Tiff2PdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tiffGlueInstallHandlers();
    // An error kept from an earlier test would otherwise be printed as the reason for a failure in
    // this one.
    tiffGlueClearError();
    dir = folvo::test::scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  // Converts the fixture; the PDF's path.
  fs::path convert(const std::string& name) {
    const fs::path out = dir / (name + ".pdf");
    // EXPECT and not ASSERT, as a function that returns a value cannot use ASSERT: after a failed
    // conversion the path is still returned and the caller's checks fail in turn.
    EXPECT_EQ(t2p_convert_file(tiffFixture(name).c_str(), out.c_str()), 0) << name << ": " << tiffGlueFirstError();
    return out;
  }

  std::string text(const fs::path& pdf) { return folvo::test::readFile(pdf); }

  fs::path dir;
};

bool toolsAvailable() {
  return folvo::test::programAvailable("mutool") && folvo::test::programAvailable("convert") &&
         folvo::test::programAvailable("qpdf");
}

// Pixels of page 1 of `pdf` (mutool, 72 dpi) that differ by more than 12%
// from `reference` as ImageMagick reads it; -1 when a tool fails.
long differingPixels(const fs::path& pdf, const fs::path& reference, const std::string& readOptions,
                     const fs::path& dir) {
  // The names are fixed, so each layout of a loop writes over the pictures of the one before.
  const fs::path rendered = dir / "rendered.png", expected = dir / "expected.png";
  if (runCommand("mutool draw -q -r 72 -o " + shellQuote(rendered) + " " + shellQuote(pdf) + " 1").status != 0)
    return -1;
  // "[0]" takes the first image of the TIFF, to match page 1 of the PDF. The options stand after
  // the input because ImageMagick applies them to the image already read.
  if (runCommand("convert " + shellQuote(reference.string() + "[0]") + " " + readOptions +
                 " -colorspace sRGB -type TrueColor " + shellQuote(expected))
          .status != 0)
    return -1;
  // compare prints its count on the error stream, hence the redirection. It also exits with 1 when
  // pictures differ; behind the pipe the status is cat's, and the count is taken from the output
  // alone.
  const auto result = runCommand("compare -metric AE -fuzz 12% " + shellQuote(rendered) + " " +
                                 shellQuote(expected) + " null: 2>&1 | cat");
  try {
    // stol reads the leading number and ignores what follows. A message without a number throws
    // and becomes -1, which a test expecting 0 reports as a failure.
    return std::stol(result.output);
  } catch (...) {
    return -1;
  }
}

struct LayoutCase {
  const char* name;
  const char* readOptions;  // how ImageMagick shows the TIFF as the page must show it
};

// ImageMagick leaves the orientation tag unapplied unless asked, so the turned fixtures need
// -auto-orient to look as the page does. An empty string compares the picture as it is read.
const LayoutCase kLayouts[] = {
    {"g4-onestrip", "-auto-orient"},    {"g4-strips", "-auto-orient"},     {"g3-2d", "-auto-orient"},
    {"bilevel-lzw", "-auto-orient"},    {"g4-minisblack", "-auto-orient"}, {"g4-tiles", "-auto-orient"},
    {"gray8", ""},                      {"gray4", ""},                     {"gray8-miniswhite", ""},
    {"gray-tiles", ""},                 {"rgb-lzw", ""},                   {"rgb-zip-strips", ""},
    {"rgb-tiles", ""},                  {"rgb-planar", ""},                {"rgb-planar-tiles", ""},
    {"palette8", ""},                   {"palette4", ""},                  {"ycbcr-jpeg", ""},
    {"rgb-calibrated", ""},             {"rgb-icc", ""},
    // Unassociated alpha is dropped; associated alpha is composited on white.
    {"rgba-unassoc", "-alpha off"},     {"rgba-assoc", "-background white -alpha remove"},
    {"rgb-orient2", "-auto-orient"},    {"rgb-orient3", "-auto-orient"},   {"rgb-orient4", "-auto-orient"},
    {"rgb-orient5", "-auto-orient"},    {"rgb-orient6", "-auto-orient"},   {"rgb-orient7", "-auto-orient"},
    {"rgb-orient8", "-auto-orient"},    {"g4-tiles-orient2", "-auto-orient"}, {"g4-tiles-orient3", "-auto-orient"},
    {"g4-tiles-orient4", "-auto-orient"}, {"g4-tiles-orient5", "-auto-orient"},
    {"g4-tiles-orient6", "-auto-orient"}, {"g4-tiles-orient7", "-auto-orient"},
    {"g4-tiles-orient8", "-auto-orient"},
};

TEST_F(Tiff2PdfTest, EveryLayoutRendersAsTheTiffReads) {
  if (!toolsAvailable()) GTEST_SKIP() << "mutool, ImageMagick or qpdf missing";
  for (const LayoutCase& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    const fs::path pdf = convert(layout.name);
    // The structure is checked apart from the picture, since a renderer may repair a damaged file
    // silently and still draw it well.
    EXPECT_EQ(runCommand("qpdf --check " + shellQuote(pdf)).status, 0);
    EXPECT_EQ(differingPixels(pdf, tiffFixture(layout.name), layout.readOptions, dir), 0);
  }
}

// mutool draws Lab images off its own way and CMYK through a profile: the
// Lab page is compared with poppler's drawing (which smooths edges: a few
// pixels along them differ), the CMYK image's samples as pdfimages takes them.
TEST_F(Tiff2PdfTest, LabAndCmykKeepTheirSamples) {
  if (!toolsAvailable() || !folvo::test::programAvailable("pdftoppm")) GTEST_SKIP() << "tools missing";
  const fs::path lab = convert("lab");
  EXPECT_NE(text(lab).find("[/Lab << \r/WhitePoint [0.9505 1.0000 1.0891] \r/Range [-127 127 -127 127] \r>>] \r"),
            std::string::npos);
  // With -singlefile the picture is lab.png, without a page number in its name.
  ASSERT_EQ(runCommand("pdftoppm -r 72 -png -singlefile " + shellQuote(lab) + " " + shellQuote(dir / "lab")).status,
            0);
  ASSERT_EQ(runCommand("convert " + shellQuote(tiffFixture("lab")) + " -colorspace sRGB " +
                       shellQuote(dir / "lab-expected.png")).status,
            0);
  const auto labDiff = runCommand("compare -metric AE -fuzz 12% " + shellQuote(dir / "lab.png") + " " +
                                  shellQuote(dir / "lab-expected.png") + " null: 2>&1 | cat");
  // The picture has 97 x 61 = 5917 pixels; fewer than an eighth of them, 739, may differ.
  EXPECT_LT(std::stol(labDiff.output), 97 * 61 / 8);
  const fs::path cmyk = convert("cmyk");
  ASSERT_EQ(runCommand("pdfimages -tiff " + shellQuote(cmyk) + " " + shellQuote(dir / "cmyk")).status, 0);
  // No fuzz here, unlike the Lab page: the samples must come out of the PDF exactly as they went
  // in. pdfimages numbers its files from 000.
  const auto cmykDiff = runCommand("compare -metric AE " + shellQuote(dir / "cmyk-000.tif") + " " +
                                   shellQuote(tiffFixture("cmyk")) + " null: 2>&1 | cat");
  EXPECT_EQ(cmykDiff.output, "0");
}

TEST_F(Tiff2PdfTest, OneGrayPageHasTheSmallestObjectLayout) {
  const std::string pdf = text(convert("gray8"));
  // rfind from position 0 tests that the file starts with this. The bytes above 127 in the second
  // line tell other programs that the file is binary.
  EXPECT_EQ(pdf.rfind("%PDF-1.1 \r%\xE2\xE3\xCF\xD3\r\n", 0), 0u);
  EXPECT_NE(pdf.find("/XObject <<\r/Im1 7 0 R >>\r/ProcSet [ /ImageB ]\r>>\r>>\r"), std::string::npos);
  // An image fills the unit square, so the matrix scales it to the page's 97 x 61 points.
  EXPECT_NE(pdf.find("q 97.0000 0.0000 0.0000 61.0000 0.0000 0.0000 cm /Im1 Do Q\r"), std::string::npos);
  // Nine entries are the free entry 0 and eight objects: three for the document, five for the
  // page. /Size in the trailer must give the same number.
  EXPECT_NE(pdf.find("xref\r0 9 \r0000000000 65535 f\r\n"), std::string::npos);
  EXPECT_NE(pdf.find("trailer\r<<\r/Size 9\r/Root 1 0 R \r/Info 2 0 R \r/ID[<"), std::string::npos);
  EXPECT_EQ(pdf.substr(pdf.size() - 7), "\r%%EOF\r");
}

TEST_F(Tiff2PdfTest, PagesStartAfreshAndTheLastOneGivesTheInformation) {
  const std::string pdf = text(convert("three-pages"));
  // Each page takes five objects here, after the three of the document: 4, then 9, then 14.
  EXPECT_NE(pdf.find("/Kids [ 4 0 R 9 0 R 14 0 R ] \r/Count 3 \r"), std::string::npos);
  // White-is-zero gray inverts through /Decode; the black-is-zero page after
  // the RGB one does not.
  const std::size_t first = pdf.find("/Name /Im1"), third = pdf.find("/Name /Im3");
  // Without this the last /Decode check would prove nothing: a search starting at npos finds
  // nothing and so would pass.
  ASSERT_NE(third, std::string::npos);
  EXPECT_NE(pdf.find("/Decode [ 1 0 ]\r", first), std::string::npos);
  EXPECT_EQ(pdf.find("/Decode", third), std::string::npos);
  EXPECT_NE(pdf.find("/CreationDate (D:20040506070809)\r/ModDate (D:20040506070809)\r"), std::string::npos);
  // Parentheses delimit a PDF string, so those in the title are escaped, and the byte 0xE9 is
  // written in octal as \351.
  EXPECT_NE(pdf.find("/Title (a\\(b\\)\\351)\r"), std::string::npos);
}

TEST_F(Tiff2PdfTest, PagesFollowTheirPageNumbers) {
  const std::string pdf = text(convert("page-order"));
  // The three pages differ in width, 10, 20 and 30 points, which tells them apart in the output.
  const std::size_t first = pdf.find("/MediaBox [0.0000 0.0000 10.0000 8.0000] \r");
  const std::size_t second = pdf.find("/MediaBox [0.0000 0.0000 20.0000 8.0000] \r");
  const std::size_t third = pdf.find("/MediaBox [0.0000 0.0000 30.0000 8.0000] \r");
  // Only the third needs its own check: npos is the largest value, so a missing first or second
  // page fails one of the comparisons below.
  ASSERT_NE(third, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
}

TEST_F(Tiff2PdfTest, CalibrationAndProfilesBecomeColourSpaces) {
  // sRGB's white point and primaries give sRGB's matrix.
  EXPECT_NE(text(convert("rgb-calibrated"))
                .find("/ColorSpace [/CalRGB << \r/WhitePoint [0.9505 1.0000 1.0891] \r/Matrix [0.4124 0.2126 0.0193 "
                      "0.3576 0.7152 0.1192 0.1805 0.0722 0.9505] \r/Gamma [2.2 2.2 2.2] \r>>] \r"),
            std::string::npos);
  const std::string icc = text(convert("rgb-icc"));
  // ICCBased colour spaces came with PDF 1.3, so the header must name at least that version.
  EXPECT_EQ(icc.rfind("%PDF-1.3 ", 0), 0u);
  EXPECT_NE(icc.find("/ColorSpace [/ICCBased 7 0 R] \r"), std::string::npos);
  // /N is the number of colour components in the profile; the calibrated space stands by for
  // readers that cannot use the profile.
  EXPECT_NE(icc.find("7 0 obj\r<< \r/N 3 \r/Alternate [/CalRGB"), std::string::npos);
}

// An 8 x 4 grey picture whose TIFF carries a transfer curve (and no
// resolution: 300 per inch is taken).
void writeTransferTiff(const fs::path& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  // A failed ASSERT leaves this function but not the test that called it, whose conversion then
  // fails for want of the file.
  ASSERT_NE(tiff, nullptr);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 8);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 4);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4);
  uint16_t curve[256];
  // A straight line over the full 16-bit range: 255 * 257 = 65535.
  for (int i = 0; i < 256; ++i) curve[i] = static_cast<uint16_t>(i * 257);
  // libtiff takes the length and number of curves from the bits and samples per pixel, so those
  // are set first: 8 bits and one sample mean one curve of 256 entries.
  TIFFSetField(tiff, TIFFTAG_TRANSFERFUNCTION, curve);
  uint8_t rows[32];
  for (int i = 0; i < 32; ++i) rows[i] = static_cast<uint8_t>(i * 8);
  TIFFWriteEncodedStrip(tiff, 0, rows, sizeof rows);
  // Closing also writes the directory; before that the file cannot be read.
  TIFFClose(tiff);
}

TEST_F(Tiff2PdfTest, ATransferCurveBecomesAGraphicsState) {
  const fs::path tiff = dir / "transfer.tif", pdf = dir / "transfer.pdf";
  writeTransferTiff(tiff);
  ASSERT_EQ(t2p_convert_file(tiff.c_str(), pdf.c_str()), 0) << tiffGlueFirstError();
  const std::string out = text(pdf);
  EXPECT_EQ(out.rfind("%PDF-1.2 ", 0), 0u);
  // The graphics state and its function take objects 7 and 8, which moves the image to 9; on a
  // grey page without a curve it is 7.
  EXPECT_NE(out.find("/ExtGState <</GS1 7 0 R >> \r"), std::string::npos);
  // At 300 per inch, 8 samples make 8 / 300 * 72 = 1.92 points and 4 rows make 0.96.
  EXPECT_NE(out.find("q /GS1 gs 1.9200 0.0000 0.0000 0.9600 0.0000 0.0000 cm /Im1 Do Q\r"), std::string::npos);
  EXPECT_NE(out.find("7 0 obj\r<< /Type /ExtGState \r/TR 8 0 R  >> \r"), std::string::npos);
  // 256 entries of two bytes are 512 bytes, stored without a filter.
  EXPECT_NE(out.find("/Size [256] \r/BitsPerSample 16 \r/Length 512\r >>\rstream\r\n"), std::string::npos);
  EXPECT_NE(out.find("/XObject <<\r/Im1 9 0 R >>"), std::string::npos);
  // A missing qpdf leaves out this check alone, as the rest of the test needs no tool.
  if (folvo::test::programAvailable("qpdf")) {
    EXPECT_EQ(runCommand("qpdf --check " + shellQuote(pdf)).status, 0);
  }
}

TEST_F(Tiff2PdfTest, ResolutionsGiveThePageSize) {
  EXPECT_NE(text(convert("letter-300dpi")).find("/MediaBox [0.0000 0.0000 612.0000 792.0000] \r"),
            std::string::npos);
  // The same sheet with its resolution per centimetre comes out a thousandth of a point or two
  // larger, and the four decimals show it.
  EXPECT_NE(text(convert("letter-cm")).find("/MediaBox [0.0000 0.0000 612.0012 792.0016] \r"), std::string::npos);
  const std::string turned = text(convert("rgb-orient6"));
  EXPECT_NE(turned.find("/MediaBox [0.0000 0.0000 61.0000 97.0000] \r"), std::string::npos);
  // The 97 x 61 picture is turned onto a 61 x 97 page. Its top left corner, (0, 1) in the unit
  // square, lands at x = 61, y = 97 - 0 = 97, the page's top right.
  EXPECT_NE(turned.find("q 0.0000 -97.0000 61.0000 0.0000 0.0000 97.0000 cm /Im1 Do Q\r"), std::string::npos);
}

// The first strip's bytes as the file holds them.
std::string rawStrip(const fs::path& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) return {};
  // libtiff owns this array, so it is not freed here and must not be used after TIFFClose.
  uint64_t* counts = nullptr;
  std::string bytes;
  if (TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts)) {
    bytes.resize(counts[0]);
    // The string is cut to the bytes really read. libtiff returns -1 on failure, which max turns
    // into an empty string instead of a huge size.
    bytes.resize(static_cast<std::size_t>(std::max<tmsize_t>(0, TIFFReadRawStrip(tiff, 0, bytes.data(),
                                                                                  static_cast<tmsize_t>(counts[0])))));
  }
  TIFFClose(tiff);
  return bytes;
}

TEST_F(Tiff2PdfTest, OneStripGroup4PassesThroughAndOthersAreEncodedAgain) {
  const std::string pdf = text(convert("g4-onestrip"));
  const std::string strip = rawStrip(tiffFixture("g4-onestrip"));
  // A strip that could not be read comes back empty and would leave nothing to compare.
  ASSERT_FALSE(strip.empty());
  // /K -1 means Group 4. The strip must fill the stream from its first byte to its last, which
  // shows that it was copied and not decoded.
  EXPECT_NE(pdf.find("/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 97 /Rows 61>>\r >>\rstream\r\n" +
                     strip + "\rendstream\r"),
            std::string::npos);
  const std::string strips = text(convert("g4-strips"));
  EXPECT_NE(strips.find("/CCITTFaxDecode"), std::string::npos);
  // With several strips the first one's bytes must not turn up in the PDF, as the whole picture is
  // encoded afresh.
  EXPECT_EQ(strips.find(rawStrip(tiffFixture("g4-strips"))), std::string::npos);
  EXPECT_NE(text(convert("bilevel-lzw")).find("/CCITTFaxDecode"), std::string::npos);
  // In CCITT data decoded for PDF, 0 is black by default. A black-is-zero TIFF has the opposite
  // sense in its coded data, so the flag is needed here and is absent from the dictionary above.
  EXPECT_NE(text(convert("g4-minisblack")).find("/Rows 61 /BlackIs1 true >>\r"), std::string::npos);
}

// A 1,000 x 1,000 grey picture of soft bands in one Deflate strip: a few
// kilobytes in the file, a megabyte of samples.
void writeDeflateTiff(const fs::path& path) {
  constexpr uint32_t kSide = 1000;
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kSide);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kSide);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kSide);
  // A sample a point: the page drawn at 72 per inch is the picture.
  TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 72.0f);
  // At the 300 per inch taken for a file without a resolution the page would be 1000 / 300 * 72 =
  // 240 points wide, and the pictures would differ in size.
  TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 72.0f);
  TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  std::vector<uint8_t> samples(kSide * kSide);
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x) samples[y * kSide + x] = static_cast<uint8_t>((x / 50 + y / 100) * 12);
  TIFFWriteEncodedStrip(tiff, 0, samples.data(), static_cast<tmsize_t>(samples.size()));
  TIFFClose(tiff);
}

TEST_F(Tiff2PdfTest, CompressedSamplesStayCompressed) {
  const fs::path tiff = dir / "deflate.tif", pdf = dir / "deflate.pdf";
  writeDeflateTiff(tiff);
  ASSERT_EQ(t2p_convert_file(tiff.c_str(), pdf.c_str()), 0) << tiffGlueFirstError();
  const std::string out = text(pdf);
  EXPECT_NE(out.find("/Filter /FlateDecode\r"), std::string::npos);
  // The allowance is four times the TIFF and 4096 bytes for the PDF's own objects, far below the
  // million bytes the samples would take unpacked.
  EXPECT_LT(out.size(), 4 * fs::file_size(tiff) + 4096);
  // The checks above need no tool and have already run by now; the skip leaves out just the
  // rendering.
  if (!toolsAvailable()) GTEST_SKIP() << "mutool, ImageMagick or qpdf missing";
  EXPECT_EQ(runCommand("qpdf --check " + shellQuote(pdf)).status, 0);
  EXPECT_EQ(differingPixels(pdf, tiff, "", dir), 0);
}

TEST_F(Tiff2PdfTest, RefusedFilesLeaveNoOutput) {
  const char* refused[] = {"rgb16", "reduced-only"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    const fs::path out = dir / (std::string(name) + ".pdf");
    EXPECT_EQ(t2p_convert_file(tiffFixture(name).c_str(), out.c_str()), 1);
    EXPECT_FALSE(fs::exists(out));
  }
  // Read before the missing file is tried, so that the message comes from the fixtures refused
  // above.
  EXPECT_NE(std::string(tiffGlueFirstError()).find("No support for"), std::string::npos);
  const fs::path out = dir / "missing.pdf";
  // An input that does not exist must fail in the same way as one that is refused: result 1 and no
  // PDF.
  EXPECT_EQ(t2p_convert_file((dir / "none.tif").c_str(), out.c_str()), 1);
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
