// Plain text of real pages against pdftotext's (reading order, not
// layout): the words of each page compared as sequences, after Unicode
// compatibility normalisation (ligatures) and with words broken at line ends
// joined on both sides, and with the words that are numbers or punctuation
// alone left out on both: pdftotext reads a column of them (the page
// numbers of a table of contents, the line numbers of a listing, leader
// dots) as a block of its own, where the export reads the page row by row.
// Every text page (20 words or more in pdftotext, no annotations but links)
// must agree: 97% of pdftotext's words stand in the same order in ours. The
// pages where the two readings differ by design are exempt, each with why.
// The benchmark documents' first pages and the corpus sample's pages are
// read; `scripts/test.sh --full` reads every page of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/services/analysis_services.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "doc/annotitems/annot_item_services.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "export/services/export_services.h"
#include "export/job/export_run.h"
#include "export_job_fixture.h"
#include "nfkc_text.h"
#include "support/corpus_manifest.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "support/text_pages/text_page_filter.h"
#include "support/text_shortfalls.h"

namespace folvo::test {
namespace {

constexpr double kWordShare = 0.97;
constexpr std::size_t kTextPageWords = 20;
constexpr int kBenchSamplePages = 8;
constexpr int kCorpusSamplePages = 3;

using Words = std::vector<std::string>;

// Pages whose words have no one reading order, left out of the count.
struct ExemptPage {
  const char* file;
  int page;
  const char* why;
};
constexpr char kGrid[] =
    "label and value grids (each encoding's author, slots, example): a table, read cell by cell by the table pass "
    "that is not built; pdftotext reads the label column first";
constexpr char kMarginLabels[] =
    "command names set in the margin beside their descriptions: pdftotext reads each label with the line level with "
    "it, the export reads the labels as a column of their own";
constexpr ExemptPage kExempt[] = {
    {"encguide.pdf", 5, kGrid}, {"encguide.pdf", 6, kGrid}, {"encguide.pdf", 7, kGrid}, {"encguide.pdf", 8, kGrid},
    {"fancyhdr.pdf", 4, kMarginLabels},
    {"fancyhdr.pdf", 7, "a diagram of a page's parts: labels placed in a drawing"},
    {"fancyhdr.pdf", 8, kMarginLabels},
    {"pdfjs/XiaoBiaoSong.pdf", 1, kNoUnicode},
    {"normalized/pdfjs/issue16316.pdf", 1, "the analysis finds one galley of one word: the page's words are lost before the export"},
    {"normalized/pdfjs/issue5874.pdf", 1,
     "an Urdu font whose ToUnicode maps a few glyphs: pdftotext drops the others, the export writes the font's codes"},
    {"normalized/pypdf/026-latex-multicolumn/multicolumn.pdf", 1,
     "pdftotext reads the right column's first paragraph after the heading 'Abstract' level with it, before the left "
     "column"},
    {"pdfjs/issue14117.pdf", 1, "a form of labels and values: pdftotext reads the label column, then the values"},
    {"pdfjs/issue840.pdf", 2, "a timetable grid of acts and times: pdftotext reads it column by column"},
    {"pdfjs/issue7454.pdf", 1, "an insurance form's table of labels and amounts, read column by column by pdftotext"},
    {"pdfjs/Test-plusminus.pdf", 1, "a drawing's title block: labels placed in boxes of a drawing"},
    {"qpdf/form-filled-by-acrobat-out.pdf", 1, "a filled form: field values placed beside their labels"},
    {"normalized/pdfjs/issue6127.pdf", 3,
     "a form's notice in framed boxes, a brace 126 points high between its lines: pdftotext reads across the boxes"},
    {"pdfjs/issue14297.pdf", 1,
     "two financial statements side by side, tables of figures: pdftotext reads across both, the export each in turn"},
    {"pdfjs/issue2948.pdf", 1, kRotatedLetters},
    {"pdfjs/mixedfonts.pdf", 1,
     "a credit line set 1 point high: below the smallest size the analysis reads (the limit MinFontSize)"},
    {"pdfjs/tracemonkey_with_annotations.pdf", 3,
     "a code listing with a column of comments: pdftotext reads the code, then the comments; the export keeps each "
     "line with its comment"},
    {"pypdf/011-google-doc-document/google-doc-document.pdf", 1,
     "a table of countries: pdftotext reads its first two columns down, then the rest; the export reads it row by row"},
};

// The first `pages` pages of a file (from 0) whose reading order is compared.
std::vector<int> readingPages(const std::filesystem::path& pdf, int pages) {
  std::vector<int> found;
  if (!ravlinIsStarted() && (trvExportJoinToolkit() || trvAnalysisJoinToolkit() || trvDocJoinToolkit())) return found;
  if (ravlinInit(nullptr, nullptr, nullptr, nullptr) != 0) return found;
  {
    OpenDocPtr doc(fpDocOpen(pdf.c_str()));
    for (int index = 0; doc && index < std::min(pages, static_cast<int>(doc->pageCount)); ++index) {
      FPPage* page = fpDocGetPage(doc.get(), index);
      if (page && readingPageToCompare(page)) found.push_back(index);
      if (page) fpPageRelease(page);
    }
  }
  ravlinTerm();
  return found;
}

bool exempt(const std::string& name, int page) {
  return std::any_of(std::begin(kExempt), std::end(kExempt),
                     [&](const ExemptPage& e) { return name == e.file && page == e.page; });
}

bool endsWithHyphen(const std::string& word) {
  return !word.empty() && (word.back() == '-' || (word.size() >= 2 && word.compare(word.size() - 2, 2, "\xc2\xad") == 0));
}

bool numberOrPunctuation(const std::string& word) {
  return std::all_of(word.begin(), word.end(), [](char c) { return c >= 0 && !std::isalpha(static_cast<unsigned char>(c)); });
}

// The words of a text, hyphenated ones joined with what follows and every
// hyphen taken out, so both sides spell a broken word alike.
Words wordsOf(const std::string& text) {
  std::istringstream in(nfkcText(text));
  Words words;
  std::string pending;
  for (std::string word; in >> word;) {
    pending += word;
    if (endsWithHyphen(word)) continue;
    std::string plain;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      if (pending[i] == '-') continue;
      if (pending.compare(i, 2, "\xc2\xad") == 0) {
        ++i;
        continue;
      }
      plain += pending[i];
    }
    if (!plain.empty() && !numberOrPunctuation(plain)) words.push_back(plain);
    pending.clear();
  }
  if (!pending.empty()) words.push_back(pending);
  return words;
}

// The length of the longest common subsequence.
std::size_t commonInOrder(const Words& a, const Words& b) {
  std::vector<std::size_t> row(b.size() + 1, 0), next(b.size() + 1, 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j)
      next[j] = a[i - 1] == b[j - 1] ? row[j - 1] + 1 : std::max(row[j], next[j - 1]);
    std::swap(row, next);
  }
  return row[b.size()];
}

class ExportTextCorpusTest : public ExportJobTest {
 protected:
  struct Tally {
    int pages = 0;
    int agreeing = 0;
    std::string report;
  };

  void comparePage(const std::filesystem::path& pdf, const std::string& name, int index, Tally* tally) {
    const std::string p = std::to_string(index + 1);
    const CommandResult oracle =
        runCommand("pdftotext -q -f " + p + " -l " + p + " " + shellQuote(pdf.string()) + " -", 30);
    const Words theirs = wordsOf(oracle.output);
    if (oracle.status != 0 || theirs.size() < kTextPageWords) return;
    ExportJob job = textJob(pdf);
    job.firstPage = job.lastPage = index;
    const int rc = runJob(&job);
    const Words ours = rc == 0 ? wordsOf(readWhole(scratch_ / "out.txt")) : Words();
    std::filesystem::remove(scratch_ / "out.txt");
    const double share = static_cast<double>(commonInOrder(ours, theirs)) / static_cast<double>(theirs.size());
    ++tally->pages;
    if (share >= kWordShare) {
      ++tally->agreeing;
      return;
    }
    char line[256];
    std::snprintf(line, sizeof line, "\n  %s page %d: %.3f of %zu words in order%s", name.c_str(), index + 1, share,
                  theirs.size(), rc ? " (export failed)" : "");
    tally->report += line;
  }

  void compareFile(const std::filesystem::path& pdf, const std::string& name, int pages, Tally* tally) {
    for (int index : readingPages(pdf, pages))
      if (!exempt(name, index + 1)) comparePage(pdf, name, index, tally);
  }

  static void expectAgreement(const Tally& tally, const char* what) {
    std::printf("text export: %d of %d %s text pages agree with pdftotext%s\n", tally.agreeing, tally.pages, what,
                tally.report.c_str());
    EXPECT_EQ(tally.agreeing, tally.pages) << tally.report;
  }
};

TEST_F(ExportTextCorpusTest, BenchPagesReadAsPdftotextReadsThem) {
  const std::filesystem::path bench = benchDir();
  if (bench.empty()) GTEST_SKIP() << "no benchmark documents";
  if (!programAvailable("pdftotext")) GTEST_SKIP() << "pdftotext missing";
  Tally tally;
  const int pages = fullCorpus() ? INT32_MAX : kBenchSamplePages;
  for (const char* name : {"fancyhdr.pdf", "encguide.pdf", "babel.pdf", "interface3.pdf", "hyperref.pdf", "source2e.pdf"})
    compareFile(bench / name, name, pages, &tally);
  expectAgreement(tally, "bench");
  EXPECT_GT(tally.pages, 30);
}

TEST_F(ExportTextCorpusTest, CorpusPagesReadAsPdftotextReadsThem) {
  const auto files = classicPlainFiles(corpusFiles());
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!programAvailable("pdftotext")) GTEST_SKIP() << "pdftotext missing";
  const std::filesystem::path cmaps = assembledCMapDir();
  if (!cmaps.empty()) fpSetCMapDir(cmaps.c_str());
  Tally tally;
  const int pages = fullCorpus() ? INT32_MAX : kCorpusSamplePages;
  for (const CorpusFile& file : files) compareFile(file.full(), file.path, pages, &tally);
  fpSetCMapDir(nullptr);
  expectAgreement(tally, "corpus");
  EXPECT_GE(tally.pages, 12) << "the corpus's text pages, the exempt ones left out";
}

}  // namespace
}  // namespace folvo::test
