// Where shown characters land: each case runs a text object on the page and
// compares every character's start and end point with the expected rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/content/text_node.h"
#include "text_test_support.h"

namespace folvo::test {
namespace {

constexpr int U = kTextGapCode;  // a wide gap
constexpr float X0 = kUnplacedX0, Y0 = kUnplacedY0, X1 = kUnplacedX1, Y1 = kUnplacedY1;

struct PlacementCase {
  const char* name;
  std::string content;  // inside BT ... ET
  int nodes;
  std::vector<Glyph> glyphs;
};

class TextPlacement : public TextContentTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(TextPlacement, CharactersLandWhereTheStateSays) {
  const PlacementCase& c = GetParam();
  ASSERT_EQ(run("BT " + c.content + " ET"), 0) << trvGetErrorMsg();
  EXPECT_EQ(texts().size(), static_cast<std::size_t>(c.nodes));
  EXPECT_TRUE(glyphsNear(glyphs(), c.glyphs));
}

// Font /W at size 10 from (10, 20) unless a case says otherwise: one unit of
// the rendering matrix is 10 points, a width of 500 is 5 points.
const PlacementCase kPlacementCases[] = {
    {"Plain", "/W 10 Tf 10 20 Td (AB) Tj", 1, {{'A', 10, 20, 15, 20}, {'B', 15, 20, 20, 20}}},
    {"CharSpacing", "/W 10 Tf 10 20 Td 2 Tc (AB) Tj", 1, {{'A', 10, 20, 15, 20}, {'B', 17, 20, 22, 20}}},
    // The space takes the word spacing; 300 units of it are wider than the
    // space itself, so an unplaced space follows it.
    {"WordSpacing", "/W 10 Tf 10 20 Td 3 Tw (A B) Tj", 1,
     {{'A', 10, 20, 15, 20}, {' ', 15, 20, 17.5f, 20}, {' ', X0, Y0, X1, Y1}, {'B', 20.5f, 20, 25.5f, 20}}},
    {"HorizontalScale", "/W 10 Tf 50 Tz 10 20 Td (AB) Tj", 1, {{'A', 10, 20, 12.5f, 20}, {'B', 12.5f, 20, 15, 20}}},
    {"ScaleOfTwoOperands", "/W 10 Tf 50 -1 Tz 10 20 Td (A) Tj", 1, {{'A', 10, 20, 12.5f, 20}}},
    // A raised string starts where the one before ended, only higher; back
    // at rise 0 the text returns to the baseline.
    {"Rise", "/W 10 Tf 10 20 Td (A) Tj 5 Ts (B) Tj 0 Ts (C) Tj", 3,
     {{'A', 10, 20, 15, 20}, {'B', 15, 25, 20, 25}, {'C', 20, 20, 25, 20}}},
    {"RiseBeforePosition", "/W 10 Tf -3 Ts 10 20 Td (A) Tj", 1, {{'A', 10, 17, 15, 17}}},
    {"NextLineByLeading", "/W 10 Tf 12 TL 10 20 Td (A) Tj T* (B) Tj", 2, {{'A', 10, 20, 15, 20}, {'B', 10, 8, 15, 8}}},
    {"Quote", "/W 10 Tf 12 TL 10 20 Td (A) Tj (B) '", 2, {{'A', 10, 20, 15, 20}, {'B', 10, 8, 15, 8}}},
    // " sets the word and character spacing, moves to the next line and
    // shows the string without synthetic spaces.
    {"DoubleQuote", "/W 10 Tf 12 TL 10 20 Td 1 6 (AB) \"", 1, {{'A', 10, 8, 15, 8}, {'B', 21, 8, 26, 8}}},
    {"LeadingFromTD", "/W 10 Tf 10 20 Td 0 -14 TD (A) Tj T* (B) Tj", 2, {{'A', 10, 6, 15, 6}, {'B', 10, -8, 15, -8}}},
    {"TextMatrix", "/W 10 Tf 2 0 0 2 50 50 Tm (AB) Tj", 1, {{'A', 50, 50, 60, 50}, {'B', 60, 50, 70, 50}}},
    {"TextMatrixResetsLine", "/W 10 Tf 5 5 Td 1 0 0 1 50 50 Tm 0 -10 Td (A) Tj", 1, {{'A', 50, 40, 55, 40}}},
    {"StandardMetrics", "/H 10 Tf 10 20 Td (A B) Tj", 1,
     {{'A', 10, 20, 16.67f, 20}, {' ', 16.67f, 20, 19.45f, 20}, {'B', 19.45f, 20, 26.12f, 20}}},
    // Kerning inside the array joins the strings into one node.
    {"KernedArray", "/W 10 Tf 10 20 Td [(A) 80 (B)] TJ", 1, {{'A', 10, 20, 15, 20}, {'B', 14.2f, 20, 19.2f, 20}}},
    {"KernedThree", "/W 10 Tf 10 20 Td [(A) 80 (B) -20 (C)] TJ", 1,
     {{'A', 10, 20, 15, 20}, {'B', 14.2f, 20, 19.2f, 20}, {'C', 19.4f, 20, 24.4f, 20}}},
    {"WordGapInArray", "/W 10 Tf 10 20 Td [(A) -300 (B)] TJ", 2, {{'A', 10, 20, 15, 20}, {'B', 18, 20, 23, 20}}},
    // 300 would kern, but moves the position back further than a quarter em.
    {"BackstepInArray", "/W 10 Tf 10 20 Td [(A) 300 (B)] TJ", 2, {{'A', 10, 20, 15, 20}, {'B', 12, 20, 17, 20}}},
    {"LeadingNumberMoves", "/W 10 Tf 10 20 Td [-100 (A)] TJ", 1, {{'A', 11, 20, 16, 20}}},
    {"EmptyStringsInArray", "/W 10 Tf 10 20 Td [() 80 (A) 80 () 80 (B)] TJ", 1,
     {{'A', 9.2f, 20, 14.2f, 20}, {'B', 12.6f, 20, 17.6f, 20}}},
    // Synthetic spaces: letter spacing of 300 units exceeds the space (250),
    // 600 exceeds twice the space and marks a wide gap.
    {"SpacingMakesSpace", "/W 10 Tf 10 20 Td 3 Tc (AB) Tj", 1,
     {{'A', 10, 20, 15, 20}, {' ', X0, Y0, X1, Y1}, {'B', 18, 20, 23, 20}}},
    {"SpacingMakesGap", "/W 10 Tf 10 20 Td 6 Tc (AB) Tj", 1,
     {{'A', 10, 20, 15, 20}, {U, X0, Y0, X1, Y1}, {'B', 21, 20, 26, 20}}},
    // A space that negative word spacing shrinks below 10 units is dropped.
    {"NarrowSpaceDropped", "/W 10 Tf 10 20 Td -2.45 Tw (A B) Tj", 1,
     {{'A', 10, 20, 15, 20}, {'B', 15.05f, 20, 20.05f, 20}}},
    {"TwoByteCodes", "/C 10 Tf 10 20 Td <00010002> Tj", 1, {{1, 10, 20, 15, 20}, {2, 15, 20, 21, 20}}},
    // Word spacing applies to the one-byte code 32 only.
    {"TwoByteSpaceTakesNoWordSpacing", "/C 10 Tf 10 20 Td 1 Tw <000100200002> Tj", 1,
     {{1, 10, 20, 15, 20}, {32, 15, 20, 17.5f, 20}, {2, 17.5f, 20, 23.5f, 20}}},
    {"OneByteSpaceTakesWordSpacing", "/O 10 Tf 10 20 Td 1 Tw (A A) Tj", 1,
     {{'A', 10, 20, 15, 20}, {' ', 15, 20, 17.5f, 20}, {'A', 18.5f, 20, 23.5f, 20}}},
    // Vertical writing (/V, Identity-V): the pen goes down by each advance
    // and a glyph starts at the pen less its vertical origin, its end point
    // its width to the right. Spacing and TJ numbers move the pen along y
    // (positive spacing up, positive numbers down).
    {"Vertical", "/V 10 Tf 100 200 Td <00010002> Tj", 1, {{1, 97.5f, 191.2f, 102.5f, 191.2f}, {2, 97, 183, 103, 183}}},
    {"VerticalCharSpacing", "/V 10 Tf 100 200 Td 2 Tc <00010002> Tj", 1,
     {{1, 97.5f, 191.2f, 102.5f, 191.2f}, {2, 97, 185, 103, 185}}},
    {"VerticalKernedArray", "/V 10 Tf 100 200 Td [<0001> 100 <0002>] TJ", 1,
     {{1, 97.5f, 191.2f, 102.5f, 191.2f}, {2, 97, 182, 103, 182}}},
    {"VerticalNextString", "/V 10 Tf 100 200 Td <0002> Tj <0001> Tj", 2,
     {{2, 97, 193, 103, 193}, {1, 97.5f, 183.2f, 102.5f, 183.2f}}},
    {"Type3Widths", "/T3 10 Tf 10 20 Td (ab) Tj", 1, {{'a', 10, 20, 17.5f, 20}, {'b', 17.5f, 20, 23.5f, 20}}},
    {"GlyphOperatorsPopOperands", "/W 10 Tf 10 20 Td 750 0 d0 1 2 3 4 5 6 d1 (A) Tj", 1, {{'A', 10, 20, 15, 20}}},
    // At size 0 every point is the text position: nothing divides by 0.
    // The spacing then counts as wide gaps (sized against 0.1).
    {"SizeZero", "/W 0 Tf 10 20 Td 3 Tc 2 Tw (A B) Tj", 1,
     {{'A', 10, 20, 10, 20}, {U, X0, Y0, X1, Y1}, {' ', 10, 20, 10, 20}, {U, X0, Y0, X1, Y1}, {'B', 10, 20, 10, 20}}},
};

// The node of a vertical run stands one em wide about the pen's path, from
// its start down to where its last advance ends.
TEST_F(TextContentTest, AVerticalRunsBoxFollowsItsColumn) {
  ASSERT_EQ(run("BT /V 10 Tf 100 200 Td <00010002> Tj ET"), 0) << trvGetErrorMsg();
  ASSERT_EQ(texts().size(), 1u);
  const FPRect& box = texts()[0]->obj.bbox;
  EXPECT_NEAR(box.left, 95, 1e-3);
  EXPECT_NEAR(box.right, 105, 1e-3);
  EXPECT_NEAR(box.bottom, 182, 1e-3);
  EXPECT_NEAR(box.top, 200, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextPlacement, testing::ValuesIn(kPlacementCases),
                         [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folvo::test
