// Exports with a file per page: each page of the range in its own file,
// named after the document, and no file left behind by a job that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/base/error_status.h"
#include "export/job/export_run.h"
#include "export/job/page_file_names.h"
#include "export/textstyle/encodings.h"
#include "export_job_fixture.h"

namespace folvo::test {
namespace {

constexpr char kOddName[] = "a(1)b&c [x].pdf";

std::filesystem::path gPageFolder;

// Stops the job once it has begun a file in the folder (the page files
// are put in place only when the whole job succeeds).
int cancelAfterFirstFile(void*) {
  for (const auto& entry : std::filesystem::directory_iterator(gPageFolder))
    if (entry.path().extension() != ".pdf") return 1;
  return 0;
}

class ExportPageFilesTest : public ExportJobTest {
 protected:
  ExportJob pageFilesJob() {
    ExportJob job = textJob(writePdf({{{"page one", 72, 700}}, {{"page two", 72, 700}}, {{"page three", 72, 700}}}, kOddName));
    job.filePerPage = 1;
    job.lastPage = 2;
    std::snprintf(job.folder, sizeof job.folder, "%s", scratch_.c_str());
    job.fileName[0] = '\0';
    return job;
  }
};

TEST_F(ExportPageFilesTest, EachPageInAFileNamedAfterTheDocument) {
  ExportJob job = pageFilesJob();
  job.firstPage = 1;
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  // The name is cleaned: '&' becomes '_', brackets become parentheses.
  std::vector<std::string> files = writtenFiles();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"a(1)b_c (x)02.txt", "a(1)b_c (x)03.txt"}));
  const std::string two = readWhole(scratch_ / "a(1)b_c (x)02.txt"), three = readWhole(scratch_ / "a(1)b_c (x)03.txt");
  EXPECT_NE(two.find("page two"), std::string::npos) << two;
  EXPECT_EQ(two.find("page three"), std::string::npos) << two;
  EXPECT_NE(three.find("page three"), std::string::npos) << three;
}

TEST_F(ExportPageFilesTest, GriddedPagesInTheirOwnFiles) {
  ExportJob job = pageFilesJob();
  job.layout = 1;
  ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  EXPECT_EQ(writtenFiles().size(), 3u);
  EXPECT_NE(readWhole(scratch_ / "a(1)b_c (x)01.txt").find("page one"), std::string::npos);
}

TEST_F(ExportPageFilesTest, ACancelTakesAwayThePagesWritten) {
  ExportJob job = pageFilesJob();
  gPageFolder = scratch_;
  job.progressCancel = cancelAfterFirstFile;
  EXPECT_EQ(runJob(&job), kErrUserCancel) << trvGetErrorMsg();
  EXPECT_EQ(writtenFiles(), std::vector<std::string>());
}

TEST_F(ExportPageFilesTest, AFolderThatCannotBeWrittenFails) {
  ExportJob job = pageFilesJob();
  std::snprintf(job.folder, sizeof job.folder, "%s", (scratch_ / "missing").c_str());
  EXPECT_EQ(runJob(&job), kErrCreateFailed);
  // The failure names the page it stopped at.
  EXPECT_EQ(std::string(trvGetErrorMsg()).rfind("Page 1: Failed to create '", 0), 0u) << trvGetErrorMsg();
  EXPECT_EQ(writtenFiles(), std::vector<std::string>());
}

// A frameset belongs to the HTML types: plain text page files are written
// without an index.
TEST_F(ExportPageFilesTest, FramesMakeNoIndexOfPlainText) {
  ExportJob job = pageFilesJob();
  job.frames = 1;
  EXPECT_EQ(runJob(&job), 0) << trvGetErrorMsg();
  EXPECT_EQ(writtenFiles().size(), 3u);
}

TEST_F(ExportPageFilesTest, SingleAndSiteFileNames) {
  ExportJob job = pageFilesJob();
  ASSERT_EQ(exportJobStart(&job, kExportPageMode), 0) << trvGetErrorMsg();
  // Uncleaned but safe for a web address and an attribute: the brackets
  // stay, '&' is written as its code.
  EXPECT_EQ(pageFilePath(&job, -1), (scratch_ / "a(1)b26c [x].txt").string());
  EXPECT_EQ(pageFilePath(&job, 11), (scratch_ / "a(1)b_c (x)12.txt").string());
  std::string cover, index, bookmarks;
  makeSiteFileNames(&job, &cover, &index, &bookmarks);
  EXPECT_EQ(cover, "a(1)b_c (x)-Cover.txt");
  EXPECT_EQ(index, "a(1)b_c (x)-Index.txt");
  EXPECT_EQ(bookmarks, "a(1)b_c (x)-BkMrk.txt");
  exportJobEnd(&job);
  freeEncodings(&job);
}

// A backslash is a character of a document's name, not a folder's end: the
// names made from it keep what stands before it. The single file's name
// escapes what would end or redirect a web address, not '<' and '>'.
TEST_F(ExportPageFilesTest, ABackslashInTheDocumentsNameIsKept) {
  ExportJob job = textJob(writePdf({{{"page one", 72, 700}}}, "x\\y<z>.pdf"));
  std::snprintf(job.folder, sizeof job.folder, "%s", scratch_.c_str());
  ASSERT_EQ(exportJobStart(&job, kExportPageMode), 0) << trvGetErrorMsg();
  EXPECT_EQ(pageFilePath(&job, -1), (scratch_ / "x5cy<z>.txt").string());
  EXPECT_EQ(pageFilePath(&job, 0), (scratch_ / "x_y_z_01.txt").string());
  exportJobEnd(&job);
  freeEncodings(&job);
}

}  // namespace
}  // namespace folvo::test
