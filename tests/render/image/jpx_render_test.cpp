// JPEG 2000 images whose data says more than their dictionary: a palette
// without /ColorSpace, and an opacity channel that is the image's soft mask
// only when /SMaskInData asks for it. Against poppler and MuPDF, each where
// it follows the PDF reference (MuPDF takes the opacity channel whatever
// /SMaskInData says; poppler ignores it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "render_test_support.h"
#include "support/file_io.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace {

using folvo::test::Picture;
using folvo::test::RenderTest;

struct JpxCase {
  const char* name;
  const char* fixture;     // in tests/fixtures/codecs
  const char* entries;     // further entries of the image dictionary
  bool popplerIsRight;     // else MuPDF
};

class JpxRenderTest : public RenderTest, public testing::WithParamInterface<JpxCase> {};

void PrintTo(const JpxCase& c, std::ostream* out) { *out << c.name; }

// A 16 x 8 image drawn 5 times larger on blue as the reference reader draws
// it (its edges within a pixel).
TEST_P(JpxRenderTest, MatchesTheReader) {
  const JpxCase& c = GetParam();
  if (!folvo::test::programAvailable(c.popplerIsRight ? "pdftoppm" : "mutool")) GTEST_SKIP() << "no reference reader";
  const std::string data = folvo::test::readFile(folvo::test::fixture(std::string("codecs/") + c.fixture));
  addStream(5, std::string("<< /Type /XObject /Subtype /Image /Width 16 /Height 8 /Filter /JPXDecode ") + c.entries +
                   " >>",
            data);
  loadContent("0 0 1 rg 0 0 100 100 re f q 80 0 0 40 10 30 cm /Im Do Q", "<< /XObject << /Im 5 0 R >> >>", 100, 100);
  ASSERT_EQ(render(request("out.png")), 0) << trvGetErrorMsg();
  const Picture ours = folvo::test::readPng(file("out.png"));
  const Picture theirs = c.popplerIsRight ? poppler(72, false) : mupdf(72, false);
  ASSERT_GT(theirs.width, 0);
  EXPECT_EQ(folvo::test::unmatchedPixels(ours, theirs, 2), 0);
  EXPECT_EQ(folvo::test::unmatchedPixels(theirs, ours, 2), 0);
}

const JpxCase kJpxCases[] = {
    {"PaletteWithoutColourSpace", "palette.jp2", "", true},
    {"PaletteInDeviceRGB", "palette.jp2", "/ColorSpace /DeviceRGB /BitsPerComponent 8", true},
    {"OpacityIgnoredWithoutSMaskInData", "rgba.jp2", "", true},
    {"OpacityIgnoredWithSMaskInData0", "rgba.jp2", "/SMaskInData 0", true},
    {"OpacityIsTheSoftMaskWithSMaskInData1", "rgba.jp2", "/SMaskInData 1", false},
};

INSTANTIATE_TEST_SUITE_P(Jpx, JpxRenderTest, testing::ValuesIn(kJpxCases),
                         [](const testing::TestParamInfo<JpxCase>& info) { return std::string(info.param.name); });

}  // namespace
