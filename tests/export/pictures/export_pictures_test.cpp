// Export jobs that write the pictures of their pages: an image of a real
// page as pdfimages extracts it, a drawing as a rendered picture that takes
// the text inside it, and the text kept where drawn areas are not written.
#include "export/job/export_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "bmp_reader.h"
#include "core/base/error_status.h"
#include "export/job/export_job.h"
#include "export/job/export_run.h"
#include "job/export_job_fixture.h"
#include "support/pdf_builder.h"
#include "support/pnm.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// A drawing (a filled triangle 100 wide, 50 tall, from (100, 500)) with
// a word inside it, and a word outside.
std::filesystem::path drawingPdf(const std::filesystem::path& folder) {
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 612 792] >>")
      .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >>")
      .object(10, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R >>")
      .stream(11, "<< >>",
              "0.8 g 100 500 m 150 550 l 200 500 l f 0 g\n"
              "BT /F1 10 Tf 1 0 0 1 135 510 Tm (inside) Tj ET\n"
              "BT /F1 10 Tf 1 0 0 1 72 300 Tm (outside words) Tj ET\n")
      .trailer("/Root 1 0 R");
  return builder.write(folder / "drawing.pdf");
}

class ExportPicturesTest : public ExportJobTest {
 protected:
  // A plain-text job over the drawing's page writing BMP pictures in RGB,
  // with drawn areas as pictures when `areas`.
  ExportJob drawingJob(bool areas) {
    ExportJob job = textJob(drawingPdf(scratch_));
    job.picturesOn = 1;
    job.pageAreaPictures = areas;
    job.pictureKind = kPictureKindBmp;
    job.colourFormat = 4;
    return job;
  }
};

TEST_F(ExportPicturesTest, KindsResolutionsAndNames) {
  EXPECT_STREQ(getImageExtension(kPictureKindJpeg), ".jpg");
  EXPECT_STREQ(getImageExtension(kPictureKindMultiPageTiff), ".tif");
  EXPECT_STREQ(getImageExtension(kPictureKindEps), ".eps");
  EXPECT_STREQ(getImageExtension(7), "");
  EXPECT_EQ(getResolution(3), 300);
  EXPECT_EQ(getResolution(8), 1200);
  EXPECT_EQ(getResolution(0), 72);
  EXPECT_EQ(getResolution(9), 72);
  ExportJob job{};
  job.pictureKind = kPictureKindBmp;
  job.type = kExportRtf;
  job.textOn = 1;
  EXPECT_EQ(getPictureFormatFlags(&job), 0x10u) << "RTF embeds PNG for BMP";
  job.type = kExportPlainText;
  EXPECT_EQ(getPictureFormatFlags(&job), 0x20u);
  job.pictureKind = kPictureKindJpeg;
  job.colourFormat = 1;
  ASSERT_EQ(exportCreatePicStyle(&job), 0);
  EXPECT_EQ(job.colourFormat, 3) << "JPEG writes grey for bilevel";
  exportFreePicStyle(&job);
}

TEST_F(ExportPicturesTest, AnImageIsWrittenAsPdfimagesExtractsIt) {
  // One opaque RGB image on the first page.
  const std::filesystem::path pdf = corpusDir() / "pdfjs/issue7406.pdf";
  if (!std::filesystem::exists(pdf)) GTEST_SKIP() << "no corpus";
  if (!programAvailable("pdfimages")) GTEST_SKIP() << "pdfimages is not installed";
  ExportJob job = textJob(pdf);
  job.picturesOn = 1;
  job.pictureKind = kPictureKindBmp;
  job.colourFormat = 4;
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  EXPECT_TRUE(std::filesystem::exists(scratch_ / "out.txt"));
  const Picture ours = readBmp24(scratch_ / "issue740601-00.bmp");
  ASSERT_EQ(runCommand("pdfimages -f 1 -l 1 " + shellQuote(pdf.string()) + " " + shellQuote((scratch_ / "theirs").string()))
                .status,
            0);
  const Pnm theirs = readPnm(scratch_ / "theirs-000.ppm");
  ASSERT_EQ(ours.width, theirs.width);
  ASSERT_EQ(ours.height, theirs.height);
  ASSERT_EQ(ours.samples.size(), theirs.samples.size());
  double difference = 0;
  for (std::size_t i = 0; i < ours.samples.size(); ++i) difference += std::abs(ours.samples[i] - int(theirs.samples[i]));
  EXPECT_LT(difference / static_cast<double>(ours.samples.size()), 2.0) << "mean difference of a sample";
}

TEST_F(ExportPicturesTest, ADrawingIsRenderedAndTakesItsText) {
  ExportJob job = drawingJob(true);
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  const std::string text = readWhole(scratch_ / "out.txt");
  EXPECT_EQ(text.find("inside"), std::string::npos) << text;
  EXPECT_NE(text.find("outside words"), std::string::npos) << text;
  const Picture drawing = readBmp24(scratch_ / "drawing01-00.bmp");
  EXPECT_EQ(drawing.width, 100);
  EXPECT_EQ(drawing.height, 50);
}

TEST_F(ExportPicturesTest, WithoutDrawnAreasTheirTextStays) {
  ExportJob job = drawingJob(false);
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  const std::string text = readWhole(scratch_ / "out.txt");
  EXPECT_NE(text.find("inside"), std::string::npos) << text;
  EXPECT_EQ(writtenFiles(), std::vector<std::string>{"out.txt"});
}

int cancelAlways(void*) { return 1; }

TEST_F(ExportPicturesTest, ACancelledJobLeavesNoPictures) {
  ExportJob job = drawingJob(true);
  job.progressCancel = cancelAlways;
  EXPECT_EQ(runJob(&job), kErrUserCancel);
  EXPECT_TRUE(writtenFiles().empty());
}

}  // namespace
}  // namespace folvo::test
