// Text pages of the corpus rendered at 150 dpi against pdftoppm: the ink
// of every page agrees within a pixel (anti-aliased text on both sides, ink
// where a sample is darker than half, or within a pixel of the other's
// paint where anti-aliasing of the two parts at the threshold), on every
// page compared but those known to differ, which are named with the reason.
// Pages are compared when they are upright, carry no annotations (poppler
// hides them, widgets are in our display lists), and show text and nothing
// else that is drawn later (images, patterns, shadings, calibrated colours).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/corpus_manifest.h"
#include "support/test_paths.h"
#include "text_ink_test.h"

namespace {

using folvo::test::Verdict;

// Pages whose text does not agree yet, and why. A page here is still
// rendered and counted; one that comes to agree is named in the output so
// that it can leave the table.
struct KnownDifference {
  const char* path;
  int page;  // from 1
  const char* why;
};

const KnownDifference kKnownDifferences[] = {
    // Drawing other than text that is not done yet.
    {"pdfjs/issue12810.pdf", 1,
     "strokes thinner than a pixel: poppler covers every pixel a slanted one touches, we draw lines one pixel "
     "wide; lines 1.75 pixels wide painted over by others keep other rows in poppler"},
    {"pdfjs/recursiveCompositGlyf.pdf", 1, "poppler paints the whole page black"},
    // Glyph selection of the fonts library: codes mapped to the wrong glyphs or to none.
    {"pdfjs/issue11651.pdf", 1, "a damaged embedded program: poppler draws nothing, we draw the substitute"},
};

const KnownDifference* knownDifference(const std::string& path, int page) {
  for (const KnownDifference& known : kKnownDifferences)
    if (path == known.path && page == known.page) return &known;
  return nullptr;
}

class RenderTextCorpusTest : public folvo::test::TextInkTest {
 protected:
  void SetUp() override {
    TextInkTest::SetUp();
    if (folvo::test::corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
  }
};

TEST_F(RenderTextCorpusTest, TextInkAgreesWithPopplerOnEveryPageNotKnownToDiffer) {
  int compared = 0, agreeing = 0;
  std::string known, nowAgreeing;
  for (const folvo::test::CorpusFile& file : folvo::test::classicPlainFiles()) {
    if (file.check == "bad") continue;
    for (int index = 0; index < std::min(file.pages, 2); ++index) {
      std::string why;
      Verdict verdict = compare(file.full(), index, &why);
      if (verdict == Verdict::kLeftOut) continue;
      ++compared;
      const std::string where = file.path + " page " + std::to_string(index + 1);
      const KnownDifference* difference = knownDifference(file.path, index + 1);
      if (verdict == Verdict::kAgrees) {
        ++agreeing;
        if (difference) nowAgreeing += "\n  " + where;
      } else if (difference) {
        known += "\n  " + where + ": " + difference->why;
      } else {
        ADD_FAILURE() << where << ": " << why;
      }
    }
  }
  ASSERT_GT(compared, 20);
  std::printf("%d of %d text pages agree with poppler; known to differ:%s\n", agreeing, compared, known.c_str());
  if (!nowAgreeing.empty()) std::printf("known to differ but agreeing now:%s\n", nowAgreeing.c_str());
}

}  // namespace
