/*
 * Supplies the pictures for two hand pointers and two diagonal arrows. The hands are spelled out
 * as rows of characters, the arrows are computed from a shape test, and cursorPicture picks one by
 * cursor. Its results point to static storage, so the caller never frees them.
 */
#include "view/cursor_pictures.h"

#include <cstdlib>

namespace {

const CursorPicture kOpenHand = {{
    "       ..       ",
    "   .. .XX...    ",
    "  .XX..XX.XX.   ",
    "  .XX..XX.XX. . ",
    "   .XX.XX.XX..X.",
    "   .XX.XX.XX.XX.",
    " .. .XXXXXXX.XX.",
    ".XX..XXXXXXXXXX.",
    ".XXX.XXXXXXXXXX.",
    " .XXXXXXXXXXXXX.",
    "  .XXXXXXXXXXXX.",
    "  .XXXXXXXXXXX. ",
    "   .XXXXXXXXXX. ",
    "    .XXXXXXXX.  ",
    "     .XXXXXXX.  ",
    "     .........  ",
}, 8, 8};

// The fingers bent over the palm: only their knuckles show.
const CursorPicture kClosedHand = {{
    "                ",
    "                ",
    "                ",
    "    .. .. ..    ",
    "   .XX.XX.XX..  ",
    "   .XXXXXXXX.X. ",
    "  ..XXXXXXXXXX. ",
    " .X.XXXXXXXXXX. ",
    " .XXXXXXXXXXXX. ",
    "  .XXXXXXXXXXX. ",
    "  .XXXXXXXXXX.  ",
    "   .XXXXXXXXX.  ",
    "    .XXXXXXX.   ",
    "     .XXXXXX.   ",
    "     ........   ",
    "                ",
}, 8, 8};

// A two-headed arrow from the top left corner to the bottom right one (or,
// mirrored, from the top right to the bottom left): white, outlined in
// black.
CursorPicture diagonalArrow(bool mirrored) {
  const auto inside = [](int x, int y) {
    // The shaft is a band three pixels wide in a row; the limits 1 to 14 leave a border for the
    // outline.
    const bool shaft = std::abs(x - y) <= 1 && x >= 1 && x <= 14 && y >= 1 && y <= 14;
    // Each head is a triangle in its corner: x + y <= 7 reaches from (1, 1) to (6, 1) and (1, 6),
    // and x + y >= 23 is its counterpart at (14, 14).
    const bool head = (x >= 1 && y >= 1 && x + y <= 7) || (x <= 14 && y <= 14 && x + y >= 23);
    return shaft || head;
  };
  CursorPicture picture{{}, kCursorPictureSize / 2, kCursorPictureSize / 2};
  for (int y = 0; y < kCursorPictureSize; ++y) {
    std::string& row = picture.rows[y];
    row.assign(kCursorPictureSize, ' ');
    for (int x = 0; x < kCursorPictureSize; ++x) {
      bool edge = false;
      // A pixel next to the shape, diagonally too, becomes outline. Neighbours at -1 or 16 lie off
      // the picture, where inside is false.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) edge = edge || inside(x + dx, y + dy);
      const char pixel = inside(x, y) ? 'X' : edge ? '.' : ' ';
      // Mirroring sends column x to 15 - x, so (1, 1) lands on (14, 1).
      row[mirrored ? kCursorPictureSize - 1 - x : x] = pixel;
    }
  }
  return picture;
}

}  // namespace

const CursorPicture* cursorPicture(ToolCursor cursor) {
  // Both arrows are built on the first call and reused after that.
  static const CursorPicture nwse = diagonalArrow(false);
  static const CursorPicture nesw = diagonalArrow(true);
  switch (cursor) {
    case kCursorHandOpen: return &kOpenHand;
    case kCursorHandClosed: return &kClosedHand;
    case kCursorSizeNWSE: return &nwse;
    case kCursorSizeNESW: return &nesw;
    default: return nullptr;
  }
}
