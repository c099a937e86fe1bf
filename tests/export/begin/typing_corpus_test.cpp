// Typing into real pages: a word typed into a paragraph of each corpus
// page and of the benchmark documents' pages changes only what it must
// (typing_check.h), and undone key by key gives the page back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "begin/typing_check.h"
#include "support/corpus_manifest.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "support/typing_fixtures.h"

namespace folvo::test {
namespace {

// Corpus files left out, with why.
const char* const kTypingExempt[] = {
    // GB2312 bytes shown through non-embedded WinAnsi TrueType fonts: poppler
    // reads other letters from the same bytes once a line is written anew.
    "XiaoBiaoSong.pdf",
    // The typed paragraph lies in a form whose frames reach past its box: a
    // changed form is written in place, where nothing clips it to its box.
    "uo-3.pdf",
};

bool typingExempt(const std::filesystem::path& path) {
  for (const char* name : kTypingExempt)
    if (path.filename() == name) return true;
  return false;
}

class TypingCorpusTest : public TypingCheckTest {
 protected:
  bool check(const std::filesystem::path& path, int pageNumber) {
    if (typingExempt(path) || !checkTyping(path, pageNumber)) return false;
    kinds_.insert(typed_.fontKind);
    turnedPages_ += typed_.turns % 2;
    turns_.insert(typed_.turns);
    mostColumns_ = std::max(mostColumns_, typed_.columns);
    checkUndo(path, pageNumber);
    return true;
  }
  // What the sweep typed into: font kinds (typingFontKind).
  std::string kindsTyped() const {
    std::string all;
    for (const std::string& kind : kinds_) all += "[" + kind + "]";
    return all;
  }
  bool typedInto(const std::string& kind) const {
    return std::any_of(kinds_.begin(), kinds_.end(),
                       [&](const std::string& k) { return k.find(kind) != std::string::npos; });
  }
  std::set<std::string> kinds_;
  int turnedPages_ = 0;  // pages turned a quarter typed into
  std::set<int> turns_;  // the quarter turns of the pages typed into
  int mostColumns_ = 0;  // the most columns side by side of a page typed into
};

TEST_F(TypingCorpusTest, AWordTypedIntoAParagraphOfACorpusPageChangesOnlyWhatItMust) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  int pages = 0;
  for (const CorpusFile& file : files) {
    // The first three pages of each file (every page with FOLVO_FULL_CORPUS).
    const int count = std::min(pageCount(file.full()), fullCorpus() ? 1 << 20 : 3);
    for (int page = 1; page <= count; ++page) pages += check(file.full(), page) ? 1 : 0;
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(pages, 10);
  // The sample's paragraphs are set in every kind of font but Type 3 (its
  // Type 3 text is no paragraph to type into: the fixtures' pages below
  // have some).
  for (const char* kind :
       {"Type 1", "TrueType unembedded", "TrueType symbolic", "CID CFF", "CID TrueType", "Type 1 unembedded"})
    EXPECT_TRUE(typedInto(kind)) << "nothing typed into: " << kind << "; typed into " << kindsTyped();
  EXPECT_GT(turnedPages_, 0) << "no page turned a quarter typed into";
}

// Kinds of page the sample lacks, made by tests/fixtures/typing's script:
// paragraphs in Type 3 fonts, three columns, columns on a page turned a
// quarter, and a scanned page turned three quarters whose recognised text
// is invisible, a word to each matrix and askew; each is typed into and
// held to the same check.
TEST_F(TypingCorpusTest, AWordTypedIntoAParagraphOfAFixturePageChangesOnlyWhatItMust) {
  if (!pageOraclesAvailable()) GTEST_SKIP() << "no poppler";
  for (const char* name :
       {"type3-paragraphs.pdf", "two-columns.pdf", "three-columns.pdf", "turned-columns.pdf", "scanned-turned.pdf"})
    EXPECT_TRUE(check(typingFixture(name), 1)) << name << ": nothing typed into";
  EXPECT_TRUE(typedInto("Type 3")) << "typed into " << kindsTyped();
  EXPECT_EQ(mostColumns_, 3);
  EXPECT_EQ(turnedPages_, 2);
}

// A page of a public paper turned by /Rotate alone each way, as a later
// tool turns it: its text runs level in the page's own space and up, down
// or upside down as shown.
TEST_F(TypingCorpusTest, AWordTypedIntoAParagraphOfAPaperTurnedEachWayChangesOnlyWhatItMust) {
  const std::filesystem::path paper = corpusDir() / "normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf";
  if (!std::filesystem::exists(paper) || !pageOraclesAvailable()) GTEST_SKIP() << "needs the corpus and poppler";
  for (const char* by : {"+90", "+180", "+270"}) {
    const std::filesystem::path turned = dir_ / (std::string("turned") + by + ".pdf");
    const CommandResult made = runCommand("qpdf --rotate=" + std::string(by) + ":1 " + shellQuote(paper.string()) +
                                              " " + shellQuote(turned.string()),
                                          60, false);
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_TRUE(check(turned, 1)) << by << ": nothing typed into";
  }
  EXPECT_EQ(turns_, (std::set<int>{1, 2, 3}));
}

TEST_F(TypingCorpusTest, AWordTypedIntoAParagraphOfABenchmarkPageChangesOnlyWhatItMust) {
  if (benchDir().empty() || !pageOraclesAvailable()) GTEST_SKIP() << "needs the benchmark documents and poppler";
  for (const auto& entry : std::filesystem::directory_iterator(benchDir())) {
    if (entry.path().extension() != ".pdf") continue;
    const int count = pageCount(entry.path());
    // The middle page of each (every page with FOLVO_FULL_CORPUS).
    for (int page = fullCorpus() ? 1 : std::max(1, count / 2); page <= count; page += fullCorpus() ? 1 : count)
      check(entry.path(), page);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace folvo::test
