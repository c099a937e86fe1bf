// Plain text of real pages against pdftotext's (reading order, not
// layout), by the measure of word_order.h: every text page (20 words or more
// in pdftotext, no annotations but links) of the benchmark documents' first
// pages and of the corpus sample must agree, but the exempt ones, each named
// with why. `scripts/test.sh --full` reads every page of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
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
#include "word_order.h"
#include "support/corpus_manifest.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "support/text_pages/text_page_filter.h"
#include "support/text_shortfalls.h"

namespace folvo::test {
namespace {

// Counted on what wordsOf leaves, so numbers and punctuation alone do not help a page reach it: 30
// words of which 15 are numbers fall short.
constexpr std::size_t kTextPageWords = 20;
constexpr int kBenchSamplePages = 8;
constexpr int kCorpusSamplePages = 3;

// A page that disagrees is only noted in the tally, and the one check comes after the last file,
// so a single run reports every such page.
class ExportTextCorpusTest : public ExportJobTest {
 protected:
  // A page skipped for its few words or for a failing pdftotext enters neither count; each page
  // counted but not agreeing adds a line to the report.
  struct Tally {
    int pages = 0;
    int agreeing = 0;
    std::string report;
  };

  // `index` counts from 0 as the job does, while pdftotext and the report count from 1.
  void comparePage(const std::filesystem::path& pdf, const std::string& name, int index, Tally* tally) {
    const std::string p = std::to_string(index + 1);
    const CommandResult oracle =
        runCommand("pdftotext -q -f " + p + " -l " + p + " " + shellQuote(pdf.string()) + " -", 30);
    const Words theirs = wordsOf(oracle.output);
    if (oracle.status != 0 || theirs.size() < kTextPageWords) return;
    ExportJob job = textJob(pdf);
    job.firstPage = job.lastPage = index;
    const int rc = runJob(&job);
    // A failed export counts as no words, a share of 0, so the page is tallied as disagreeing
    // rather than skipped.
    const Words ours = rc == 0 ? wordsOf(readWhole(scratch_ / "out.txt")) : Words();
    // Every page is exported to this same name; removing a file that a failed job never made is no
    // error.
    std::filesystem::remove(scratch_ / "out.txt");
    const double share = shareInOrder(ours, theirs);
    ++tally->pages;
    // Short pages have little room: one miss in 33 words fails (32/33 is 0.9697), one in 34 passes
    // (0.9706).
    if (share >= kWordShareInOrder) {
      ++tally->agreeing;
      return;
    }
    char line[256];
    std::snprintf(line, sizeof line, "\n  %s page %d: %.3f of %zu words in order%s", name.c_str(), index + 1, share,
                  theirs.size(), rc ? " (export failed)" : "");
    tally->report += line;
  }

  void compareFile(const std::filesystem::path& pdf, const std::string& name, int pages, Tally* tally) {
    // The exemptions match the name exactly and number pages from 1, hence the added one.
    for (int index : corpusTextPages(pdf, pages, readingPageToCompare))
      if (!readingOrderExempt(name, index + 1)) comparePage(pdf, name, index, tally);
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
  const int pages = fullCorpus() ? INT_MAX : kBenchSamplePages;
  for (const char* name : {"fancyhdr.pdf", "encguide.pdf", "babel.pdf", "interface3.pdf", "hyperref.pdf", "source2e.pdf"})
    compareFile(bench / name, name, pages, &tally);
  expectAgreement(tally, "bench");
  // Keeps the test from passing on pages that were nearly all skipped: the sample offers at most
  // 48, less seven exempt.
  EXPECT_GT(tally.pages, 30);
}

TEST_F(ExportTextCorpusTest, CorpusPagesReadAsPdftotextReadsThem) {
  const auto files = classicPlainFiles(corpusFiles());
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!programAvailable("pdftotext")) GTEST_SKIP() << "pdftotext missing";
  const std::filesystem::path cmaps = assembledCMapDir();
  if (!cmaps.empty()) fpSetCMapDir(cmaps.c_str());
  Tally tally;
  const int pages = fullCorpus() ? INT_MAX : kCorpusSamplePages;
  for (const CorpusFile& file : files) compareFile(file.full(), file.path, pages, &tally);
  // Cleared before the checks so that tests run later in this process do not inherit the folder.
  fpSetCMapDir(nullptr);
  expectAgreement(tally, "corpus");
  EXPECT_GE(tally.pages, 12) << "the corpus's text pages, the exempt ones left out";
}

}  // namespace
}  // namespace folvo::test
