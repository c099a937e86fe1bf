// fvprobe render: pictures turned as the page's /Rotate turns it and cut to
// the crop box within the media box, as poppler and MuPDF draw them; raw
// rows as the renderer draws them; a page whose content cannot be read at
// all written blank, with the read's error.
#include <gtest/gtest.h>

#include <string>

#include "doc/probe_run.h"
#include "render_test_support.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::Picture;
using folvo::test::readPng;
using folvo::test::RenderTest;
using folvo::test::runProbe;
using folvo::test::shellQuote;
using folvo::test::unmatchedPixels;

// Marks in three corners, each its own colour, so that any turn shows.
const char* const kCornerMarks = "1 0 0 rg 0 0 40 20 re f 0 0 1 rg 150 70 50 30 re f 0 0.6 0 rg 0 80 30 20 re f";

class RenderProbeTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (folvo::test::probeProgram().empty()) GTEST_SKIP() << "fvprobe is not built";
  }

  // fvprobe render of page 1 into `name` of the scratch folder.
  folvo::test::CommandResult probe(const std::string& name, const std::string& options = "") {
    return runProbe("render " + shellQuote(pdfPath().string()) + " 1 " + shellQuote(file(name).string()) + " " +
                    options);
  }

  std::string line(int width, int height, const std::string& name, bool complete = true) {
    return "page 1: " + std::to_string(width) + "x" + std::to_string(height) + " " + file(name).string() +
           " complete=" + (complete ? "yes" : "no") + "\n";
  }
};

TEST_F(RenderProbeTest, PicturesAreTurnedAsThePageIsShown) {
  for (int rotate : {90, 180, 270, -90}) {
    SCOPED_TRACE(rotate);
    setPageEntries("/Rotate " + std::to_string(rotate));
    loadContent(kCornerMarks);
    const folvo::test::CommandResult result = probe("out.png");
    ASSERT_EQ(result.status, 0) << result.output;
    const bool quarter = rotate % 180 != 0;
    EXPECT_EQ(result.output, line(quarter ? 100 : 200, quarter ? 200 : 100, "out.png"));
    const Picture ours = readPng(file("out.png"));
    for (const Picture& theirs : {poppler(72, false), mupdf(72, false)}) {
      if (theirs.width == 0) continue;
      EXPECT_EQ(unmatchedPixels(ours, theirs, 8), 0);
    }
  }
}

// Raw rows are the renderer's own: the page as it lies, whatever its turn.
TEST_F(RenderProbeTest, RawRowsStayUnturned) {
  setPageEntries("/Rotate 90");
  loadContent(kCornerMarks);
  const folvo::test::CommandResult result = probe("out.raw", "--format raw");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, line(200, 100, "out.raw"));
  EXPECT_EQ(folvo::test::readFile(file("out.raw")).size(), 200u * 100 * 3);
}

// The crop box is cut to the media box; a crop box inside it cuts the page.
TEST_F(RenderProbeTest, TheCropBoxWithinTheMediaBoxIsDrawn) {
  struct Case {
    const char* crop;
    int width, height;
  } cases[] = {{"[-50 -20 260 130]", 200, 100}, {"[20 10 180 90]", 160, 80}, {"[180 90 20 10]", 160, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.crop);
    setPageEntries(std::string("/CropBox ") + c.crop + " /Rotate 270");
    loadContent(std::string("0.5 g -50 -20 310 150 re f ") + kCornerMarks);
    const folvo::test::CommandResult result = probe("out.png");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, line(c.height, c.width, "out.png"));
    const Picture theirs = mupdf(72, false);
    if (theirs.width == 0) continue;
    const Picture ours = readPng(file("out.png"));
    ASSERT_EQ(ours.width, theirs.width);
    EXPECT_EQ(unmatchedPixels(ours, theirs, 8), 0);
  }
}

// Contents that are an object the file does not hold, or data that does
// not decode: the picture is written blank (as other readers draw it), the
// page incomplete, the content passed over as a repair. Null contents are
// an empty page: blank and complete.
TEST_F(RenderProbeTest, APageWhoseContentCannotBeReadIsWrittenBlank) {
  struct Case {
    const char* contents;
    const char* stream;  // object 4's dictionary, or null
    bool complete;
  } cases[] = {{"null", nullptr, true},
               {"9 0 R", nullptr, false},
               {"4 0 R", "<< /Filter /DCTDecode /Length 0 >>", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    folvo::test::PdfBuilder builder;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents ") + c.contents + " >>")
        .trailer("/Root 1 0 R");
    if (c.stream) builder.object(4, std::string(c.stream) + "\nstream\n\nendstream");
    folvo::test::writeFile(pdfPath(), builder.build());
    const folvo::test::CommandResult result = probe("out.png");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output.substr(0, result.output.find('\n') + 1), line(200, 100, "out.png", c.complete));
    const Picture ours = readPng(file("out.png"));
    ASSERT_EQ(ours.width, 200);
    EXPECT_EQ(ours.samples, std::vector<uint8_t>(ours.samples.size(), 255));
    const Picture theirs = mupdf(72, false);
    if (theirs.width == 0) continue;
    EXPECT_EQ(unmatchedPixels(ours, theirs, 8), 0);
  }
}

}  // namespace
