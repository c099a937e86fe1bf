// The macros of a document and its pages, expanded in a started export
// job: page numbers and labels, the information dictionary, the file name,
// positions, and the scope each needs.
#include <gtest/gtest.h>

#include <string>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "export/job/export_job.h"
#include "export/job/export_run.h"
#include "export/output/layout_text.h"
#include "export/textstyle/encodings.h"
#include "export_record.h"
#include "job/export_job_fixture.h"
#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

class DocMacrosTest : public ExportJobTest {
 protected:
  // Four pages labelled iv, v (small Roman from 4), AA (letters from 27)
  // and "App-1"; a title as UTF-16 with its byte-order mark.
  void SetUp() override {
    ExportJobTest::SetUp();
    PdfBuilder builder;
    std::string kids;
    for (int page = 0; page < 4; ++page) {
      const int object = 10 + 2 * page;
      kids += std::to_string(object) + " 0 R ";
      builder.object(object, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents " + std::to_string(object + 1) + " 0 R >>");
      builder.stream(object + 1, "<< >>", "BT /F1 10 Tf 36 700 Td (page words) Tj ET\n");
    }
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R /PageLabels << /Nums [0 << /S /r /St 4 >> 2 << /S /A /St 27 >> "
                      "3 << /P (App-) /S /D >>] >> >>")
        .object(2, "<< /Type /Pages /Kids [" + kids + "] /Count 4 /MediaBox [0 0 612 792] >>")
        .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >>")
        .object(5, "<< /Title <FEFF00430061006600E9> /Author (Ann & Bo) /CreationDate (D:20240131120000) >>")
        .trailer("/Root 1 0 R /Info 5 0 R");
    const auto pdf = builder.write(scratch_ / "a(1)b&c.v2.pdf");
    job_ = textJob(pdf);
    job_.type = kExportHtml4;
    job_.lastPage = 3;
    ASSERT_EQ(exportJobStart(&job_, kExportPageMode), 0) << trvGetErrorMsg();
  }
  void TearDown() override {
    exportJobEnd(&job_);
    freeEncodings(&job_);
    ExportJobTest::TearDown();
  }

  // The expansion in the scope of page `page` (-1: the document), or the
  // error.
  std::string expand(const char* text, int page = -1) {
    int length = 0;
    TRVDoc* doc = job_.layoutDoc;
    char16_t* expanded = page < 0 ? trvDocExpandTextC(doc, job_.style, text, &length)
                                  : trvPageExpandTextC(trvDocGetPage(doc, page), job_.style, text, &length);
    if (!expanded) return "error " + std::to_string(trvGetError()) + ": " + trvGetErrorMsg();
    return utf8(taken(expanded));
  }

  ExportJob job_{};
};

TEST_F(DocMacrosTest, PagesAndTheirLabels) {
  EXPECT_EQ(expand("[PAGENUM]|[PAGENUM 5]|[PAGENUM -20]|[PAGECOUNT]", 1), "02|04|01|4");
  EXPECT_EQ(expand("[PAGELABEL]", 0), "iv");
  EXPECT_EQ(expand("[PAGELABEL]", 1), "v");
  EXPECT_EQ(expand("[PAGELABEL]", 2), "AA");
  EXPECT_EQ(expand("[PAGELABEL]", 3), "App-1");
  EXPECT_EQ(expand("[PAGENUM]"), "error 25: Macro PAGENUM macro out of scope, no active page in [PAGENUM]");
  EXPECT_EQ(expand("[PAGELABEL]"), "error 25: Macro PAGELABEL macro out of scope, no active page in [PAGELABEL]");
}

TEST_F(DocMacrosTest, InformationThroughTheFormatsEscapes) {
  // TITLE decodes the text string; its markup characters are escaped as
  // the format escapes text; KEY writes the entry's bytes.
  EXPECT_EQ(expand("[TITLE]|[AUTHOR]|[MODIFIED]"), "Caf\xc3\xa9|Ann &amp; Bo|");
  EXPECT_EQ(expand("[CREATED '%d %B %Y']"), "31 January 2024");
  EXPECT_EQ(expand("[KEY Author]"), "Ann &amp; Bo");
  EXPECT_EQ(expand("[KEY]"), "error 10: Macro Missing parameters from macro 'KEY' in [KEY]");
}

TEST_F(DocMacrosTest, FileNamesAndPositions) {
  EXPECT_EQ(expand("[FILENAME]|[CLEAN_FILENAME]|[HTTP_SAFE [FILENAME]]"), "a(1)b&c.v2|a(1)b_c.v2|a(1)b26c.v2");
  // A US Letter page: 612 by 792 points, 8.5 inches wide.
  EXPECT_EQ(expand("[PAGEWIDTH]|[PAGEHEIGHT in]|[PAGEWIDTH tw]", 0), "612.00|11.00|12240");
  EXPECT_EQ(expand("[POSX 0]", 0), "error 12: Macro Invalid argument: 0 in [POSX 0]");
}

}  // namespace
}  // namespace folvo::test
