// Fax-coded images of real PDF files, decoded and compared with the pixels
// that poppler's pdfimages extracts (qpdf supplies the coded stream data).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/filters/ccitt_decoder.h"
#include "fax_samples.h"
#include "support/test_paths.h"

namespace {

// One image to compare. The object number tells qpdf which stream to extract, while k, columns and
// rows go to the decoder as listed here and are not read from the PDF.
struct CorpusImage {
  const char* file;  // under the corpus folder
  int object;
  long k;
  long columns;
  long rows;
  bool invert;  // pdfimages writes a stencil mask with Decode [1 0] inverted
};

const CorpusImage kImages[] = {
    {"pypdf/007-imagemagick-images/imagemagick-CCITTFaxDecode.pdf", 8, -1, 16, 16, false},
    {"pdfjs/issue5747.pdf", 9, 0, 2480, 1748, false},
    {"normalized/pdfjs/issue1985.pdf", 9, -1, 861, 537, true},
};

// Runs a shell command, its messages discarded.
bool run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

// Skips without the corpus or either tool, and passes over a PDF that is absent, so a pass does
// not prove that every listed image was compared.
TEST(FaxCorpus, DecodesAsPopplerDoes) {
  const std::filesystem::path corpus = folvo::test::corpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  if (!run("qpdf --version >/dev/null") || !run("pdfimages -v >/dev/null")) GTEST_SKIP() << "qpdf or pdfimages missing";
  const std::filesystem::path scratch = folvo::test::scratchDir("fax-corpus");
  for (const CorpusImage& image : kImages) {
    const std::filesystem::path pdf = corpus / image.file;
    if (!std::filesystem::exists(pdf)) continue;
    const std::string raw = (scratch / "coded").string();
    const std::string root = (scratch / "image").string();
    ASSERT_TRUE(run("qpdf --show-object=" + std::to_string(image.object) + " --raw-stream-data '" +
                    pdf.string() + "' > '" + raw + "'")) << image.file;
    // Only page one is extracted and only its first output, -000, is read below, so a listed
    // object has to be the first image there.
    ASSERT_TRUE(run("pdfimages -f 1 -l 1 '" + pdf.string() + "' '" + root + "'")) << image.file;
    folvo::test::FaxSource source{folvo::test::readBytes(raw)};
    folvo::test::Bitmap expected = folvo::test::readPbm(root + "-000.pbm");
    // The size has to match before the loops below, which index the expected rows by the listed
    // width and height.
    ASSERT_EQ(expected.width, image.columns) << image.file;
    ASSERT_EQ(expected.height, image.rows) << image.file;

    FPFaxParams params;
    fpFaxParamsInit(&params);
    params.k = image.k;
    params.columns = image.columns;
    params.rows = image.rows;
    FPFaxDecoder decoder;
    ASSERT_EQ(fpFaxDecoderInit(&decoder, &params, folvo::test::nextFaxByte, &source), 0);
    // Releases the decoder even when an assertion in the loops returns early.
    std::unique_ptr<FPFaxDecoder, void (*)(FPFaxDecoder*)> release(&decoder, fpFaxDecoderRelease);
    std::vector<uint8_t> row(fpFaxRowBytes(&params));
    for (long y = 0; y < image.rows; ++y) {
      ASSERT_EQ(fpFaxDecodeRow(&decoder, row.data()), 1) << image.file << " row " << y;
      // The inversion goes into the expected row and not into the decoder's parameters: true makes
      // black pixels 1 bits there.
      std::vector<uint8_t> want = folvo::test::expectedRow(expected, y, image.invert);
      // Padding is not compared: 861 columns take 108 bytes, or 864 bits, and the last 3 are left
      // out.
      for (long x = 0; x < image.columns; ++x)
        ASSERT_EQ(row[x / 8] >> (7 - x % 8) & 1, want[x / 8] >> (7 - x % 8) & 1)
            << image.file << " row " << y << " column " << x;
    }
  }
  std::filesystem::remove_all(scratch);
}

}  // namespace
