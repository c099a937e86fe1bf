// Replacing text through fvprobe replace: the saved file read back by
// pdftotext and checked by qpdf, on hand-made pages and a real paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "find/find_fixture.h"
#include "support/file_io.h"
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
      // A replacement with a case of its own is written as typed.
      {"Js js JS", "js ECMAScript --all", "3\n", "ECMAScript ECMAScript ECMAScript "},
      {"Javascript", "javascript ECMAScript --keep-case", "1\n", "ECMAScript "},
  };
  for (const Row& row : rows) {
    const auto [count, text] = replaced(row.shown, row.arguments);
    EXPECT_EQ(count, row.count) << row.shown << ": " << row.arguments;
    EXPECT_EQ(text, row.text) << row.shown << ": " << row.arguments;
  }
}

// A word the typesetter broke at a line end ("Sun-" and "Spider") whose
// parts differ in case, written whole elsewhere on the page: a Replace All
// that makes room for it on the line takes the hyphen away with the break.
TEST_F(ReplaceProbeTest, ALineEndHyphenDoesNotStayInsideTheLine) {
  const auto in = scratch_ / "in.pdf", out = scratch_ / "out.pdf";
  std::ofstream(in, std::ios::binary) << findPages({"BT /F1 8 Tf 10 80 Td (A SunSpider run of the long benchmark Sun-) Tj"
                                                    " 0 -10 Td (Spider suite runs in the browser of) Tj"
                                                    " 0 -10 Td (the tests.) Tj ET\n"});
  const auto raw = [](const std::filesystem::path& pdf) {
    return runCommand("pdftotext -raw " + shellQuote(pdf.string()) + " -", 60, false).output;
  };
  ASSERT_NE(raw(in).find("Sun-\nSpider"), std::string::npos) << raw(in);
  EXPECT_EQ(probe("replace " + shellQuote(in.string()) + " " + shellQuote(out.string()) + " 'long benchmark' a --all"),
            "1\n");
  EXPECT_EQ(raw(out).find("Sun-Spider"), std::string::npos) << raw(out);
  EXPECT_EQ(wordCount(textOf(out), "SunSpider"), 2) << textOf(out);
}

// A search with wildcards replaces as a plain one does: the same words
// replaced lay the paragraph out alike.
TEST_F(ReplaceProbeTest, AWildcardReplaceAllLaysTheParagraphOutAsAPlainOne) {
  const auto in = scratch_ / "in.pdf";
  std::ofstream(in, std::ios::binary) << findPages({"BT /F1 8 Tf 10 85 Td (Each line of this paragraph holds) Tj"
                                                    " 0 -10 Td (the word line, so that a line we set) Tj"
                                                    " 0 -10 Td (is as long as the line was; the) Tj"
                                                    " 0 -10 Td (last line stays short.) Tj ET\n"});
  const auto laidOut = [&](const std::string& name, const std::string& arguments) {
    const auto out = scratch_ / name;
    EXPECT_EQ(probe("replace " + shellQuote(in.string()) + " " + shellQuote(out.string()) + " " + arguments), "5\n")
        << arguments;
    return probe("lines " + shellQuote(out.string()) + " --page 1");
  };
  EXPECT_EQ(laidOut("wild.pdf", "'l?ne' row --all --wildcards"), laidOut("plain.pdf", "line row --all"));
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

// Words broken at a line end on pages of the benchmark documents, each
// page taken alone into a file of its own: on fancyhdr's page 72 "oth-ers"
// and "imple-ment", whose hyphens the de-hyphenation test joins; on its
// page 18 the compound "non-ASCII", whose hyphen it keeps.
class LineEndHyphenTest : public ReplaceProbeTest {
 protected:
  void SetUp() override {
    ReplaceProbeTest::SetUp();
    if (IsSkipped()) return;
    if (benchDir().empty() || !std::filesystem::exists(benchDir() / "fancyhdr.pdf"))
      GTEST_SKIP() << "no benchmark documents on this machine";
    if (runCommand("qpdf --version", 30, false).status != 0) GTEST_SKIP() << "needs qpdf";
  }
  std::filesystem::path page(int number) {
    const auto out = scratch_ / ("page-" + std::to_string(number) + ".pdf");
    const CommandResult r = runCommand("qpdf --empty --pages " + shellQuote((benchDir() / "fancyhdr.pdf").string()) +
                                           " " + std::to_string(number) + " -- --object-streams=disable " +
                                           shellQuote(out.string()),
                                       60, false);
    EXPECT_EQ(r.status, 0) << r.output;
    return out;
  }
  // The text as pdftotext -raw reads it: hyphens at line ends kept.
  static std::string rawTextOf(const std::filesystem::path& pdf) {
    const CommandResult r = runCommand("pdftotext -raw -cropbox " + shellQuote(pdf.string()) + " -", 60, false);
    EXPECT_EQ(r.status, 0) << r.output;
    return std::regex_replace(r.output, std::regex("\\s+"), " ");
  }
};

// The broken word is found whole, across its hyphen and with whole word
// on; no blank is read at the break; a compound's hyphen stays a character.
TEST_F(LineEndHyphenTest, AWordBrokenAtALineEndIsFoundWhole) {
  struct Row {
    int page;
    const char* arguments;
    const char* hit;  // in the one hit's context; null: no hit
  } rows[] = {
      {72, "others --word", "(amongst [oth-ers]):"},
      {72, "implement --word", "to [imple-ment] fancy"},
      {72, "'oth ers'", nullptr},
      {18, "non-ASCII --word", "with [non-ASCII] letters"},
      {18, "nonASCII", nullptr},
      {18, "ASCII --word", "non-[ASCII] letters"},
  };
  for (const Row& row : rows) {
    const std::string found = probe("find " + shellQuote(page(row.page).string()) + " " + row.arguments);
    if (!row.hit) {
      EXPECT_EQ(found, "") << row.arguments;
      continue;
    }
    EXPECT_EQ(std::count(found.begin(), found.end(), '\n'), 1) << row.arguments << "\n" << found;
    EXPECT_NE(found.find(row.hit), std::string::npos) << row.arguments << "\n" << found;
  }
  // A part of the word across the break.
  const std::string the = probe("find " + shellQuote(page(72).string()) + " the --case");
  EXPECT_NE(the.find("o[th-e]rs"), std::string::npos) << the;
}

// Replace All across the break: the new word whole, with no gap and no
// stray hyphen where the line ended, and every other word of the page as
// it was, in order (pdftotext joins the hyphens at line ends, as the page
// is re-flowed and hyphenated afresh); a blank or a compound's hyphen at a
// line end inside the match goes with it, and the words after it keep
// one blank. One undo brings the page's text back.
TEST_F(LineEndHyphenTest, ReplaceAllAcrossTheBreakPutsTheNewWordInWhole) {
  struct Row {
    int page;
    const char* find;
    const char* replacement;
    const char* options;
    const char* pattern;  // what pdftotext reads for the matches
  } rows[] = {
      {72, "others", "everyone", "--word", "\\bothers\\b"},
      {72, "others", "us", "--word", "\\bothers\\b"},
      {72, "implement", "internationalise", "--word", "\\bimplement\\b"},
      {72, "the", "XYZ", "--case", "the"},
      {72, "This meant", "So", "--case", "This meant"},
      {18, "non-ASCII", "foreign", "--case", "nonASCII"},
  };
  // The paragraphs that hold the broken words, from their first words to
  // the page's end (pdftotext reads the page's code listing, above them,
  // in another order once its lines are written again).
  const std::map<int, std::string> paragraph = {{72, "Fancyheadings.sty was"}, {18, "is the plain"}};
  const auto from = [&](const std::string& text, int page) {
    const std::size_t at = text.find(paragraph.at(page));
    EXPECT_NE(at, std::string::npos) << page;
    return at == std::string::npos ? text : text.substr(at);
  };
  for (const Row& row : rows) {
    const auto in = page(row.page), out = scratch_ / "out.pdf", undone = scratch_ / "undone.pdf";
    const std::string arguments = " " + shellQuote(row.find) + " " + shellQuote(row.replacement) + " --all " + row.options;
    const std::string count = probe("replace " + shellQuote(in.string()) + " " + shellQuote(out.string()) + arguments);
    const std::string before = textOf(in);
    const std::regex pattern(row.pattern);
    const auto matches = std::distance(std::sregex_iterator(before.begin(), before.end(), pattern), std::sregex_iterator());
    EXPECT_EQ(count, std::to_string(matches) + "\n") << row.find;
    EXPECT_EQ(from(textOf(out), row.page), from(std::regex_replace(before, pattern, row.replacement), row.page))
        << row.find;
    probe("replace " + shellQuote(in.string()) + " " + shellQuote(undone.string()) + arguments + " --undo");
    EXPECT_EQ(textOf(undone), before) << row.find;
  }
}

// A compound broken after its hyphen keeps the hyphen when its first part
// is replaced and the paragraph re-flowed.
TEST_F(LineEndHyphenTest, ACompoundKeepsItsHyphen) {
  const auto in = page(18), out = scratch_ / "out.pdf";
  EXPECT_EQ(probe("replace " + shellQuote(in.string()) + " " + shellQuote(out.string()) + " non not --all --word --case"),
            "2\n");
  const std::string text = rawTextOf(out);
  EXPECT_TRUE(std::regex_search(text, std::regex("not- ?ASCII letters"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("not- ?English"))) << text;
}

struct WordBox {
  float left = 0, right = 0;
  std::string text;
};

// The words of page `page` with their horizontal extents, as pdftotext
// boxes them.
std::vector<WordBox> wordBoxes(const std::filesystem::path& pdf, int page) {
  const std::string pages = " -f " + std::to_string(page) + " -l " + std::to_string(page);
  const CommandResult r = runCommand("pdftotext -q -bbox" + pages + " " + shellQuote(pdf.string()) + " -", 60, false);
  EXPECT_EQ(r.status, 0) << r.output;
  static const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
  std::vector<WordBox> boxes;
  for (std::sregex_iterator at(r.output.begin(), r.output.end(), word), end; at != end; ++at)
    boxes.push_back({std::stof((*at)[1]), std::stof((*at)[2]), (*at)[3]});
  return boxes;
}

struct TextEdges {
  float left = 1e9f, right = 0;
};

// The edges of page `page`'s text: the furthest left and right any word
// reaches.
TextEdges textEdges(const std::filesystem::path& pdf, int page) {
  TextEdges edges;
  for (const WordBox& box : wordBoxes(pdf, page)) {
    edges.left = std::min(edges.left, box.left);
    edges.right = std::max(edges.right, box.right);
  }
  return edges;
}

// Where the first word reading `text` starts on page `page`; -1 without one.
float wordLeft(const std::filesystem::path& pdf, int page, const std::string& text) {
  for (const WordBox& box : wordBoxes(pdf, page))
    if (box.text == text) return box.left;
  return -1;
}

// A replacement that changes a line's width keeps the line's left edge
// where it stood, as the find-and-replace window's left alignment does
// (on fancyhdr's page 18 a longer word in a paragraph's last line).
TEST_F(LineEndHyphenTest, ANewWordLeavesTheLinesLeftEdgeInPlace) {
  const auto in = page(18), out = scratch_ / "out.pdf";
  EXPECT_NE(probe("replace " + shellQuote(in.string()) + " " + shellQuote(out.string()) + " ASCII Unicode --all --word --case"),
            "0\n");
  const float before = wordLeft(in, 1, "ASCII");
  ASSERT_GT(before, 0);
  EXPECT_NEAR(wordLeft(out, 1, "Unicode"), before, 0.1f);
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
// reaches past the furthest word of the unedited save, left or right (a
// line the new text made shorter keeps its left edge).
TEST_F(ReplacePaperTest, EachReplacedParagraphStaysInItsColumn) {
  const auto out = scratch_ / "replaced.pdf";
  EXPECT_NE(replaceAll(out, ""), "0\n");
  for (int page = 1; page <= 4; ++page) {
    const TextEdges column = textEdges(unedited_, page);
    ASSERT_GT(column.right, 0) << "page " << page;
    const TextEdges edges = textEdges(out, page);
    EXPECT_LE(edges.right, column.right + 0.1f) << "page " << page << " leaves its column";
    EXPECT_GE(edges.left, column.left - 0.1f) << "page " << page << " leaves its column";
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
  const std::string bytes = readFile(pdf);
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
