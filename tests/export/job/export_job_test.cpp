// Export jobs of plain text end to end: the words of a page in reading
// order with its paragraphs, words broken at line ends joined, and the
// failures that must leave no file behind.
#include <gtest/gtest.h>

#include "core/base/error_status.h"
#include "export/job/export_run.h"
#include "export_job_fixture.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Ten lines of a column of text from `top` down, each "<word> <n>".
std::vector<TextAt> column(const std::string& word, float x, float top, int lines) {
  std::vector<TextAt> out;
  for (int i = 0; i < lines; ++i) out.push_back({word + " line " + std::to_string(i + 1), x, top - 12.0f * i});
  return out;
}

std::vector<TextAt> joined(std::vector<TextAt> a, const std::vector<TextAt>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

int cancelAtOnce(void*) { return 1; }

TEST_F(ExportJobTest, TwoColumnsAreWrittenColumnByColumn) {
  const auto pdf = writePdf({joined(column("left", 72, 700, 10), column("right", 330, 700, 10))});
  ExportJob job = textJob(pdf);
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  const std::string text = readWhole(scratch_ / "out.txt");
  const std::size_t lastLeft = text.rfind("left line 10"), firstRight = text.find("right line 1 ");
  ASSERT_NE(lastLeft, std::string::npos) << text;
  ASSERT_NE(firstRight, std::string::npos) << text;
  EXPECT_LT(lastLeft, firstRight) << text;
  EXPECT_EQ(text.find("left line 1 left line 2 "), text.find("left line 1 ")) << text;
}

TEST_F(ExportJobTest, ParagraphsAreParted) {
  std::vector<TextAt> lines = column("first", 72, 700, 3);
  const std::vector<TextAt> second = column("second", 72, 640, 3);
  lines.insert(lines.end(), second.begin(), second.end());
  ExportJob job = textJob(writePdf({lines}));
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  const std::string text = readWhole(scratch_ / "out.txt");
  EXPECT_NE(text.find("first line 3\r\n\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("second line 1 second line 2 second line 3"), std::string::npos) << text;
}

TEST_F(ExportJobTest, WordsBrokenAtLineEndsAreJoined) {
  const std::vector<TextAt> lines = {{"Some inform-", 72, 700}, {"ation here and a well-", 72, 688}, {"known end", 72, 676}};
  const auto words = assembledDataFile("Folvo.dat");
  if (words.empty()) GTEST_SKIP() << "the word list is not assembled";
  ExportJob job = textJob(writePdf({lines}));
  job.wordListPath = words.c_str();
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  const std::string text = readWhole(scratch_ / "out.txt");
  // A common suffix joins without its hyphen; two words that make none
  // together keep the hyphen and lose the line break all the same.
  EXPECT_NE(text.find("Some information here and a well-known end"), std::string::npos) << text;
}

TEST_F(ExportJobTest, PageRangeAndSeparators) {
  const auto pdf = writePdf({{{"page one", 72, 700}}, {{"page two", 72, 700}}, {{"page three", 72, 700}}});
  ExportJob job = textJob(pdf);
  job.firstPage = 1;
  job.lastPage = 2;
  job.separatorOn = 1;
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  const std::string text = readWhole(scratch_ / "out.txt");
  const std::string rule(38, '-');
  EXPECT_EQ(text, rule + "\r\npage two\r\n\r\nPAGE END\r\n" + rule + "\r\npage three\r\n\r\nPAGE END\r\n");
}

TEST_F(ExportJobTest, ExtractionDeniedFailsWithoutAFile) {
  if (!programAvailable("qpdf")) GTEST_SKIP() << "qpdf missing";
  const auto plain = writePdf({{{"secret words", 72, 700}}}, "plain.pdf");
  const auto locked = scratch_ / "locked.pdf";
  const CommandResult made = runCommand("qpdf --allow-weak-crypto --encrypt '' owner 128 --extract=n --use-aes=n -- " +
                                        shellQuote(plain.string()) + " " + shellQuote(locked.string()));
  ASSERT_EQ(made.status, 0);
  ExportJob job = textJob(locked);
  EXPECT_EQ(runJob(&job), kErrReadFailed);
  EXPECT_STREQ(trvGetErrorMsg(), "locked.pdf is protected. Extraction is not permitted");
  EXPECT_EQ(writtenFiles(), std::vector<std::string>());
}

TEST_F(ExportJobTest, CancelLeavesNoFile) {
  ExportJob job = textJob(writePdf({column("many", 72, 700, 20), column("more", 72, 700, 20)}));
  job.lastPage = 1;
  job.progressCancel = cancelAtOnce;
  EXPECT_EQ(runJob(&job), kErrUserCancel);
  EXPECT_EQ(writtenFiles(), std::vector<std::string>());
}

TEST_F(ExportJobTest, NumbersThatAreNoTypeAreRefused) {
  const auto pdf = writePdf({{{"words", 72, 700}}});
  const struct {
    int type;
    int code;
  } rows[] = {{12, kErrInvalidArgument}, {-2, kErrInvalidArgument}};
  for (const auto& row : rows) {
    ExportJob job = textJob(pdf);
    job.type = row.type;
    EXPECT_EQ(runJob(&job), row.code) << "type " << row.type;
    EXPECT_EQ(writtenFiles(), std::vector<std::string>()) << "type " << row.type;
  }
}

// Link gathering belongs to types 1 to 7: asked of plain text (as every
// Export As preset asks) it does not stop the job; HTML gathers them.
TEST_F(ExportJobTest, LinkGatheringRunsWhereLinksAreGathered) {
  const auto pdf = writePdf({{{"words", 72, 700}}});
  ExportJob text = textJob(pdf);
  text.gatherLinks = 1;
  EXPECT_EQ(runJob(&text), 0) << trvGetErrorMsg();
  EXPECT_NE(readWhole(scratch_ / "out.txt").find("words"), std::string::npos);
  ExportJob html = textJob(pdf, "out.html");
  html.type = kExportHtml32;
  html.gatherLinks = 1;
  EXPECT_EQ(runJob(&html), 0) << trvGetErrorMsg();
  EXPECT_NE(readWhole(scratch_ / "out.html").find("words"), std::string::npos);
}

// Whether a job writes, asked before it runs (the Export As dialog offers
// only such formats), is what running it does: every type, alone and with
// each option that needs a writer of its own.
TEST_F(ExportJobTest, AJobWritesExactlyWhenItSaysItWill) {
  const auto pdf = writePdf({{{"words", 72, 700}}});
  const struct {
    const char* option;
    void (*set)(ExportJob*);
  } options[] = {
      {"none", [](ExportJob*) {}},
      {"full-page pictures", [](ExportJob* job) { job->imagesOnly = 1; }},
      {"bookmarks", [](ExportJob* job) { job->bookmarksOn = 1; }},
      {"links", [](ExportJob* job) { job->gatherLinks = 1; }},
      {"frames", [](ExportJob* job) { job->frames = 1; }},
  };
  for (int type = -1; type <= kExportSylk + 1; ++type)
    for (const auto& option : options) {
      ExportJob job = textJob(pdf);
      job.type = type;
      option.set(&job);
      const bool says = exportJobWrites(&job, kExportPageMode);
      const int rc = runJob(&job);
      EXPECT_EQ(says, rc == 0) << "type " << type << " with " << option.option << ": " << rc;
      EXPECT_EQ(std::filesystem::exists(scratch_ / "out.txt"), rc == 0) << "type " << type << " " << option.option;
      // Everything the run wrote goes, so that the next run replaces nothing.
      for (const auto& entry : std::filesystem::directory_iterator(scratch_))
        if (entry.path() != pdf) std::filesystem::remove_all(entry.path());
    }
}

TEST_F(ExportJobTest, AFolderThatCannotBeWrittenFails) {
  ExportJob job = textJob(writePdf({{{"words", 72, 700}}}));
  std::snprintf(job.folder, sizeof job.folder, "%s", (scratch_ / "missing").c_str());
  EXPECT_EQ(runJob(&job), kErrCreateFailed);
  EXPECT_EQ(writtenFiles(), std::vector<std::string>());
}

}  // namespace
}  // namespace folvo::test
