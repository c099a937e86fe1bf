// fvprobe edit on the typing fixtures (tests/fixtures/typing): a phrase
// typed into a Type 3 paragraph keeps every glyph at its width and every
// gap a blank's; a phrase typed into a column keeps the column's lines in
// it, two columns, three or turned a quarter; every word outside the
// typed column stays where it was drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "doc/open_test_support.h"
#include "doc/probe_run.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "support/text_oracle.h"
#include "support/typing_fixtures.h"

namespace folvo::test {
namespace {

struct ProbeTyping {
  const char* file;
  const char* word;  // the caret goes at its start
  const char* text;
  float left, right;  // the typed column as shown, in points
  float height;       // the page's height as shown
  bool turned;        // the page is turned a quarter
  bool type3;         // set in the fixtures' Type 3 letters
};

constexpr ProbeTyping kProbeTypings[] = {
    {"type3-paragraphs.pdf", "font", "and a longer phrase ", 19, 191, 300, false, true},
    {"type3-paragraphs.pdf", "glyph", "and a longer phrase ", 19, 191, 300, false, true},
    {"two-columns.pdf", "paragraph", "four words typed here ", 19, 191, 300, false, false},
    {"three-columns.pdf", "column", "a few more words of its own ", 220, 392, 396, false, false},
    {"turned-columns.pdf", "paragraph", "four words typed here ", 19, 191, 300, true, false},
};

bool inColumn(const OracleWord& w, const ProbeTyping& t) { return w.xMin >= t.left && w.xMax <= t.right; }

class TypingLayoutProbeTest : public OpenTest {
 protected:
  static OraclePage wordsOf(const std::filesystem::path& pdf) {
    const auto pages = pdftotextWords(pdf, 1, 1);
    return pages ? pages->front() : OraclePage{};
  }
};

TEST_F(TypingLayoutProbeTest, APhraseTypedIntoAFixturesColumnStaysInItAndMovesNothingElse) {
  if (probeProgram().empty() || !programAvailable("pdftotext")) GTEST_SKIP() << "needs fvprobe and pdftotext";
  for (const ProbeTyping& t : kProbeTypings) {
    SCOPED_TRACE(std::string(t.file) + " before " + t.word);
    const std::filesystem::path source = typingFixture(t.file);
    const OraclePage before = wordsOf(source);
    // The caret before the word's first letter, at the middle of its line
    // (page space: a turned page's shown x runs up the page).
    const OracleWord* at = nullptr;
    for (const OracleWord& w : before)
      if (!at && w.text == t.word && inColumn(w, t)) at = &w;
    ASSERT_NE(at, nullptr);
    const float along = at->xMin + 0.5f, middle = (at->yMin + at->yMax) / 2;
    const float pageX = t.turned ? middle : along, pageY = t.turned ? along : t.height - middle;
    const std::filesystem::path out = dir_ / "typed.pdf";
    const CommandResult r = runProbe("edit " + shellQuote(source.string()) + " " + shellQuote(out.string()) +
                                     " --page 1 caret-at=" + std::to_string(pageX) + "," + std::to_string(pageY) +
                                     " " + shellQuote(std::string("type=") + t.text));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(t.text), std::string::npos) << "typed whole: " << r.output;
    const OraclePage after = wordsOf(out);
    ASSERT_GT(after.size(), before.size());
    // Outside the column every word stands where it stood.
    OraclePage outsideBefore, outsideAfter;
    for (const OracleWord& w : before)
      if (w.xMin > t.right || w.xMax < t.left) outsideBefore.push_back(w);
    for (const OracleWord& w : after)
      if (!inColumn(w, t)) outsideAfter.push_back(w);
    ASSERT_EQ(outsideAfter.size(), outsideBefore.size()) << "a word of the column went out of it";
    for (std::size_t i = 0; i < outsideBefore.size(); ++i) {
      EXPECT_EQ(outsideAfter[i].text, outsideBefore[i].text);
      EXPECT_NEAR(outsideAfter[i].xMin, outsideBefore[i].xMin, 0.01) << outsideAfter[i].text;
      EXPECT_NEAR(outsideAfter[i].yMin, outsideBefore[i].yMin, 0.01) << outsideAfter[i].text;
    }
    if (!t.type3) continue;
    // Each glyph advances by its own width, each gap is a blank's.
    for (std::size_t i = 0; i < after.size(); ++i) {
      EXPECT_NEAR(after[i].xMax - after[i].xMin, type3WordWidth(after[i].text), 0.05) << after[i].text;
      if (i == 0 || std::fabs(after[i].yMin - after[i - 1].yMin) > 1) continue;
      const float gap = after[i].xMin - after[i - 1].xMax;
      EXPECT_TRUE(gap > 1.5f && gap < 6) << "a gap of " << gap << " before " << after[i].text;
    }
  }
}

}  // namespace
}  // namespace folvo::test
