// Plain text of real pages against pdftotext's (reading order, not
// layout): the words of each page compared as sequences, after Unicode
// compatibility normalisation (ligatures) and with words broken at line ends
// joined on both sides. A page agrees when 97% of pdftotext's words stand
// in the same order in ours; 90% of the text pages (20 words or more in
// pdftotext) must agree. The pages that do not are printed with their share.
#include <gtest/gtest.h>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "export/job/export_run.h"
#include "export_job_fixture.h"
#include "support/corpus_manifest.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

constexpr double kWordShare = 0.97;
constexpr double kPageShare = 0.90;
constexpr std::size_t kTextPageWords = 20;
constexpr int kBenchSamplePages = 8;
constexpr int kCorpusSamplePages = 2;

using Words = std::vector<std::string>;

std::string normalised(const std::string& text) {
  UErrorCode code = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(code);
  if (U_FAILURE(code)) return text;
  icu::UnicodeString out = nfkc->normalize(icu::UnicodeString::fromUTF8(text), code);
  std::string utf8;
  out.toUTF8String(utf8);
  return U_FAILURE(code) ? text : utf8;
}

bool endsWithHyphen(const std::string& word) {
  return !word.empty() && (word.back() == '-' || (word.size() >= 2 && word.compare(word.size() - 2, 2, "\xc2\xad") == 0));
}

// The words of a text, hyphenated ones joined with what follows and every
// hyphen taken out, so both sides spell a broken word alike.
Words wordsOf(const std::string& text) {
  std::istringstream in(normalised(text));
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
    if (!plain.empty()) words.push_back(plain);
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
    for (int index = 0; index < pages; ++index) comparePage(pdf, name, index, tally);
  }

  static void expectAgreement(const Tally& tally, const char* what) {
    std::printf("text export: %d of %d %s text pages agree with pdftotext%s\n", tally.agreeing, tally.pages, what,
                tally.report.c_str());
    EXPECT_GE(tally.agreeing, kPageShare * tally.pages) << tally.report;
  }
};

TEST_F(ExportTextCorpusTest, BenchPagesReadAsPdftotextReadsThem) {
  const std::filesystem::path bench = benchDir();
  if (bench.empty()) GTEST_SKIP() << "no benchmark documents";
  if (!programAvailable("pdftotext")) GTEST_SKIP() << "pdftotext missing";
  Tally tally;
  for (const char* name : {"fancyhdr.pdf", "encguide.pdf", "babel.pdf", "interface3.pdf", "hyperref.pdf", "source2e.pdf"})
    compareFile(bench / name, name, kBenchSamplePages, &tally);
  expectAgreement(tally, "bench");
  EXPECT_GT(tally.pages, 30);
}

TEST_F(ExportTextCorpusTest, CorpusPagesReadAsPdftotextReadsThem) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!programAvailable("pdftotext")) GTEST_SKIP() << "pdftotext missing";
  Tally tally;
  for (const CorpusFile& file : files) compareFile(file.full(), file.path, std::min(file.pages, kCorpusSamplePages), &tally);
  expectAgreement(tally, "corpus");
  EXPECT_GT(tally.pages, 20);
}

}  // namespace
}  // namespace folvo::test
