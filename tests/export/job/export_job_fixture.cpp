/*
 * Builds small PDFs, fills and runs export jobs over them, and reads back what they wrote, all
 * inside one scratch folder per test. A test passes the path from writePdf to textJob, adjusts the
 * job it gets back, hands it to runJob and then looks at the folder. The job only points at its
 * source path, so the fixture holds that string and must outlive the job. corpusTextPages stands
 * apart: it opens an existing PDF and picks pages through a filter.
 */
#include "export_job_fixture.h"

#include <fstream>
#include <sstream>

#include <algorithm>

#include "analysis/services/analysis_services.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_layers.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "export/job/export_run.h"
#include "export/services/export_services.h"
#include "export/textstyle/encodings.h"
#include "support/pdf_builder.h"
#include "support/text_pages/text_page_filter.h"
#include "support/test_paths.h"

namespace folvo::test {

void ExportJobTest::SetUp() {
  scratch_ = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

void ExportJobTest::TearDown() {
  while (ravlinIsStarted()) ravlinTerm();
  trvJoinExportServices(nullptr);
  trvJoinAnalysisServices(nullptr);
  trvJoinDocServices(nullptr);
  std::filesystem::remove_all(scratch_);
}

std::filesystem::path ExportJobTest::writePdf(const std::vector<std::vector<TextAt>>& pages, const std::string& name) {
  PdfBuilder builder;
  std::string kids;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Page i takes object 10 + 2i and its content the next number: the second page is 12 with
    // content 13. Objects 1 to 3 stay free for the shared ones below.
    const int page = 10 + 2 * static_cast<int>(i);
    kids += std::to_string(page) + " 0 R ";
    std::string content;
    // Tm sets an absolute position, so lines may come in any order. The text goes in unescaped, so
    // parentheses and backslashes keep their PDF meaning.
    for (const TextAt& line : pages[i])
      content += "BT /F1 10 Tf 1 0 0 1 " + std::to_string(line.x) + " " + std::to_string(line.y) + " Tm (" + line.text +
                 ") Tj ET\n";
    builder.object(page, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents " + std::to_string(page + 1) + " 0 R >>");
    builder.stream(page + 1, "<< >>", content);
  }
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) +
                     " /MediaBox [0 0 612 792] >>")
      .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >>")
      .trailer("/Root 1 0 R");
  return builder.write(scratch_ / name);
}

ExportJob ExportJobTest::textJob(const std::filesystem::path& pdf, const std::string& out) {
  ExportJob job{};
  job.type = kExportPlainText;
  job.textOn = 1;
  job.analysisBit0 = 1;
  job.encodingIndex = kDefaultEncodingIndex;
  // Pages count from 0 and the last is included: this is the first page alone, and a test over
  // more must raise lastPage.
  job.firstPage = 0;
  job.lastPage = 0;
  job.sourcePath = nullptr;
  std::snprintf(job.folder, sizeof job.folder, "%s", scratch_.c_str());
  std::snprintf(job.fileName, sizeof job.fileName, "%s", out.c_str());
  // Export As asks before it replaces the file it saves to: the job may.
  job.targetAgreed = 1;
  // A list never moves its elements, so pointers given to earlier jobs stay valid as more are
  // added.
  sourcePaths_.push_back(pdf.string());
  job.sourcePath = sourcePaths_.back().c_str();
  return job;
}

int ExportJobTest::runJob(ExportJob* job) {
  const int rc = exportJobRun(job);
  freeEncodings(job);
  return rc;
}

std::vector<std::string> ExportJobTest::writtenFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch_))
    if (entry.path().extension() != ".pdf") names.push_back(entry.path().filename().string());
  return names;
}

std::string readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<int> corpusTextPages(const std::filesystem::path& pdf, int pages, bool (*takes)(FPPage*)) {
  std::vector<int> found;
  if (!ravlinIsStarted() && (trvExportJoinToolkit() || trvAnalysisJoinToolkit() || trvDocJoinToolkit())) return found;
  if (ravlinInit(nullptr, nullptr, nullptr, nullptr) != 0) return found;
  {
    // The inner scope closes the document before ravlinTerm runs.
    OpenDocPtr doc(fpDocOpen(pdf.c_str()));
    for (int index = 0; doc && index < std::min(pages, static_cast<int>(doc->pageCount)); ++index)
      if (FPPage* page = fpDocGetPage(doc.get(), index); page && takes(page)) found.push_back(index);
  }
  ravlinTerm();
  return found;
}

}  // namespace folvo::test
