#pragma once
// Export jobs over hand-made documents and real files: the job filled as
// the Export As command fills it for plain text, run, and its file read.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "export/job/export_job.h"
#include "support/text_pages/text_page_filter.h"

namespace folvo::test {

// A line of text shown at (x, y) in 10-point Helvetica.
struct TextAt {
  std::string text;
  float x;
  float y;
};

class ExportJobTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A one-page-per-entry PDF of Letter pages in the scratch folder.
  std::filesystem::path writePdf(const std::vector<std::vector<TextAt>>& pages, const std::string& name = "in.pdf");
  // A plain-text job over `pdf` writing `out` in the scratch folder, every
  // page; `out` may be replaced (the save question agreed), nothing else.
  ExportJob textJob(const std::filesystem::path& pdf, const std::string& out = "out.txt");
  // Runs the job (its encodings table freed afterwards): its result.
  static int runJob(ExportJob* job);
  // The files of the scratch folder other than the input PDFs.
  std::vector<std::string> writtenFiles() const;

  std::filesystem::path scratch_;
  std::list<std::string> sourcePaths_;  // what the jobs' source paths point at
};

// The first `pages` pages of a corpus file (from 0) that the filter takes,
// by default those that show text and nothing else: pdftotext also writes
// the text of annotations and fields, which are not page content.
std::vector<int> corpusTextPages(const std::filesystem::path& pdf, int pages,
                                 bool (*takes)(FPPage*) = textPageToCompare);

// The whole file; empty when it cannot be read.
std::string readWhole(const std::filesystem::path& path);

}  // namespace folvo::test
