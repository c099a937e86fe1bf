// Words the plain-text export must not get wrong, through fvprobe as the
// export job runs in the program: words broken at line ends joined or kept
// by the word list, text drawn twice in one place written once, and the
// cells of a table under a cell spanning two rows in their columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

class ReadingProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
    scratch_ = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
  }

  // The page of `content` (F1 Helvetica) exported as plain text, with the
  // probe's `options`.
  std::string exportedText(const std::string& content, const std::string& options = "") {
    pdf_ = scratch_ / "in.pdf";
    writeHelveticaPages(pdf_.string(), {content});
    const std::filesystem::path out = scratch_ / "out.txt";
    const CommandResult result = runCommand(
        shellQuote(probeProgram().string()) + " export " + shellQuote(pdf_.string()) + " " + shellQuote(out.string()) + " " + options, 60,
        false);
    EXPECT_EQ(result.status, 0) << result.output;
    std::ifstream in(out, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path scratch_, pdf_;
};

std::string lineAt(float x, float y, const std::string& text, const std::string& font = "F1", int size = 10) {
  return "BT /" + font + " " + std::to_string(size) + " Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" +
         text + ") Tj ET\n";
}

std::vector<std::string> wordsOfText(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The word list the program finds beside it decides: "well" and "known"
// are words and "wellknown" is none, so that hyphen stays; "example" is a
// word; "ance" is a suffix of the list, so "compliance" joins.
TEST_F(ReadingProbe, LineEndHyphensFollowTheWordList) {
  if (assembledDataFile("Folvo.dat").empty()) GTEST_SKIP() << "the word list is not assembled";
  const std::string text = exportedText(lineAt(72, 700, "Some text after a well-") +
                                        lineAt(72, 688, "known hyphen and an exam-") +
                                        lineAt(72, 676, "ple of compli-") + lineAt(72, 664, "ance to rules."));
  EXPECT_NE(text.find("Some text after a well-known hyphen and an example of compliance to rules."), std::string::npos)
      << text;
}

// A word drawn twice at one place, a heading drawn again a third of a
// point to the right for a bold look, and a shadow drawn in grey under
// its text: each written once, the words pdftotext reads there.
TEST_F(ReadingProbe, TextDrawnTwiceIsWrittenOnce) {
  const std::string content = lineAt(72, 700, "twice") + lineAt(72, 700, "twice") +
                              lineAt(72, 670, "A Bold Heading", "F1", 16) + lineAt(72.3f, 670, "A Bold Heading", "F1", 16) +
                              "0.6 g\n" + lineAt(72.4f, 639.6f, "With a shadow") + "0 g\n" +
                              lineAt(72, 640, "With a shadow") + lineAt(72, 610, "and a last line.");
  const std::string text = exportedText(content);
  const std::vector<std::string> expected = {"twice", "A", "Bold", "Heading", "With", "a", "shadow", "and", "a", "last", "line."};
  EXPECT_EQ(wordsOfText(text), expected) << text;
  const CommandResult theirs = runCommand("pdftotext " + shellQuote(pdf_.string()) + " -");
  ASSERT_EQ(theirs.status, 0);
  EXPECT_EQ(wordsOfText(text), wordsOfText(theirs.output));
}

// The rows of tab-ended cells of plain text, a row a line.
std::vector<std::vector<std::string>> cellRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> cells;
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
      cells.push_back(line.substr(from, tab - from));
    EXPECT_EQ(from, line.size()) << "every cell ended by a tab: " << line;
    rows.push_back(cells);
  }
  return rows;
}

// A ruled table of three columns and four rows whose first column's cell
// spans the second and third rows (no rule crosses it): the third row's
// cells stay in the second and third columns, after an empty first one.
TEST_F(ReadingProbe, ARowBelowACellSpanningTwoRowsKeepsItsColumns) {
  const float xs[] = {72, 202, 332, 462}, ys[] = {700, 680, 660, 640, 620};
  std::string content = "0.5 w\n";
  for (float x : xs) content += std::to_string(x) + " 620 m " + std::to_string(x) + " 700 l S\n";
  for (float y : ys) content += std::to_string(y == 660 ? xs[1] : xs[0]) + " " + std::to_string(y) + " m 462 " + std::to_string(y) + " l S\n";
  const std::vector<std::vector<std::string>> table = {
      {"Item", "Qty", "Price"}, {"Fruit", "3", "1.20"}, {"", "12", "9.50"}, {"Nuts", "7", "2.00"}};
  for (std::size_t r = 0; r < table.size(); ++r)
    for (std::size_t c = 0; c < 3; ++c)
      if (!table[r][c].empty()) content += lineAt(xs[c] + 4, ys[r] - 14, table[r][c]);
  const std::string text = exportedText(content, "--table-box 73,621,461,699");
  EXPECT_EQ(cellRows(text), table) << text;
  const CommandResult theirs = runCommand("pdftotext " + shellQuote(pdf_.string()) + " -");
  ASSERT_EQ(theirs.status, 0);
  std::vector<std::string> ours = wordsOfText(text), words = wordsOfText(theirs.output);
  std::sort(ours.begin(), ours.end());
  std::sort(words.begin(), words.end());
  EXPECT_EQ(ours, words) << "the table's words, each once";
}

}  // namespace
}  // namespace folvo::test
