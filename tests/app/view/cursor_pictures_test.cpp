// The pointer pictures the page view draws itself: the Hand tool's hand
// closes while it holds the page, and the corner handles' arrows run along
// one diagonal each, one the other's mirror, with no four-way arms.
#include "view/cursor_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const CursorPicture& picture(ToolCursor cursor) {
  const CursorPicture* found = cursorPicture(cursor);
  EXPECT_NE(found, nullptr) << cursor;
  static const CursorPicture none{};
  return found ? *found : none;
}

TEST(CursorPictures, EachIsSixteenSquareWithItsHotSpotInside) {
  for (ToolCursor cursor : {kCursorHandOpen, kCursorHandClosed, kCursorSizeNWSE, kCursorSizeNESW}) {
    const CursorPicture& shown = picture(cursor);
    for (const std::string& row : shown.rows) {
      ASSERT_EQ(row.size(), 16u) << cursor;
      EXPECT_EQ(row.find_first_not_of(" .X"), std::string::npos) << cursor << ": " << row;
    }
    EXPECT_TRUE(shown.hotX >= 0 && shown.hotX < 16 && shown.hotY >= 0 && shown.hotY < 16) << cursor;
  }
  EXPECT_EQ(cursorPicture(kCursorText), nullptr) << "the window system's own";
  EXPECT_EQ(cursorPicture(kCursorSizeWE), nullptr);
}

TEST(CursorPictures, TheHandClosesWhileItHoldsThePage) {
  const CursorPicture& open = picture(kCursorHandOpen);
  const CursorPicture& closed = picture(kCursorHandClosed);
  EXPECT_NE(open.rows, closed.rows);
  // The open hand's fingers reach the top rows; the fist's do not.
  const auto firstRowDrawn = [](const CursorPicture& shown) {
    for (int y = 0; y < 16; ++y)
      if (shown.rows[y].find_first_not_of(' ') != std::string::npos) return y;
    return 16;
  };
  EXPECT_LT(firstRowDrawn(open), firstRowDrawn(closed));
}

TEST(CursorPictures, CornerArrowsRunAlongOneDiagonal) {
  const CursorPicture& down = picture(kCursorSizeNWSE);
  const CursorPicture& up = picture(kCursorSizeNESW);
  for (int y = 0; y < 16; ++y) {
    std::string mirrored = down.rows[y];
    std::reverse(mirrored.begin(), mirrored.end());
    EXPECT_EQ(up.rows[y], mirrored) << y;
    for (int x = 0; x < 16; ++x) EXPECT_EQ(down.rows[y][x], down.rows[x][y]) << "symmetric about its diagonal";
  }
  // The heads fill the two corners the arrow points to; the other two stay clear.
  EXPECT_EQ(down.rows[2][2], 'X');
  EXPECT_EQ(down.rows[13][13], 'X');
  EXPECT_EQ(down.rows[1][14], ' ');
  EXPECT_EQ(down.rows[14][1], ' ');
  // No arms out of the middle, as a four-way arrow has: the left of the
  // middle row and the top of the middle column stay clear.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(down.rows[8][i], ' ') << i;
    EXPECT_EQ(down.rows[i][8], ' ') << i;
  }
}

}  // namespace
