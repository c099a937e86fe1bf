// fvprobe edit on real pages, for what typing owes the source: a phrase
// typed reads in place and in order, a blank typed where the font's subset
// has no blank glyph still parts the words, and a page whose every edit is
// undone is saved with its content as it was read, to the byte, and draws
// as the file drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "doc/open_test_support.h"
#include "doc/probe_run.h"
#include "core/geometry/rect.h"
#include "support/page_oracle.h"
#include "support/pdf_oracle.h"
#include "support/pnm.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "support/text_oracle.h"

namespace folvo::test {
namespace {

// The decoded bytes of page `page`'s content streams, in order; empty when
// qpdf cannot give them.
std::string pageContent(const std::filesystem::path& pdf, int page) {
  const std::optional<std::string> pages = runQpdf({"--show-pages"}, pdf);
  if (!pages) return "";
  std::istringstream in(*pages);
  std::string row, content;
  int at = 0;
  while (std::getline(in, row)) {
    if (row.rfind("page ", 0) == 0) {
      at = std::stoi(row.substr(5));
      continue;
    }
    int object = 0;
    if (at != page || std::sscanf(row.c_str(), " %d 0 R", &object) != 1) continue;
    const std::optional<std::string> data =
        runQpdf({"--show-object=" + std::to_string(object), "--filtered-stream-data"}, pdf);
    if (!data) return "";
    content += *data;
  }
  return content;
}

struct UndoneEdit {
  const char* file;  // under the corpus or the benchmark folder
  bool bench;
  int page;
  const char* steps;  // every one undone after them
};

// A paragraph grown by a line (a word wrapped and hyphenated), a
// paragraph end, deletions both ways; keys deleting forward at a story's
// end, where nothing is left to delete; a title set in a subset without a
// blank, its letters drawn partly in a stand-in font.
constexpr UndoneEdit kUndoneEdits[] = {
    {"encguide.pdf", true, 3, "caret=1:5 'type=fresh words here\\nand more ' backspace=3 'type=xy z' delete=2"},
    {"fancyhdr.pdf", true, 3, "caret-at=227.5,709.1 'type=several new words typed ' backspace=4"},
    {"babel.pdf", true, 4, "caret=2:20 'type=fresh words here\\nand more ' delete=2"},
    {"normalized/pypdf/003-pdflatex-image/pdflatex-image.pdf", false, 1, "caret=1:7 'type=fresh words here '"},
};

// Pages of several makers and font kinds (TrueType from Word, CID CFF
// from LaTeX, Type 1 subsets, a font in standard encoding), the caret in
// the body's first lines.
struct SweptPage {
  const char* file;  // under the corpus folder
  int page;
  const char* caret;
};

constexpr SweptPage kSweptPages[] = {
    {"normalized/pdfjs/bug1937438_from_word.pdf", 1, "1:10"},
    {"normalized/pdfjs/bug1937438_mml_from_latex.pdf", 1, "2:8"},
    {"normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf", 2, "1:40"},
    {"normalized/pdfjs/french_diacritics.pdf", 1, "1:3"},
    {"normalized/pdfjs/copy_paste_ligatures.pdf", 1, "1:3"},
};

// The page's text as pdftotext reads it, every run of white space one blank.
std::string pageText(const std::filesystem::path& pdf, int page) {
  const CommandResult r = runPipeline("pdftotext -q -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                      " " + shellQuote(pdf.string()) + " -");
  std::string text;
  for (char c : r.output) {
    const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (!blank) text += c;
    else if (!text.empty() && text.back() != ' ') text += ' ';
  }
  return text;
}

class TypingSourceProbeTest : public OpenTest {
 protected:
  bool ready() const { return !probeProgram().empty() && !benchDir().empty() && pageOraclesAvailable(); }

  Pnm picture(const std::filesystem::path& pdf, int page, const std::string& name) {
    const std::filesystem::path ppm = dir_ / (name + ".ppm");
    EXPECT_TRUE(renderPage(pdf, page, 72, ppm)) << pdf;
    return readPnm(ppm);
  }
};

TEST_F(TypingSourceProbeTest, APageWhoseEveryEditIsUndoneIsSavedAsItWasRead) {
  if (!ready()) GTEST_SKIP() << "needs fvprobe, the benchmark documents, qpdf and poppler";
  for (const UndoneEdit& e : kUndoneEdits) {
    SCOPED_TRACE(e.file);
    const std::filesystem::path source = (e.bench ? benchDir() : corpusDir()) / e.file;
    const std::filesystem::path out = dir_ / "undone.pdf";
    const CommandResult r = runProbe("edit " + shellQuote(source.string()) + " " + shellQuote(out.string()) +
                                         " --page " + std::to_string(e.page) + " " + e.steps + " undo=9999",
                                     300);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("undo depth: 0\n"), std::string::npos) << r.output;
    const std::string read = pageContent(source, e.page);
    ASSERT_FALSE(read.empty());
    EXPECT_TRUE(pageContent(out, e.page) == read) << "the page's content written anew";
    EXPECT_TRUE(picture(source, e.page, "source").samples == picture(out, e.page, "undone").samples)
        << "the page draws otherwise than the file";
  }
}

TEST_F(TypingSourceProbeTest, ABlankTypedWhereTheSubsetHasNoneStillPartsTheWords) {
  if (!ready() || !programAvailable("pdftotext")) GTEST_SKIP() << "needs fvprobe and pdftotext";
  // The chapter title's font (CMSSBX10) holds no blank and lacks "f", "s",
  // "w" and "d", drawn in a stand-in font.
  const std::filesystem::path source = corpusDir() / "normalized/pypdf/003-pdflatex-image/pdflatex-image.pdf";
  const std::filesystem::path out = dir_ / "typed.pdf";
  const CommandResult r = runProbe("edit " + shellQuote(source.string()) + " " + shellQuote(out.string()) +
                                   " --page 1 caret=1:7 'type=fresh words here '");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("1 Your fresh words here  Chapter"), std::string::npos) << r.output;
  const auto pages = pdftotextWords(out, 1, 1);
  ASSERT_TRUE(pages);
  std::string words;
  for (const OracleWord& w : pages->front()) words += w.text + " ";
  EXPECT_NE(words.find("Your fresh words here "), std::string::npos) << words;
}

TEST_F(TypingSourceProbeTest, APhraseTypedReadsInOrderAndUndoingItGivesTheFileBack) {
  if (probeProgram().empty() || !pageOraclesAvailable()) GTEST_SKIP() << "needs fvprobe, qpdf and poppler";
  for (const SweptPage& p : kSweptPages) {
    SCOPED_TRACE(p.file);
    const std::filesystem::path source = corpusDir() / p.file;
    const std::string edit = "edit " + shellQuote(source.string()) + " ";
    const std::string steps = " --page " + std::to_string(p.page) + " caret=" + p.caret + " 'type= fresh words here '";
    const std::filesystem::path typed = dir_ / "typed.pdf", undone = dir_ / "undone.pdf";
    const CommandResult t = runProbe(edit + shellQuote(typed.string()) + steps, 300);
    ASSERT_EQ(t.status, 0) << t.output;
    EXPECT_NE(pageText(typed, p.page).find("fresh words here"), std::string::npos) << pageText(typed, p.page);
    const CommandResult u = runProbe(edit + shellQuote(undone.string()) + steps + " undo=9999", 300);
    ASSERT_EQ(u.status, 0) << u.output;
    EXPECT_TRUE(pageContent(undone, p.page) == pageContent(source, p.page)) << "the page's content written anew";
    EXPECT_TRUE(picture(source, p.page, "source").samples == picture(undone, p.page, "undone").samples)
        << "the page draws otherwise than the file";
  }
}

// The line boxes `fvprobe lines` gives: "story line [x0 y0 x1 y1] ...".
std::vector<FPRect> probeLineBoxes(const std::string& output) {
  std::vector<FPRect> boxes;
  std::istringstream in(output);
  std::string row;
  while (std::getline(in, row)) {
    FPRect r{};
    if (std::sscanf(row.c_str(), "%*d %*d [%f %f %f %f]", &r.left, &r.bottom, &r.right, &r.top) == 4) boxes.push_back(r);
  }
  return boxes;
}

// Pairs of lines whose boxes share more than two points each way (lines
// that touch at their ascents and descents do not).
int overlappingLines(const std::vector<FPRect>& boxes) {
  int pairs = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const FPRect& a = boxes[i];
      const FPRect& b = boxes[j];
      if (std::min(a.right, b.right) - std::max(a.left, b.left) > 2 && std::min(a.top, b.top) - std::max(a.bottom, b.bottom) > 2)
        ++pairs;
    }
  return pairs;
}

// The paper's first page turned each way as a later tool turns a page
// (/Rotate only): its text runs level in the page's own space and across,
// up, down or upside down as shown.
constexpr const char* kTurns[] = {"+0", "+90", "+180", "+270"};

TEST_F(TypingSourceProbeTest, OnAPageTurnedEachWayTypingReadsInPlaceAndUndoGivesTheFileBack) {
  if (probeProgram().empty() || !pageOraclesAvailable() || !programAvailable("pdftotext"))
    GTEST_SKIP() << "needs fvprobe, qpdf and poppler";
  const std::filesystem::path paper = corpusDir() / "normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf";
  const std::string firstLine = "Hello, here is some text without a meaning. This text should show what a printed text";
  for (const char* by : kTurns) {
    SCOPED_TRACE(by);
    const std::filesystem::path turned = dir_ / "turned.pdf";
    const CommandResult made = runCommand("qpdf --rotate=" + std::string(by) + ":1 " +
                                              shellQuote(paper.string()) + " " + shellQuote(turned.string()),
                                          60, false);
    ASSERT_EQ(made.status, 0) << made.output;
    const CommandResult lines = runProbe("lines " + shellQuote(turned.string()) + " --page 1");
    ASSERT_EQ(lines.status, 0) << lines.output;
    const int overlapsBefore = overlappingLines(probeLineBoxes(lines.output));
    // The caret after "Hello, " (page space, the word "here" at x 130.8 to
    // 150.9 on the baseline 746.7).
    const std::string edit = "edit " + shellQuote(turned.string()) + " ";
    const std::string steps = " --page 1 caret-at=131,746 'type=fresh words here '";
    const std::filesystem::path typed = dir_ / "typed.pdf", undone = dir_ / "undone.pdf";
    const CommandResult t = runProbe(edit + shellQuote(typed.string()) + steps, 300);
    ASSERT_EQ(t.status, 0) << t.output;
    EXPECT_NE(lines.output.find(firstLine), std::string::npos) << lines.output;
    EXPECT_NE(t.output.find("story 1 para 1: Hello, fresh words here here is"), std::string::npos) << t.output;
    EXPECT_NE(pageText(typed, 1).find("Hello, fresh words here here is some text without a meaning. This text should "
                                      "show what a printed text will look like"),
              std::string::npos)
        << pageText(typed, 1);
    // No line drawn over another, and every page's text kept.
    const CommandResult after = runProbe("lines " + shellQuote(typed.string()) + " --page 1");
    ASSERT_EQ(after.status, 0) << after.output;
    EXPECT_LE(overlappingLines(probeLineBoxes(after.output)), overlapsBefore) << after.output;
    for (int page = 2; page <= 4; ++page) EXPECT_EQ(pageText(typed, page), pageText(turned, page)) << "page " << page;
    const CommandResult u = runProbe(edit + shellQuote(undone.string()) + steps + " undo=9999", 300);
    ASSERT_EQ(u.status, 0) << u.output;
    EXPECT_TRUE(pageContent(undone, 1) == pageContent(turned, 1)) << "the page's content written anew";
    EXPECT_TRUE(picture(turned, 1, "source").samples == picture(undone, 1, "undone").samples)
        << "the page draws otherwise than the file";
  }
}

}  // namespace
}  // namespace folvo::test
