// Fonts and styles of a selection's paragraphs: a ligature split into its
// letters by a new font, a style replaced on every paragraph with the font
// and size of its characters, and the question asked before a style whose
// font cannot show the text.
#include <gtest/gtest.h>

#include "core/base/error_status.h"
#include "edit/styles/styles.h"
#include "edit/undo/undo.h"
#include "format/format_test.h"

namespace folvo::test {
namespace {

// Edits characters of a one-line paragraph built from a content stream, then checks the nodes of
// that line. The fonts are borrowed from characters already on the page and found by their index
// in the line, so each index depends on the text drawn before it. The refused change runs through
// a callback that leaves the flag it was given in a global.
TEST_F(FormatTest, ANewFontSplitsALigatureIntoItsLetters) {
  // Code \256 is the fi ligature of the standard encoding and makes one node, so the y in F2 is
  // node 2. After the split the i is node 1.
  TLine* line = paragraphOf("BT /F4 12 Tf 20 50 Td (\\256x) Tj /F2 12 Tf (y) Tj ET\n");
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  FPFont* times = fpVisText(line->nodes[2])->font;
  ASSERT_EQ(fpTLSelectSetFont(chars(line, 0, 0).get(), times), 0) << trvGetErrorMsg();
  EXPECT_EQ(text(line), "fixy|");
  EXPECT_EQ(fpVisText(line->nodes[1])->font, times);
  EXPECT_GT(fpVisText(line->nodes[1])->textMatrix.e, fpVisText(line->nodes[0])->textMatrix.e) << "placed after the f";
}

int gAsked = 0;
// The answer 2 makes the style change stop with kErrUserCancel.
int refuse(FPFont*, int flag, void*) {
  gAsked = flag;
  return 2;
}

TEST_F(FormatTest, AStyleTakesTheParagraphsWithTheFontAndSizeOfTheirCharacters) {
  TLine* line = paragraphOf("BT /F1 12 Tf 20 50 Td (one two) Tj /F2 12 Tf (x) Tj ET\n");
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  FPFont* helvetica = fpVisText(line->nodes[0])->font;
  // The string "one two" fills nodes 0 to 6, which leaves node 7 for the x in F2.
  FPFont* times = fpVisText(line->nodes[7])->font;
  FPDict* oldStyle = fpDocCreateStyle(doc, nullptr, helvetica, 12);
  FPDict* newStyle = fpDocCreateStyle(doc, "Body", times, 14);
  ASSERT_NE(newStyle, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(fpTLSelectSetStyle(chars(line, 0, 2).get(), newStyle, oldStyle, nullptr, nullptr), 0) << trvGetErrorMsg();
  // Node 4 is the t, outside the selected characters 0 to 2.
  EXPECT_EQ(fpVisText(line->nodes[4])->font, times) << "the whole paragraph";
  EXPECT_FLOAT_EQ(fpVisText(line->nodes[4])->textHeight, 14);
  EXPECT_EQ(text(line).substr(0, 7), "one two");
  EXPECT_EQ(styleGetParent(fpTLGetParaDict(line, nullptr)), newStyle);
}

TEST_F(FormatTest, AStyleWhoseFontCannotShowTheTextIsAskedAboutAndRefused) {
  TLine* line = paragraphOf("BT /F1 12 Tf 20 50 Td (one) Tj /F3 12 Tf (a) Tj ET\n");
  ASSERT_NE(line, nullptr) << trvGetErrorMsg();
  FPDict* oldStyle = fpDocCreateStyle(doc, nullptr, fpVisText(line->nodes[0])->font, 12);
  FPDict* newStyle = fpDocCreateStyle(doc, "Dingbats", fpVisText(line->nodes[3])->font, 12);
  gAsked = 0;
  EXPECT_EQ(fpTLSelectSetStyle(chars(line, 0, 2).get(), newStyle, oldStyle, refuse, nullptr), kErrUserCancel);
  // This is the flag passed to the callback, not a number of calls.
  EXPECT_EQ(gAsked, 1);
  EXPECT_STREQ(trvGetErrorMsg(), "Font cannot be unembedded");
  EXPECT_NE(fpVisText(line->nodes[0])->font, fpVisText(line->nodes[3])->font) << "nothing changed";
}

}  // namespace
}  // namespace folvo::test
