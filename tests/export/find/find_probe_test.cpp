// Finding text through fvprobe find: the matching rules on hand-made
// pages, the order of a search round from a page, the page filters, and
// every "the" of a real paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "find/find_fixture.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Runs the fvprobe program as a separate process and checks the lines it prints, one for each hit.
// For the hand-made pages, hits() writes a PDF into the scratch directory, searches it and returns
// the lines, and pagesOfHits() reduces them to page numbers where the order of the search is what
// counts. The last test searches a corpus paper instead and compares its counts with those of
// pdftotext. Without the program, SetUp skips each test.
class FindProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
    scratch_ = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // Runs after a skipped SetUp too, when scratch_ is still empty and nothing is there to remove.
  void TearDown() override { std::filesystem::remove_all(scratch_); }

  // The hits' lines for a search of `text` in a document of these pages.
  std::vector<std::string> hits(const std::vector<std::string>& pages, const std::string& text,
                                const std::string& options = "") {
    // The name is the same at each call, so a test that searches several times overwrites its
    // earlier document.
    const auto pdf = scratch_ / "in.pdf";
    writeFile(pdf, findPages(pages));
    // The text is quoted so that the shell doesn't expand a pattern such as c*r. The options are
    // left bare so that it splits "--odd --pages 1-4" into three arguments.
    const CommandResult result = runCommand(
        shellQuote(probeProgram().string()) + " find " + shellQuote(pdf.string()) + " " + shellQuote(text) + " " + options,
        60, false);
    // A search without hits must exit with 0 as well, since several rows expect no lines.
    EXPECT_EQ(result.status, 0) << result.output;
    std::vector<std::string> lines;
    std::istringstream in(result.output);
    // Each line counts as a hit, so any other output would raise the counts.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before the program reads it.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The pages of the hits, in order.
  static std::vector<int> pagesOfHits(const std::vector<std::string>& lines) {
    std::vector<int> pages;
    // stoi stops at the first character that isn't a digit: "3 1:8-11 " gives 3.
    for (const std::string& line : lines) pages.push_back(std::stoi(line));
    return pages;
  }

  std::filesystem::path scratch_;
};

// In "aaab" the try at the first character fails at its third, and the match begins one character
// later. "colour*" matches with nothing left for the star, while "colour+" needs one more
// character and finds none.
TEST_F(FindProbeTest, MatchRules) {
  struct Row {
    const char* page;  // shown in Helvetica 12
    const char* text;
    const char* options;
    std::size_t hits;
  } rows[] = {
      {"a cat.", "cat", "--word", 1},
      {"cats", "cat", "--word", 0},
      {"concat", "cat", "--word", 0},
      {"concat", "cat", "", 1},
      {"aaab", "aab", "", 1},
      {"The cat", "the", "", 1},
      {"The cat", "the", "--case", 0},
      {"colour", "c*r", "--wildcards", 1},
      {"colour", "c?lour", "--wildcards", 1},
      {"colour", "c?lour", "", 0},
      {"colour", "colour*", "--wildcards", 1},
      {"colour", "colour+", "--wildcards", 0},
      {"cat cat cat", "cat", "", 3},
  };
  for (const Row& row : rows)
    EXPECT_EQ(hits({findShown(row.page)}, row.text, row.options).size(), row.hits)
        << row.text << " in " << row.page << " " << row.options;
}

TEST_F(FindProbeTest, ALigatureGlyphAnswersForItsLetters) {
  // The PDF string receives a backslash and 001, the octal escape for code 1, so the page shows
  // the ligature followed by "nd".
  const std::string page = findShown("\\001nd", 12, "F4");
  EXPECT_EQ(hits({page}, "fi").size(), 1u);
  EXPECT_EQ(hits({page}, "find").size(), 1u);
  // Positions count glyphs, not letters, so a match on the "i" alone still covers the whole glyph,
  // 0-1.
  const std::vector<std::string> inside = hits({page}, "i");
  ASSERT_EQ(inside.size(), 1u) << "the second letter of the glyph";
  EXPECT_EQ(inside[0].substr(0, 8), "1 1:0-1 ") << "the glyph is the first character";
}

TEST_F(FindProbeTest, TextOutsideTheCropBoxIsNotFound) {
  // The page is 200 points wide and has no CropBox, so its MediaBox serves as one; text starting
  // at x 300 lies beyond it.
  EXPECT_EQ(hits({findShown("cat", 12, "F1", 300)}, "cat").size(), 0u);
}

TEST_F(FindProbeTest, FormatSizeAndFont) {
  struct Row {
    float size;
    const char* options;
    std::size_t hits;
  } rows[] = {
      {11.96f, "--size 12", 1}, {11.9f, "--size 12", 0}, {12, "--font Helvetica", 1},
      {12, "--font Times", 0},
  };
  // A difference of 0.04 from the size asked for is accepted, one of 0.1 is not.
  for (const Row& row : rows) {
    EXPECT_EQ(hits({findShown("cat", row.size, "F4")}, "cat", row.options).size(), row.hits)
        << row.size << " " << row.options << ": the font's name carries a subset tag";
  }
}

TEST_F(FindProbeTest, ASearchFromAPageWrapsRoundToIt) {
  // One hit on each page, so the list of pages is the order of the search.
  const std::vector<std::string> pages(5, findShown("cat"));
  EXPECT_EQ(pagesOfHits(hits(pages, "cat", "--from 3")), (std::vector<int>{3, 4, 5, 1, 2}));
  EXPECT_EQ(pagesOfHits(hits(pages, "cat", "--pages 2-4")), (std::vector<int>{2, 3, 4}));
}

// From the middle of page 3 of 5: the rest of page 3, pages 4 and 5, then
// pages 1 and 2, then page 3 up to the starting character, and no further.
TEST_F(FindProbeTest, ASearchFromTheMiddleOfAPageEndsWhereItBegan) {
  std::vector<std::string> pages;
  for (int i = 0; i < 5; ++i) pages.push_back(findShown("cat and cat"));
  // The 4 is a character position: in "cat and cat" it is the "a" of "and", so the "cat" at 0 is
  // left for the end and the one at 8 comes first.
  const std::vector<std::string> lines = hits(pages, "cat", "--from 3,4");
  EXPECT_EQ(pagesOfHits(lines), (std::vector<int>{3, 4, 4, 5, 5, 1, 1, 2, 2, 3}));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines.front().substr(0, 9), "3 1:8-11 ") << "the second cat of page 3 first";
  EXPECT_EQ(lines.back().substr(0, 8), "3 1:0-3 ") << "its first cat last";
}

TEST_F(FindProbeTest, EvenAndOddPagesOnly) {
  const std::vector<std::string> pages(6, findShown("cat"));
  EXPECT_EQ(pagesOfHits(hits(pages, "cat", "--even")), (std::vector<int>{2, 4, 6}));
  // Both filters apply together: page 5 is odd but outside the range.
  EXPECT_EQ(pagesOfHits(hits(pages, "cat", "--odd --pages 1-4")), (std::vector<int>{1, 3}));
}

// Every "the" of a four-page paper that pdftotext finds inside the crop
// boxes, page by page.
TEST_F(FindProbeTest, EveryWordOfARealPaper) {
  const auto pdf = corpusDir() / "normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf";
  if (corpusDir().empty() || !std::filesystem::exists(pdf)) GTEST_SKIP() << "no corpus on this machine";
  const CommandResult found =
      runCommand(shellQuote(probeProgram().string()) + " find " + shellQuote(pdf.string()) + " the --word --case", 120,
                 false);
  ASSERT_EQ(found.status, 0) << found.output;
  for (int page = 1; page <= 4; ++page) {
    // grep -o prints each match on a line of its own, so wc counts words rather than lines of
    // text; -w and grep's case sensitivity correspond to --word and --case.
    const CommandResult oracle = runCommand("pdftotext -cropbox -f " + std::to_string(page) + " -l " +
                                                std::to_string(page) + " " + shellQuote(pdf.string()) +
                                                " - | grep -o -w the | wc -l",
                                            60, false);
    if (oracle.status != 0) GTEST_SKIP() << "needs pdftotext";
    std::istringstream in(found.output);
    int ours = 0;
    for (std::string line; std::getline(in, line);) ours += std::stoi(line) == page ? 1 : 0;
    EXPECT_EQ(ours, std::stoi(oracle.output)) << "page " << page;
  }
}

}  // namespace
}  // namespace folvo::test
