// Export Articles: each article thread written in the order its beads lead
// (not the order the page reads in), one file or a file per article, the
// article heads naming each thread, read back by Python's HTML reader and
// checked by tidy; the Open eBook package lists the articles; a cancel
// leaves nothing; the thread look-ups refuse an index beyond the threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "analysis/services/analysis_services.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "doc/annotitems/annot_item_services.h"
#include "export/job/export_job.h"
#include "export/job/export_run.h"
#include "export/services/export_services.h"
#include "export/threads/thread_items.h"
#include "export/textstyle/encodings.h"
#include "export_job_fixture.h"
#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// What a reader sees of an HTML file (Python's html.parser).
std::string articleReaderText(const std::filesystem::path& file) {
  const std::filesystem::path script = sourceDir() / "tests/support/html_check.py";
  return runCommand("python3 " + shellQuote(script.string()) + " text " + shellQuote(file.string()), 60).output;
}

// Where each of `words` stands in `text`, in order; npos for a missing one.
std::vector<std::size_t> placesOf(const std::string& text, const std::vector<std::string>& words) {
  std::vector<std::size_t> places;
  for (const std::string& word : words) places.push_back(text.find(word));
  return places;
}

void expectInOrder(const std::string& text, const std::vector<std::string>& words) {
  const std::vector<std::size_t> places = placesOf(text, words);
  for (std::size_t i = 0; i < words.size(); ++i) {
    ASSERT_NE(places[i], std::string::npos) << words[i] << " missing from:\n" << text;
    if (i > 0) {
      EXPECT_LT(places[i - 1], places[i]) << words[i - 1] << " before " << words[i] << " in:\n" << text;
    }
  }
}

int cancelArticlesAtOnce(void*) { return 1; }

class ExportArticlesTest : public ExportJobTest {
 protected:
  // Three pages. The first thread, "First story", reads the right column
  // of page 1 before its left column, then page 3; the second, "Second
  // story", is page 2. The page itself reads left column first.
  std::filesystem::path threadPdf() {
    const std::string font =
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >>";
    PdfBuilder builder;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R /Threads [20 0 R 30 0 R] >>")
        .object(2, "<< /Type /Pages /Kids [10 0 R 12 0 R 14 0 R] /Count 3 /MediaBox [0 0 612 792] >>")
        .object(3, font)
        .object(10, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R /B [21 0 R 22 0 R] >>")
        .stream(11, "<< >>",
                "BT /F1 10 Tf 72 700 Td (Leftcolumn alphaword starts here) Tj ET\n"
                "BT /F1 10 Tf 72 686 Td (and alphaend closes it) Tj ET\n"
                "BT /F1 10 Tf 350 700 Td (Rightcolumn bravoword comes first) Tj ET\n"
                "BT /F1 10 Tf 350 686 Td (in the article bravoend) Tj ET\n")
        .object(12, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 13 0 R /B [31 0 R] >>")
        .stream(13, "<< >>", "BT /F1 10 Tf 72 700 Td (Secondthread deltaword alone) Tj ET\n")
        .object(14, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 15 0 R /B [23 0 R] >>")
        .stream(15, "<< >>", "BT /F1 10 Tf 72 700 Td (Lastpage charlieword ends the story) Tj ET\n")
        .object(20, "<< /F 21 0 R /I << /Title (First story) >> >>")
        .object(21, "<< /T 20 0 R /N 22 0 R /V 23 0 R /P 10 0 R /R [340 660 600 720] >>")
        .object(22, "<< /T 20 0 R /N 23 0 R /V 21 0 R /P 10 0 R /R [60 660 320 720] >>")
        .object(23, "<< /T 20 0 R /N 21 0 R /V 22 0 R /P 14 0 R /R [60 660 600 720] >>")
        .object(30, "<< /F 31 0 R /I << /Title (Second story) >> >>")
        .object(31, "<< /T 30 0 R /N 31 0 R /V 31 0 R /P 12 0 R /R [60 660 600 720] >>")
        .trailer("/Root 1 0 R");
    return builder.write(scratch_ / "threads.pdf");
  }

  ExportJob articleJob(int type, const std::string& out = "out.html") {
    ExportJob job = textJob(threadPdf(), out);
    job.type = type;
    job.lastPage = 2;
    return job;
  }

  static int runArticles(ExportJob* job) {
    const int rc = exportArticlesRun(job);
    freeEncodings(job);
    return rc;
  }
};

TEST_F(ExportArticlesTest, OneFileFollowsEachThreadsBeads) {
  const bool tidy = programAvailable("tidy");
  for (int type : {kExportSimpleHtml, kExportHtml32, kExportHtml4, kExportHtml4Css}) {
    SCOPED_TRACE("type " + std::to_string(type));
    ExportJob job = articleJob(type);
    ASSERT_EQ(runArticles(&job), 0) << trvGetErrorMsg();
    EXPECT_EQ(writtenFiles(), std::vector<std::string>{"out.html"});
    const std::string text = articleReaderText(scratch_ / "out.html");
    expectInOrder(text, {"First story", "bravoword", "bravoend", "alphaword", "alphaend", "charlieword", "Second story",
                         "deltaword"});
    if (tidy) {
      const CommandResult check = runCommand("tidy -q -e " + shellQuote((scratch_ / "out.html").string()) + " 2>&1", 60);
      EXPECT_EQ(check.output.find("Error:"), std::string::npos) << check.output;
    }
    std::filesystem::remove(scratch_ / "out.html");
  }
}

TEST_F(ExportArticlesTest, AFilePerArticleNamedByItsNumber) {
  ExportJob job = articleJob(kExportHtml4);
  job.filePerPage = 1;
  ASSERT_EQ(runArticles(&job), 0) << trvGetErrorMsg();
  const std::vector<std::string> expected = {"threads_T01.html", "threads_T02.html"};
  std::vector<std::string> files = writtenFiles();
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files, expected);
  const std::string first = articleReaderText(scratch_ / expected[0]);
  expectInOrder(first, {"bravoword", "alphaword", "charlieword"});
  EXPECT_EQ(first.find("deltaword"), std::string::npos);
  EXPECT_NE(readWhole(scratch_ / expected[0]).find("<TITLE>01: First story</TITLE>"), std::string::npos);
  EXPECT_NE(articleReaderText(scratch_ / expected[1]).find("deltaword"), std::string::npos);
}

// Where the output is a folder (no file name: HTML 4 CSS with layout, whose
// pages would be a file each), each article is a file of the folder.
TEST_F(ExportArticlesTest, AFolderOutputGetsAFilePerArticle) {
  ExportJob job = articleJob(kExportHtml4Css, "");
  job.layout = 1;
  ASSERT_EQ(runArticles(&job), 0) << trvGetErrorMsg();
  std::vector<std::string> files = writtenFiles();
  EXPECT_NE(std::find(files.begin(), files.end(), "threads_T01.html"), files.end()) << files.size();
  EXPECT_NE(std::find(files.begin(), files.end(), "threads_T02.html"), files.end());
  EXPECT_NE(articleReaderText(scratch_ / "threads_T02.html").find("deltaword"), std::string::npos);
}

// The package names each article's document, in the spine's order.
TEST_F(ExportArticlesTest, TheEbookPackageListsTheArticles) {
  ExportJob job = articleJob(kExportOeb, "out.htm");
  job.filePerPage = 1;
  ASSERT_EQ(runArticles(&job), 0) << trvGetErrorMsg();
  const std::string package = readWhole(scratch_ / "threads.opf");
  ASSERT_FALSE(package.empty()) << "no package";
  for (const char* entry : {"<item id=\"article1\" href=\"threads_T01.htm\"", "<item id=\"article2\" href=\"threads_T02.htm\"",
                            "<itemref idref=\"article1\" />\n\t\t<itemref idref=\"article2\" />"})
    EXPECT_NE(package.find(entry), std::string::npos) << entry << " missing from:\n" << package;
  EXPECT_EQ(package.find("idref=\"page"), std::string::npos) << package;
  EXPECT_NE(articleReaderText(scratch_ / "threads_T01.htm").find("charlieword"), std::string::npos);
}

TEST_F(ExportArticlesTest, ACancelLeavesNothingAndNoThreadsIsSaid) {
  ExportJob job = articleJob(kExportHtml4);
  job.progressCancel = cancelArticlesAtOnce;
  EXPECT_EQ(runArticles(&job), kErrUserCancel);
  EXPECT_EQ(writtenFiles(), std::vector<std::string>());
  ExportJob plain = textJob(writePdf({{{"no threads here", 72, 700}}}), "plain.html");
  plain.type = kExportHtml4;
  EXPECT_EQ(runArticles(&plain), kErrDoesNotExist);
  EXPECT_STREQ(trvGetErrorMsg(), "The document has no article threads");
  EXPECT_EQ(writtenFiles(), std::vector<std::string>());
}

// The thread look-ups over a layout document: a thread without pictures
// gives none without an error and becomes current; an index beyond the
// threads is refused.
TEST_F(ExportArticlesTest, ThreadImagesOfEachThread) {
  ASSERT_EQ(trvExportJoinToolkit() || trvAnalysisJoinToolkit() || trvDocJoinToolkit(), 0);
  ASSERT_EQ(ravlinInit(nullptr, nullptr, nullptr, nullptr), 0) << trvGetErrorMsg();
  TRVDoc* doc = trvDocCreate(threadPdf().c_str(), 0, nullptr);
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  int32_t count = -1;
  EXPECT_EQ(trvDocGetThreadImages(doc, 1, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(trvGetError(), 0);
  EXPECT_EQ(doc->currentThread, 1);
  EXPECT_EQ(trvDocGetThreadImages(doc, 2, &count), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "Doc has only 2 threads");
  trvDocFree(doc);
  ravlinTerm();
}

}  // namespace
}  // namespace folvo::test
