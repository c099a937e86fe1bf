// Pages turned a quarter: their pictures are exported as the page is shown,
// the picture as wide as the turned page and holding its text and drawing,
// as poppler renders the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "export/job/export_job.h"
#include "export_job_fixture.h"
#include "support/ink_compare.h"
#include "support/pdf_builder.h"
#include "support/pnm.h"
#include "support/shell.h"

namespace folvo::test {
namespace {

class ExportTurnedTest : public ExportJobTest {
 protected:
  // A page of 306 by 396 points turned by /Rotate 90: seen 396 wide and
  // 306 tall, with two lines of words that read across it as shown and a
  // black square.
  std::filesystem::path turnedPdf() {
    PdfBuilder builder;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>")
        .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>")
        .object(10, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 306 396] /Rotate 90 /Resources 3 0 R /Contents 11 0 R >>")
        .stream(11, "<< >>",
                "BT /F1 20 Tf 0 1 -1 0 250 40 Tm (Upright words when shown) Tj ET\n"
                "BT /F1 12 Tf 0 1 -1 0 200 40 Tm (A second line of text) Tj ET\n0 g 30 200 100 100 re f\n")
        .trailer("/Root 1 0 R");
    return builder.write(scratch_ / "turned.pdf");
  }

  // The one file the job wrote into `folder`, as a grey picture.
  Picture writtenPicture(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    EXPECT_EQ(files.size(), 1u);
    if (files.size() != 1) return {};
    const std::filesystem::path grey = scratch_ / "ours.pgm";
    EXPECT_EQ(runCommand("convert " + shellQuote(files[0].string()) + " -colorspace Gray " + shellQuote(grey.string())).status, 0);
    const Pnm pnm = readPnm(grey);
    return popplerPicture(pnm, pnm.width, pnm.height);
  }
};

// The full-page picture exports (PNG, JPEG, a multi-page TIFF): the
// picture of the whole page as poppler shows it.
TEST_F(ExportTurnedTest, FullPagePicturesShowTheTurnedPage) {
  if (!programAvailable("pdftoppm") || !programAvailable("convert")) GTEST_SKIP() << "pdftoppm or convert missing";
  const std::filesystem::path pdf = turnedPdf();
  ASSERT_EQ(runCommand("pdftoppm -r 72 -aaVector no -gray -singlefile " + shellQuote(pdf.string()) + " " +
                       shellQuote((scratch_ / "theirs").string()))
                .status,
            0);
  const Picture theirs = popplerPicture(readPnm(scratch_ / "theirs.pgm"), 396, 306);
  const struct {
    int kind;
    InkTolerance tolerance;
  } cases[] = {{kPictureKindPng, {1, 1, 1, 5}}, {kPictureKindJpeg, {2, 2, 2, 30}}, {kPictureKindMultiPageTiff, {1, 1, 1, 5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::filesystem::path folder = scratch_ / ("pictures" + std::to_string(c.kind));
    std::filesystem::create_directories(folder);
    ExportJob job = textJob(pdf);
    job.type = kExportHtml32;
    job.imagesOnly = 1;
    job.textOn = 0;
    job.pictureOption = 1;
    job.pageAreaPictures = 1;
    job.picturesOn = 1;
    job.pictureKind = c.kind;
    job.resolutionMode = kResolutionByIndex;
    std::snprintf(job.folder, sizeof job.folder, "%s", folder.c_str());
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const Picture ours = writtenPicture(folder);
    ASSERT_EQ(ours.width, 396);
    ASSERT_EQ(ours.height, 306);
    EXPECT_EQ(compareInk(ours, theirs, c.tolerance), "");
  }
}

// HTML 4 CSS placed by position: the page's drawing is a picture of the
// page as shown behind the page's words, which are text.
TEST_F(ExportTurnedTest, APlacedPageIsItsTextOverItsPictureAsShown) {
  if (!programAvailable("convert")) GTEST_SKIP() << "convert missing";
  const std::filesystem::path pdf = turnedPdf();
  const std::filesystem::path folder = scratch_ / "placed";
  std::filesystem::create_directories(folder);
  ExportJob job = textJob(pdf);
  job.type = kExportHtml4Css;
  job.layout = 1;
  job.picturesOn = 1;
  job.pictureKind = kPictureKindPng;
  job.resolutionMode = kResolutionByIndex;
  std::snprintf(job.folder, sizeof job.folder, "%s", folder.c_str());
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  const std::string html = readWhole(folder / "turned01.html");
  EXPECT_NE(html.find("Upright words when shown"), std::string::npos) << html;
  EXPECT_NE(html.find("A second line of text"), std::string::npos) << html;
  const CommandResult size = runCommand("identify -format '%w %h' " + shellQuote((folder / "turned01-00.png").string()));
  EXPECT_EQ(size.output, "396 306");
}

}  // namespace
}  // namespace folvo::test
