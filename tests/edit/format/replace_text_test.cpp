// Replacing a found text: the new word takes the old one's place and
// format, a one-line text keeps its alignment, and the format alone can be
// replaced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/base/error_status.h"
#include "edit/format/replace_info.h"
#include "format/format_test.h"

namespace folvo::test {
namespace {

struct ReplaceInfoFree {
  void operator()(FPReplaceInfo* info) const { fpReplaceInfoFree(info); }
};
using ReplacePtr = std::unique_ptr<FPReplaceInfo, ReplaceInfoFree>;

ReplacePtr replacement(const char16_t* text, int align) {
  ReplacePtr info(fpReplaceInfoCreate());
  if (!info) return info;
  // A null text leaves the field as fpReplaceInfoCreate set it, which is how a test asks for a
  // change of format alone.
  if (text) {
    // The terminating zero is counted too: "ten" takes (3 + 1) * 2 = 8 bytes.
    const std::size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
    info->text = static_cast<char16_t*>(std::malloc(bytes));
    std::memcpy(info->text, text, bytes);
  }
  info->align = align;
  return info;
}

struct Alignment {
  int letter;
  float share;  // of the width change the line's start moves left by
};

class ReplaceAlignTest : public FormatTest, public ::testing::WithParamInterface<Alignment> {};

TEST_P(ReplaceAlignTest, TheLineStartMovesByItsShareOfTheWidthChange) {
  TLine* line = paragraphOf("BT /F1 12 Tf 40 50 Td (one two six) Tj ET\n", GetParam().letter);
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  // Start and width are measured before the replacement, because the edit moves the line's nodes
  // in place.
  const float start = lineStart(line);
  const float width = lineEnd(line) - start;
  FormatSelectPtr selection = chars(line, 4, 6);
  ReplacePtr info = replacement(u"seventy", GetParam().letter);
  ASSERT_EQ(fpTLSelectReplaceText(selection.get(), info.get()), 0) << trvGetErrorMsg();
  EXPECT_EQ(text(line), "one seventy six|");
  const float grown = (lineEnd(line) - lineStart(line)) - width;
  // Without real growth the next check would hold for any share, as 0 is near 0.
  EXPECT_GT(grown, 10);
  // If the line grew by 20 points, a centred start would move 10 to the left, a right-aligned one
  // 20 and a left-aligned one not at all.
  EXPECT_NEAR(start - lineStart(line), GetParam().share * grown, 0.05f);
  ASSERT_EQ(info->replacedCount, 1);
  EXPECT_EQ(fpTLSelectCountChars(info->replaced[0]), 7) << "the selection covers the new word";
}

INSTANTIATE_TEST_SUITE_P(Letters, ReplaceAlignTest,
                         ::testing::Values(Alignment{'C', 0.5f}, Alignment{'R', 1.0f}, Alignment{'L', 0.0f}));

TEST_F(FormatTest, AReplacementKeepsTheColourOfTheWordItReplaces) {
  TLine* line = paragraphOf("BT /F1 12 Tf 40 50 Td 1 0 0 rg (one two six) Tj ET\n");
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  ReplacePtr info = replacement(u"ten", 'L');
  ASSERT_EQ(fpTLSelectReplaceText(chars(line, 4, 6).get(), info.get()), 0) << trvGetErrorMsg();
  // "ten" is as long as "two", so the new word again fills nodes 4 to 6 and node 5 is its middle
  // letter; a first component of 1 is the red set by rg.
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[5])->fill.comps[0], 1);
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[5])->textHeight, 12);
}

TEST_F(FormatTest, AReplacementOfTheFormatAloneKeepsTheText) {
  TLine* line = paragraphOf("BT /F1 12 Tf 40 50 Td (one two six) Tj ET\n");
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  ReplacePtr info = replacement(nullptr, 'L');
  // The size is the one format field this test fills in, so the word must come out at 18 with its
  // letters unchanged.
  info->fontSize = 18;
  ASSERT_EQ(fpTLSelectReplaceText(chars(line, 4, 6).get(), info.get()), 0) << trvGetErrorMsg();
  EXPECT_EQ(text(line), "one two six|");
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[5])->textHeight, 18);
}

TEST_F(FormatTest, AReplacementTheFontCannotShowChangesNothing) {
  TLine* line = paragraphOf("BT /F1 12 Tf 40 50 Td (one two six) Tj ET\n");
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  // U+4E00 is a Chinese character, for which F1, Helvetica in WinAnsiEncoding, has no code. The
  // call must fail before the old word is taken out.
  ReplacePtr info = replacement(u"\u4e00", 'L');
  EXPECT_EQ(fpTLSelectReplaceText(chars(line, 4, 6).get(), info.get()), kErrNotAvailable);
  EXPECT_EQ(text(line), "one two six|");
}

}  // namespace
}  // namespace folvo::test
