// fvprobe edit on corpus pages whose lines are not all one flow of text: a
// word typed above a Word-made formula leaves the formula where it was
// drawn, and a paragraph that grows at a column's foot keeps full the line
// that goes on at the next page, unless that line is left one word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "doc/open_test_support.h"
#include "doc/probe_run.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "support/text_oracle.h"

namespace folvo::test {
namespace {

constexpr const char* kWordFormula = "normalized/pdfjs/bug1937438_from_word.pdf";
constexpr const char* kTwoColumns = "normalized/pypdf/026-latex-multicolumn/multicolumn.pdf";
constexpr float kSamePlace = 0.05f;

bool samePlace(const OracleWord& a, const OracleWord& b) {
  return a.text == b.text && std::fabs(a.xMin - b.xMin) <= kSamePlace && std::fabs(a.xMax - b.xMax) <= kSamePlace &&
         std::fabs(a.yMin - b.yMin) <= kSamePlace && std::fabs(a.yMax - b.yMax) <= kSamePlace;
}

class FixedLinesProbeTest : public OpenTest {
 protected:
  bool ready() const { return !probeProgram().empty() && !corpusDir().empty() && programAvailable("pdftotext"); }

  // Page 1 of the corpus file edited by `steps` and saved: what the probe
  // printed, and the page's words as pdftotext reads the saved file.
  OraclePage edit(const char* file, const std::string& steps, std::string* printed) {
    return probePage("edit", file, steps, printed);
  }

  // Page 1 of the corpus file with every galley `scale` times as wide,
  // laid out again: what the probe printed, and the page's words.
  OraclePage reflow(const char* file, const char* scale, std::string* printed) {
    return probePage("reflow", file, std::string("--width-scale ") + scale, printed);
  }

  // The probe's `command` on page 1 of the corpus file, saved and read by
  // pdftotext.
  OraclePage probePage(const char* command, const char* file, const std::string& args, std::string* printed) {
    const std::filesystem::path out = dir_ / "probed.pdf";
    const CommandResult r = runProbe(std::string(command) + " " + shellQuote((corpusDir() / file).string()) + " " +
                                     shellQuote(out.string()) + " --page 1 " + args);
    EXPECT_EQ(r.status, 0) << r.output;
    *printed = r.output;
    const auto pages = pdftotextWords(out, 1, 1);
    return pages ? pages->front() : OraclePage{};
  }

  static OraclePage source(const char* file) {
    const auto pages = pdftotextWords(corpusDir() / file, 1, 1);
    return pages ? pages->front() : OraclePage{};
  }
};

// The formula's pieces (numerator, limits, fraction) are drawn apart from
// the line of text above it and share its story: the paragraph typed into
// wraps, and the formula keeps every word where it was.
TEST_F(FixedLinesProbeTest, AWordTypedAboveAFormulaLeavesTheFormulaInPlace) {
  if (!ready()) GTEST_SKIP() << "needs fvprobe, the corpus and pdftotext";
  const OraclePage before = source(kWordFormula);
  ASSERT_FALSE(before.empty());
  std::string printed;
  const OraclePage after = edit(kWordFormula, "caret=1:9 'type=tame '", &printed);
  EXPECT_NE(printed.find("story 1 para 1: Here’s a tame simple formula"), std::string::npos) << printed;
  // The formula lies below the paragraph's one line (its foot 86.8 points
  // from the page's top).
  int formulaWords = 0;
  for (const OracleWord& word : before) {
    if (word.yMin < 90) continue;
    ++formulaWords;
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](const OracleWord& w) { return samePlace(w, word); }))
        << word.text << " at " << word.xMin << "," << word.yMin;
  }
  EXPECT_GE(formulaWords, 8);
}

// The right column's last line ("leo. Quisque ... feugiat") goes on at the
// next page. A paragraph above it grows by a line: that line stays set to
// the column's measure, as in the source, instead of ending the paragraph
// short.
TEST_F(FixedLinesProbeTest, AColumnsFootLineThatGoesOnStaysFullWhenItsParagraphGrows) {
  if (!ready()) GTEST_SKIP() << "needs fvprobe, the corpus and pdftotext";
  const OraclePage before = source(kTwoColumns);
  float columnRight = 0, footTop = 0;
  for (const OracleWord& w : before)
    if (w.xMin > 300 && w.yMax < 700) columnRight = std::max(columnRight, w.xMax), footTop = std::max(footTop, w.yMin);
  ASSERT_GT(columnRight, 500);
  std::string printed;
  const OraclePage after =
      edit(kTwoColumns, "caret-at=330,315 'type=several more words to make this paragraph grow by a whole line of text '", &printed);
  EXPECT_NE(printed.find("Curabitur a leo. Quisque egestas wisi eget nunc. Nam feugiat"), std::string::npos)
      << "the foot line goes on its paragraph: " << printed;
  // The foot line now stands a line lower, its words from "leo." to "feugiat".
  const OracleWord* leo = nullptr;
  const OracleWord* feugiat = nullptr;
  for (const OracleWord& w : after) {
    if (w.xMin < 300 || w.yMin <= footTop + 1 || w.yMax > 700) continue;
    if (w.text == "leo.") leo = &w;
    if (w.text == "feugiat") feugiat = &w;
  }
  ASSERT_NE(leo, nullptr) << "the foot line moved a line down";
  ASSERT_NE(feugiat, nullptr);
  EXPECT_NEAR(feugiat->yMin, leo->yMin, kSamePlace) << "one line";
  EXPECT_NEAR(feugiat->xMax, columnRight, 0.1) << "set to the column's measure";
}

// Laid out a tenth narrower, the paragraph at the right column's foot ends
// with "feugiat" alone on its last line: that word is set as a paragraph's
// last line, not spread letter by letter across the column (which reads as
// seven one-letter words).
TEST_F(FixedLinesProbeTest, AColumnsFootLineLeftWithOneWordKeepsItsLettersTogether) {
  if (!ready()) GTEST_SKIP() << "needs fvprobe, the corpus and pdftotext";
  std::string printed;
  const OraclePage after = reflow(kTwoColumns, "0.9", &printed);
  ASSERT_NE(printed.find("size=9.9626 feugiat\n"), std::string::npos) << "the last line holds one word: " << printed;
  // The column's left: where its foot line starts in the source ("leo.").
  float columnLeft = 0, footTop = 0;
  for (const OracleWord& w : source(kTwoColumns))
    if (w.text == "leo." && w.xMin > 300 && w.yMin > footTop) columnLeft = w.xMin, footTop = w.yMin;
  const OracleWord* alone = nullptr;
  for (const OracleWord& w : after)
    if (w.text == "feugiat" && std::fabs(w.xMin - columnLeft) <= kSamePlace) alone = &w;
  ASSERT_NE(alone, nullptr) << "no \"feugiat\" read whole at the column's left";
  EXPECT_LT(alone->xMax - alone->xMin, 40) << "set at its own width";
}

}  // namespace
}  // namespace folvo::test
