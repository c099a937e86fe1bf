#pragma once
// Text content on a one-page document with a set of fonts that need no
// installed files: a standard font, a simple font with Widths, Type 0 fonts
// with two-byte and one-byte codes (embedded CMaps), a Type 3 font and a
// font whose dictionary cannot be loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_test_support.h"
#include "core/objects/char_string.h"
#include "doc/content/vis_obj.h"

namespace folvo::test {

// One positioned character as a row of a table.
struct Glyph {
  int code;
  float x0, y0, x1, y1;
};

// The font resources:
//   /H  Helvetica (built-in metrics: A 667, B 667, space 278)
//   /W  simple TrueType, FirstChar 32, LastChar 90: space 250, the others 500
//   /C  Type 0, two-byte codes: CID 1 500, CID 2 600, CID 32 250, DW 1000;
//       ToUnicode 1 -> A, 2 -> B, 32 -> space
//   /O  Type 0, one-byte codes: 32 250, 65 500, DW 1000
//   /T3 Type 3, FontMatrix 0.001: a (square) 750, b (box) 600
//   /Bad a font dictionary without /Subtype
//   /V  Type 0, Identity-V: CID 1 500 wide with DW2's metrics (advance 1000,
//       origin 250 across and 880 up); CID 2 600 wide, advance 800, origin
//       300 across and 700 up
PdfBuilder textPageBuilder();

class TextContentTest : public ContentTest {
 protected:
  void SetUp() override;

  std::vector<VisText*> texts() const;
  // Every character of every text node, in list order.
  std::vector<Glyph> glyphs() const;
  static std::vector<Glyph> glyphsOf(const VisText* text);
  // The font record of resource `name`.
  FPFont* font(const char* name);
};

// Compares rows within `tolerance`, naming the first row that differs.
::testing::AssertionResult glyphsNear(const std::vector<Glyph>& actual, const std::vector<Glyph>& expected,
                                      float tolerance = 1e-3f);

}  // namespace folvo::test
