// The bookmarks list of a plain-text export: the headings of a paper
// without an outline listed before its pages, one title a line.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "core/base/error_status.h"
#include "export_job_fixture.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

TEST_F(ExportJobTest, TextListsTheHeadingsBeforeThePages) {
  const std::filesystem::path paper = corpusDir() / "pdfjs/tracemonkey_with_annotations.pdf";
  if (!std::filesystem::exists(paper)) GTEST_SKIP() << "no corpus";
  ExportJob job = textJob(paper);
  job.firstPage = 0;
  job.lastPage = 3;
  job.bookmarksOn = 1;
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  const std::string text = readWhole(scratch_ / "out.txt");
  // The title (its centred second line continues its paragraph, so the
  // first line heads it), the headings of the pages exported in order, a
  // blank line, then the first page's text.
  const std::string list =
      "Trace-based Just-in-Time Type Specialization for Dynamic\r\nAbstract\r\n1. Introduction\r\n"
      "2. Overview: Example Tracing Run\r\n3. Trace Trees\r\n\r\n";
  ASSERT_EQ(text.substr(0, list.size()), list) << text.substr(0, 600);
  EXPECT_EQ(text.find("Trace-based", list.size()), list.size());
  EXPECT_NE(text.find("1. Introduction", list.size()), std::string::npos) << "the page text keeps its heading";
  EXPECT_EQ(text.find("4. Nested Trace Tree Formation"), std::string::npos) << "a heading of a page outside the range";
}

// In HTML each heading of the list carries one anchor, the one its entry
// leads to: every anchor of the file is linked from somewhere.
TEST_F(ExportJobTest, EachListedHeadingHasOneAnchor) {
  const std::filesystem::path paper = corpusDir() / "pdfjs/tracemonkey_with_annotations.pdf";
  if (!std::filesystem::exists(paper)) GTEST_SKIP() << "no corpus";
  ExportJob job = textJob(paper, "out.html");
  job.type = kExportHtml4;
  job.lastPage = 1;
  job.bookmarksOn = 1;
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  const std::string html = readWhole(scratch_ / "out.html");
  std::set<std::string> anchors, linked;
  for (std::size_t at = html.find("name=\"t"); at != std::string::npos; at = html.find("name=\"t", at + 1))
    if (std::isdigit(static_cast<unsigned char>(html[at + 7])))  // a target's, not the list's own "toc"
      anchors.insert(html.substr(at + 6, html.find('"', at + 6) - at - 6));
  for (std::size_t at = html.find("href=\"#t"); at != std::string::npos; at = html.find("href=\"#t", at + 1))
    linked.insert(html.substr(at + 7, html.find('"', at + 7) - at - 7));
  EXPECT_GE(linked.size(), 3u) << html.substr(0, 2000);
  for (const std::string& anchor : anchors) EXPECT_EQ(linked.count(anchor), 1u) << anchor << " is linked from nowhere";
}

TEST_F(ExportJobTest, BookmarksOutsideASinglePlainTextFileAreRefused) {
  const auto pdf = writePdf({{{"words", 72, 700}}});
  ExportJob sylk = textJob(pdf, "out.slk");
  sylk.type = kExportSylk;
  sylk.bookmarksOn = 1;
  EXPECT_EQ(runJob(&sylk), kErrNotAvailable);
  ExportJob perPage = textJob(pdf);
  perPage.filePerPage = 1;
  perPage.bookmarksOn = 1;
  EXPECT_EQ(runJob(&perPage), kErrNotAvailable);
  EXPECT_EQ(writtenFiles(), std::vector<std::string>());
}

TEST_F(ExportJobTest, ADocumentWithoutHeadingsGetsNoList) {
  ExportJob job = textJob(writePdf({{{"just body words", 72, 700}}}));
  job.bookmarksOn = 1;
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  EXPECT_EQ(readWhole(scratch_ / "out.txt").rfind("just body words", 0), 0u);
}

}  // namespace
}  // namespace folvo::test
