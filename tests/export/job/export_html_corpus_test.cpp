// HTML of real pages read back by independent readers, each HTML type and
// the two layout forms, a file per page: tidy finds no error in any page
// file (warnings are allowed: the styles' markup earns some, such as
// "inserting implicit <small>" around the bookmarks list and "trimming
// empty <p>"); the text a reader sees (Python's html.parser) holds
// pdftotext's words in order by the measure of word_order.h on 90% of the
// text pages; every internal link of the site leads to a file and an
// anchor that exist, and every picture named by an <img> exists and is a
// valid PNG (pngcheck).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "export/job/export_job.h"
#include "export_job_fixture.h"
#include "support/corpus_manifest.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "word_order.h"

namespace folvo::test {
namespace {

constexpr double kHtmlPageShare = 0.90;
constexpr std::size_t kHtmlTextPageWords = 20;
constexpr int kBenchHtmlPages = 6;
constexpr int kCorpusHtmlPages = 2;

// The forms an HTML export takes.
struct HtmlForm {
  const char* name;
  int type;
  int layout;
};
constexpr HtmlForm kHtmlForms[] = {{"simple HTML", kExportSimpleHtml, 0}, {"HTML 3.2", kExportHtml32, 0},
                                   {"HTML 4", kExportHtml4, 0},           {"HTML 4 CSS", kExportHtml4Css, 0},
                                   {"table layout", kExportHtml4, 1},     {"positioned layout", kExportHtml4Css, 1}};

bool toolsPresent() { return programAvailable("tidy") && programAvailable("pdftotext") && programAvailable("pngcheck"); }

std::string htmlCheck(const std::string& arguments, int seconds = 120) {
  const std::filesystem::path script = sourceDir() / "tests/support/html_check.py";
  return runCommand("python3 " + shellQuote(script.string()) + " " + arguments, seconds).output;
}

// The records of html_check.py's forms: each its length in bytes on a
// line, then its bytes.
std::vector<std::string> framedRecords(const std::string& output) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at < output.size();) {
    const std::size_t end = output.find('\n', at);
    if (end == std::string::npos) break;
    const std::size_t length = std::strtoul(output.c_str() + at, nullptr, 10);
    records.push_back(output.substr(end + 1, length));
    at = end + 1 + length;
  }
  return records;
}

// The errors tidy reports in a file, one a line.
std::string tidyErrors(const std::filesystem::path& file) {
  std::istringstream lines(runCommand("tidy -q -e " + shellQuote(file.string()), 60).output);
  std::string errors;
  for (std::string line; std::getline(lines, line);)
    if (line.find("Error:") != std::string::npos) errors += "\n    " + line;
  return errors;
}

class ExportHtmlCorpusTest : public ExportJobTest {
 protected:
  struct Tally {
    int pages = 0;
    int agreeing = 0;
    int files = 0;
    std::string report;
  };

  // The export of pages `first` to `last` in `form`, a file per page with
  // the pictures, into its own folder: its page files in page order.
  std::vector<std::filesystem::path> exportForm(const std::filesystem::path& pdf, const HtmlForm& form, int first,
                                                int last, Tally* tally, const std::string& what) {
    const std::filesystem::path folder = scratch_ / (std::to_string(form.type) + "-" + std::to_string(form.layout));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ExportJob job = textJob(pdf);
    job.type = form.type;
    job.layout = form.layout;
    job.filePerPage = 1;
    job.gatherLinks = 1;
    job.picturesOn = 1;
    job.pictureKind = kPictureKindPng;
    job.resolutionMode = kResolutionByIndex;
    job.navigationBar = 1;
    job.prevLabel = u"Previous";
    job.firstLabel = u"First";
    job.nextLabel = u"Next";
    job.firstPage = first;
    job.lastPage = last;
    std::snprintf(job.folder, sizeof job.folder, "%s", folder.c_str());
    const int rc = runJob(&job);
    std::vector<std::filesystem::path> files;
    if (rc != 0) {
      tally->report += "\n  " + what + " " + form.name + ": export failed " + std::to_string(rc);
      return files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".html") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  }

  // tidy's errors in each page file, and what html_check.py's links found.
  void checkFiles(const std::vector<std::filesystem::path>& files, const std::string& links, const std::string& what,
                  Tally* tally) {
    for (const auto& file : files) {
      ++tally->files;
      const std::string errors = tidyErrors(file);
      if (!errors.empty()) tally->report += "\n  " + what + " " + file.filename().string() + ": tidy" + errors;
    }
    if (files.empty()) return;
    std::istringstream lines(links);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("checked ", 0) != 0) tally->report += "\n  " + what + ": " + line;
  }

  // Each page file's words (html_check.py's text of the files) against
  // pdftotext's of its page.
  void compareWords(const std::filesystem::path& pdf, const std::vector<std::filesystem::path>& files,
                    const std::string& read, int first, const std::string& name, const std::string& what,
                    Tally* tally) {
    if (files.empty()) return;
    std::istringstream texts(read);
    std::string text;
    int index = first;
    for (std::string line;; ++index) {
      text.clear();
      bool more = false;
      while ((more = static_cast<bool>(std::getline(texts, line))) && line != "\f") text += line + "\n";
      comparePage(pdf, name, index, text, what, tally);
      if (!more) break;
    }
  }

  // pdftotext's text of page `page`, read once for all the forms.
  const CommandResult& pageText(const std::filesystem::path& pdf, int page) {
    const auto key = std::make_pair(pdf.string(), page);
    auto known = pageTexts_.find(key);
    if (known != pageTexts_.end()) return known->second;
    const std::string p = std::to_string(page);
    return pageTexts_[key] = runCommand("pdftotext -q -f " + p + " -l " + p + " " + shellQuote(pdf.string()) + " -", 30);
  }

  void comparePage(const std::filesystem::path& pdf, const std::string& name, int index, const std::string& text,
                   const std::string& what, Tally* tally) {
    if (readingOrderExempt(name, index + 1)) return;
    const CommandResult& oracle = pageText(pdf, index + 1);
    const Words theirs = wordsOf(oracle.output);
    if (oracle.status != 0 || theirs.size() < kHtmlTextPageWords) return;
    const double share = shareInOrder(wordsOf(text), theirs);
    ++tally->pages;
    if (share >= kWordShareInOrder) {
      ++tally->agreeing;
      return;
    }
    char line[256];
    std::snprintf(line, sizeof line, "\n  %s page %d: %.3f of %zu words in order", what.c_str(), index + 1, share,
                  theirs.size());
    tally->report += line;
  }

  // Every form exported first, then read back by one html_check.py run.
  void exportDocument(const std::filesystem::path& pdf, const std::string& name, int first, int last, Tally* tally) {
    std::vector<std::vector<std::filesystem::path>> files;
    std::string groups;
    for (const HtmlForm& form : kHtmlForms) {
      files.push_back(exportForm(pdf, form, first, last, tally, name));
      for (const auto& file : files.back()) groups += " " + shellQuote(file.string());
      groups += " --";
    }
    const std::vector<std::string> read = framedRecords(htmlCheck("forms" + groups, 6 * 120));
    EXPECT_EQ(read.size(), 2 * files.size()) << name << ": html_check.py forms";
    for (std::size_t i = 0; i < files.size() && 2 * i + 1 < read.size(); ++i) {
      const std::string what = name + " (" + kHtmlForms[i].name + ")";
      checkFiles(files[i], read[2 * i], what, tally);
      compareWords(pdf, files[i], read[2 * i + 1], first, name, what, tally);
    }
  }

  static void expectClean(const Tally& tally, const char* what) {
    std::printf("HTML export: %d of %d %s text pages agree with pdftotext, %d page files checked%s\n", tally.agreeing,
                tally.pages, what, tally.files, tally.report.c_str());
    EXPECT_GE(tally.agreeing, kHtmlPageShare * tally.pages) << tally.report;
    EXPECT_EQ(tally.report.find(": tidy"), std::string::npos) << "tidy errors" << tally.report;
    EXPECT_EQ(tally.report.find("broken link"), std::string::npos) << tally.report;
    EXPECT_EQ(tally.report.find(" picture "), std::string::npos) << tally.report;
    EXPECT_EQ(tally.report.find("export failed"), std::string::npos) << tally.report;
  }

 private:
  std::map<std::pair<std::string, int>, CommandResult> pageTexts_;
};

// The benchmark documents run as a suite of their own, beside the corpus.
class ExportHtmlBenchTest : public ExportHtmlCorpusTest {};

TEST_F(ExportHtmlBenchTest, BenchPagesReadBackInEveryForm) {
  const std::filesystem::path bench = benchDir();
  if (bench.empty()) GTEST_SKIP() << "no benchmark documents";
  if (!toolsPresent()) GTEST_SKIP() << "tidy, pdftotext or pngcheck missing";
  Tally tally;
  for (const char* name : {"fancyhdr.pdf", "encguide.pdf", "babel.pdf", "interface3.pdf", "hyperref.pdf", "source2e.pdf"})
    exportDocument(bench / name, name, 0, kBenchHtmlPages - 1, &tally);
  expectClean(tally, "bench");
  EXPECT_GT(tally.pages, 100);
}

// The outline's titles (as fvprobe outline lists them), in order, each a
// link to an anchor of the single file.
TEST_F(ExportHtmlBenchTest, BookmarksListTheOutlineInOrder) {
  const std::filesystem::path bench = benchDir();
  if (bench.empty()) GTEST_SKIP() << "no benchmark documents";
  if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
  for (const char* name : {"fancyhdr.pdf", "encguide.pdf"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path pdf = bench / name;
    std::istringstream outline(
        runCommand(shellQuote(probeProgram().string()) + " outline " + shellQuote(pdf.string()), 60, false).output);
    std::vector<std::string> titles;
    for (std::string line; std::getline(outline, line);) {
      const std::size_t start = line.find_first_not_of(' ');
      titles.push_back(line.substr(start, line.rfind('\t') - start));
    }
    ASSERT_GT(titles.size(), 5u);
    ExportJob job = textJob(pdf, "out.html");
    job.type = kExportHtml4;
    job.bookmarksOn = 1;
    const std::string info = runCommand(shellQuote(probeProgram().string()) + " info " + shellQuote(pdf.string()), 60, false).output;
    job.lastPage = std::stoi(info.substr(info.find("pages: ") + 7)) - 1;
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const std::string file = shellQuote((scratch_ / "out.html").string());
    std::istringstream toc(htmlCheck("toc " + file));
    std::vector<std::string> listed;
    for (std::string line; std::getline(toc, line);) {
      listed.push_back(line.substr(0, line.find('\t')));
      EXPECT_EQ(line.substr(line.find('\t') + 1, 2), "#t") << line;
    }
    EXPECT_EQ(listed, titles);
    const std::string links = htmlCheck("links " + file);
    EXPECT_EQ(links.rfind("checked ", 0), 0u) << "every bookmark and link finds its anchor:\n" << links;
  }
}

TEST_F(ExportHtmlCorpusTest, CorpusSamplePagesReadBackInEveryForm) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!toolsPresent()) GTEST_SKIP() << "tidy, pdftotext or pngcheck missing";
  const std::filesystem::path cmaps = assembledCMapDir();
  if (!cmaps.empty()) fpSetCMapDir(cmaps.c_str());
  Tally tally;
  for (const CorpusFile& file : files) {
    const std::vector<int> pages = corpusTextPages(file.full(), kCorpusHtmlPages);
    if (!pages.empty()) exportDocument(file.full(), file.path, pages.front(), pages.back(), &tally);
  }
  fpSetCMapDir(nullptr);
  expectClean(tally, "corpus");
  EXPECT_GE(tally.pages, 12);
}

}  // namespace
}  // namespace folvo::test
