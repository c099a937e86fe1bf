#pragma once
// The pointer pictures the page view draws itself, where the window
// system's own are missing or look alike: the Hand tool's open hand and the
// closed hand that holds the page, and the diagonal sizing arrows over the
// corner handles. Each is 16 x 16 pixels, its rows from the top, ' ' clear,
// '.' black and 'X' white, with its hot spot.
#include <array>
#include <string>

#include "view/tools/page_tool.h"

constexpr int kCursorPictureSize = 16;

struct CursorPicture {
  std::array<std::string, kCursorPictureSize> rows;
  int hotX;
  int hotY;
};

// The picture of `cursor`; null for one the window system draws.
const CursorPicture* cursorPicture(ToolCursor cursor);
