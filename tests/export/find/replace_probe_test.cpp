// Replacing text through fvprobe replace: the saved file read back by
// pdftotext and checked by qpdf, on hand-made pages and a real paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "find/find_fixture.h"
#include "support/page_oracle.h"
#include "support/pnm.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

class ReplaceProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
    if (runCommand("pdftotext -v", 30, false).status != 0) GTEST_SKIP() << "needs pdftotext";
    scratch_ = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { std::filesystem::remove_all(scratch_); }

  // Runs fvprobe with the sub-command and arguments; the output. Undoing
  // every replacement of the paper takes over three minutes in a sanitizer
  // build on a quiet processor: the limit leaves room for a busy one.
  static std::string probe(const std::string& arguments) {
    const CommandResult result = runCommand(shellQuote(probeProgram().string()) + " " + arguments, 900, false);
    EXPECT_EQ(result.status, 0) << arguments << "\n" << result.output;
    return result.output;
  }
  // The text of the page (0: every page) inside the crop box, blanks
  // squeezed.
  static std::string textOf(const std::filesystem::path& pdf, int page = 0) {
    const std::string pages = page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    const CommandResult result = runCommand("pdftotext -cropbox" + pages + " " + shellQuote(pdf.string()) + " -", 60, false);
    EXPECT_EQ(result.status, 0) << result.output;
    return std::regex_replace(result.output, std::regex("\\s+"), " ");
  }
  static int wordCount(const std::string& text, const std::string& word) {
    const std::regex pattern("\\b" + word + "\\b");
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
  }
  // The hand-made page showing `shown`, replaced as the arguments say; the
  // count printed and the saved page's text.
  std::pair<std::string, std::string> replaced(const std::string& shown, const std::string& arguments) {
    const auto in = scratch_ / "in.pdf", out = scratch_ / "out.pdf";
    std::ofstream(in, std::ios::binary) << findPages({findShown(shown)});
    const std::string count = probe("replace " + shellQuote(in.string()) + " " + shellQuote(out.string()) + " " + arguments);
    return {count, textOf(out)};
  }

  std::filesystem::path scratch_;
};

TEST_F(ReplaceProbeTest, HandMadePages) {
  struct Row {
    const char* shown;
    const char* arguments;
    const char* count;
    const char* text;
  } rows[] = {
      {"The cat sat on the cat", "cat dog", "1\n", "The dog sat on the cat "},
      {"The cat sat on the cat", "cat dog --all", "2\n", "The dog sat on the dog "},
      {"Cat CAT cat", "cat dog --all", "3\n", "Dog DOG dog "},
      {"Cat CAT cat", "cat dog --all --case", "1\n", "Cat CAT dog "},
      {"Cat cat", "cat dog --keep-case", "1\n", "Dog cat "},
      {"Cat cat", "cat dog", "1\n", "dog cat "},
      {"cats concat cat", "cat dog --all --word", "1\n", "cats concat dog "},
      {"no such word", "cat dog --all", "0\n", "no such word "},
  };
  for (const Row& row : rows) {
    const auto [count, text] = replaced(row.shown, row.arguments);
    EXPECT_EQ(count, row.count) << row.shown << ": " << row.arguments;
    EXPECT_EQ(text, row.text) << row.shown << ": " << row.arguments;
  }
}

// Every "nonsense" of a four-page paper replaced: as many as find and
// pdftotext count, page by page, the rest of the text word for word as it
// was, and a sound file.
TEST_F(ReplaceProbeTest, EveryMatchOfARealPaper) {
  const auto pdf = corpusDir() / "normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf";
  if (corpusDir().empty() || !std::filesystem::exists(pdf)) GTEST_SKIP() << "no corpus on this machine";
  const auto out = scratch_ / "out.pdf";
  const std::string found = probe("find " + shellQuote(pdf.string()) + " nonsense --word --case");
  const auto hits = std::count(found.begin(), found.end(), '\n');
  const std::string count =
      probe("replace " + shellQuote(pdf.string()) + " " + shellQuote(out.string()) + " nonsense rubbish --all --word --case");
  EXPECT_EQ(count, std::to_string(hits) + "\n");
  EXPECT_GT(hits, 0);
  for (int page = 1; page <= 4; ++page) {
    const std::string before = textOf(pdf, page), after = textOf(out, page);
    EXPECT_EQ(wordCount(after, "rubbish"), wordCount(before, "nonsense")) << "page " << page;
    EXPECT_EQ(wordCount(after, "nonsense"), 0) << "page " << page;
    EXPECT_EQ(after, std::regex_replace(before, std::regex("\\bnonsense\\b"), "rubbish")) << "page " << page;
  }
  const CommandResult check = runCommand("qpdf --check " + shellQuote(out.string()), 60, false);
  EXPECT_EQ(check.status, 0) << check.output;
}

// The right edge of page `page`'s text: the furthest any word of
// pdftotext's boxes reaches.
float textRightEdge(const std::filesystem::path& pdf, int page) {
  const std::string pages = " -f " + std::to_string(page) + " -l " + std::to_string(page);
  const CommandResult r = runCommand("pdftotext -q -bbox" + pages + " " + shellQuote(pdf.string()) + " -", 60, false);
  EXPECT_EQ(r.status, 0) << r.output;
  std::istringstream in(r.output);
  std::string row;
  float edge = 0;
  while (std::getline(in, row)) {
    float xMin = 0, yMin = 0, xMax = 0;
    if (std::sscanf(row.c_str(), " <word xMin=\"%f\" yMin=\"%f\" xMax=\"%f\"", &xMin, &yMin, &xMax) == 3)
      edge = std::max(edge, xMax);
  }
  return edge;
}

// Every "nonsense" of the paper's one text column replaced, saved as
// `out` (with `--undo` when `extra` says so); an unedited save beside it.
class ReplacePaperTest : public ReplaceProbeTest {
 protected:
  void SetUp() override {
    ReplaceProbeTest::SetUp();
    if (IsSkipped()) return;
    if (corpusDir().empty() || !std::filesystem::exists(pdf_)) GTEST_SKIP() << "no corpus on this machine";
    if (!pageOraclesAvailable()) GTEST_SKIP() << "needs poppler, qpdf and jq";
    unedited_ = scratch_ / "unedited.pdf";
    EXPECT_EQ(probe("replace " + shellQuote(pdf_.string()) + " " + shellQuote(unedited_.string()) + " zzqqxx rubbish --all"),
              "0\n");
  }
  std::string replaceAll(const std::filesystem::path& out, const std::string& extra) {
    return probe("replace " + shellQuote(pdf_.string()) + " " + shellQuote(out.string()) +
                 " nonsense rubbish --all --word --case" + extra);
  }
  const std::filesystem::path pdf_ = corpusDir() / "normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf";
  std::filesystem::path unedited_;
};

// Each re-flowed paragraph stays inside the column: no word of a page
// reaches past the furthest word of the unedited save.
TEST_F(ReplacePaperTest, EachReplacedParagraphStaysInItsColumn) {
  const auto out = scratch_ / "replaced.pdf";
  EXPECT_NE(replaceAll(out, ""), "0\n");
  for (int page = 1; page <= 4; ++page) {
    const float edge = textRightEdge(unedited_, page);
    ASSERT_GT(edge, 0) << "page " << page;
    EXPECT_LE(textRightEdge(out, page), edge + 0.1f) << "page " << page << " leaves its column";
  }
}

// Undoing every replacement draws each page, region by region, as the
// source draws it, and reads as the source word for word.
TEST_F(ReplacePaperTest, UndoingEveryReplacementDrawsThePagesAsTheyWere) {
  const auto out = scratch_ / "undone.pdf";
  EXPECT_NE(replaceAll(out, " --undo"), "0\n");
  for (int page = 1; page <= 4; ++page) {
    const auto expected = scratch_ / ("expected-" + std::to_string(page) + ".ppm");
    const auto actual = scratch_ / ("actual-" + std::to_string(page) + ".ppm");
    ASSERT_TRUE(renderPage(pdf_, page, 100, expected));
    ASSERT_TRUE(renderPage(out, page, 100, actual));
    EXPECT_EQ(compareRegions(readPnm(expected), readPnm(actual), RegionTolerance{32, 24, 0}), "") << "page " << page;
    EXPECT_EQ(textOf(out, page), textOf(pdf_, page)) << "page " << page;
  }
}

// The streams a page's content is written into.
int streamCount(const std::filesystem::path& pdf) {
  std::ifstream in(pdf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int count = 0;
  for (std::size_t at = bytes.find("endstream"); at != std::string::npos; at = bytes.find("endstream", at + 1)) ++count;
  return count;
}

// Redo after the undo gives every replacement back, page by page; the
// content each page drew before, which the undo kept, is not saved beside
// the new one, after Replace All as after its redo.
TEST_F(ReplacePaperTest, RedoGivesEveryReplacementBack) {
  const auto replaced = scratch_ / "replaced.pdf", redone = scratch_ / "redone.pdf";
  EXPECT_NE(replaceAll(replaced, ""), "0\n");
  EXPECT_NE(replaceAll(redone, " --undo --redo"), "0\n");
  for (int page = 1; page <= 4; ++page) {
    EXPECT_EQ(textOf(redone, page), textOf(replaced, page)) << "page " << page;
    EXPECT_EQ(wordCount(textOf(redone, page), "nonsense"), 0) << "page " << page;
  }
  EXPECT_EQ(streamCount(replaced), streamCount(unedited_));
  EXPECT_EQ(streamCount(redone), streamCount(unedited_));
  const CommandResult check = runCommand("qpdf --check " + shellQuote(redone.string()), 60, false);
  EXPECT_EQ(check.status, 0) << check.output;
}

}  // namespace
}  // namespace folvo::test
