// Right-to-left text: the text helpers, and a page read right to left with
// the "Hebrew" option (three iterations) and without it.
#include <gtest/gtest.h>

#include <string>

#include "analysis/layout/layout_doc.h"
#include "analysis/rtl/right_to_left.h"
#include "analysis_fixture.h"

namespace folvo::test {
namespace {

class RightToLeftTest : public AnalysisTest {};

TEST(RightToLeftText, ReversedMirroredAndTold) {
  char16_t text[] = u"(ab]";
  reverseText(text);
  EXPECT_EQ(std::u16string(text), u"]ba(");
  mirrorBrackets(text);
  EXPECT_EQ(std::u16string(text), u"[ba)");
  EXPECT_EQ(isMostlyLatin(u"abc\u05D0"), 1);
  EXPECT_EQ(isMostlyLatin(u"a\u05D0\u05D1"), 0);
  EXPECT_EQ(isMostlyLatin(u"-\u05D0"), 0);  // hyphens do not count
}

// "\u0633\u0644\u0627\u0645 123 \u0628\u0646" drawn as its glyphs stand:
// the second word left, then the number, then the first word.
const std::string kArabicLine = "FE 123 DCBA";
const char kReading[] = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 123 \xD8\xA8\xD9\x86";

TEST_F(RightToLeftTest, ALineOfArabicIsReadRightToLeft) {
  ASSERT_TRUE(open({showAll({{kArabicLine, 200, 700, 12, "F5"}})}));
  EXPECT_EQ(paragraphTexts(analysed()), (std::vector<std::string>{kReading}));
}

TEST_F(RightToLeftTest, LatinRunsAndBracketsOfARightToLeftLineAreGivenOnce) {
  // Lines as a browser draws them from left to right: each reads right to
  // left, its Latin run in its own order, a bracket read at the far end
  // of the run it stands by (its letters more right-to-left than Latin);
  // every character is given to one word, and a bracket turned round with
  // its word is turned back with it.
  const struct {
    std::string drawn;
    std::string reading;
  } cases[] = {
      {"FEFE \xABself test\xBB DCBADCBA",
       "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xC2\xABself test\xC2\xBB "
       "\xD8\xA8\xD9\x86\xD8\xA8\xD9\x86"},
      {"FE april 1434 DCBA", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 april 1434 \xD8\xA8\xD9\x86"},
      {"FE (12) DCBA", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 (12) \xD8\xA8\xD9\x86"},
  };
  // Read as it stands, and with the page mirrored ("Hebrew").
  for (uint32_t flags : {kDocDefaultFlags, kDocDefaultFlags | kDocHebrew})
    for (const auto& c : cases) {
      ASSERT_TRUE(open({showAll({{c.drawn, 200, 700, 12, "F5"}})}, 612, 792, "", flags));
      EXPECT_EQ(paragraphTexts(analysed()), (std::vector<std::string>{c.reading})) << c.drawn << " flags " << flags;
    }
}

TEST_F(RightToLeftTest, TheHebrewOptionMirrorsThePageAndEndsInReadingOrder) {
  ASSERT_TRUE(open({showAll({{kArabicLine, 200, 700, 12, "F5"}, {"(EF)", 200, 680, 12, "F5"}})}, 612, 792, "",
                   kDocDefaultFlags | kDocHebrew));
  TRVPage* page = analysed();
  const std::vector<std::string> paragraphs = paragraphTexts(page);
  ASSERT_FALSE(paragraphs.empty());
  EXPECT_EQ(paragraphs[0].substr(0, 8), std::string(kReading).substr(0, 8)) << ::testing::PrintToString(paragraphs);
  EXPECT_NE(paragraphs[0].find("123"), std::string::npos);
  EXPECT_EQ(page->quadSpace->transform != nullptr, true) << "the page is mirrored";
}

}  // namespace
}  // namespace folvo::test
