// A sample of the benchmark documents' text pages (LaTeX manuals: Type 1
// subsets of many faces, bitmap Type 3 fonts, rules and tables) rendered at
// 150 dpi against pdftoppm and compared as the corpus's text pages are;
// bench/compare-ink.sh compares every page.
#include <gtest/gtest.h>

#include <string>

#include "support/test_paths.h"
#include "text_ink_test.h"

namespace {

using folvo::test::Verdict;

struct BenchPage {
  const char* file;
  int page;  // from 1
  const char* shows;
};

const BenchPage kBenchPages[] = {
    {"babel.pdf", 29, "eight faces"},
    {"babel.pdf", 217, "eight faces, code listings among them"},
    {"encguide.pdf", 20, "a table of bitmap Type 3 glyphs, some reaching below the baseline"},
    {"encguide.pdf", 37, "glyphs of two bitmap Type 3 fonts"},
    {"encguide.pdf", 38, "eight faces"},
    {"fancyhdr.pdf", 26, "nine faces, headers and rules"},
    {"hyperref.pdf", 274, "nine faces"},
    {"hyperref.pdf", 275, "ten faces"},
    {"interface3.pdf", 135, "sixteen faces of dense text"},
    {"interface3.pdf", 255, "seventeen faces of dense text"},
    {"source2e.pdf", 113, "eighteen faces of documented code"},
    {"source2e.pdf", 512, "eighteen faces of documented code"},
};

class RenderTextBenchTest : public folvo::test::TextInkTest {
 protected:
  void SetUp() override {
    TextInkTest::SetUp();
    if (folvo::test::benchDir().empty()) GTEST_SKIP() << "no benchmark documents on this machine";
  }
};

TEST_F(RenderTextBenchTest, SampledTextPagesAgreeWithPoppler) {
  for (const BenchPage& sample : kBenchPages) {
    std::string why;
    const Verdict verdict = compare(folvo::test::benchDir() / sample.file, sample.page - 1, &why);
    EXPECT_EQ(verdict, Verdict::kAgrees) << sample.file << " page " << sample.page << " (" << sample.shows
                                         << "): " << (verdict == Verdict::kLeftOut ? "not a text page" : why);
  }
}

}  // namespace
