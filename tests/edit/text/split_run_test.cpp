// Splitting a run where a rectangle starts and ends: the glyphs inside it
// become fragments of their own, standing where they stood, while the head
// keeps the glyphs, quad and box of the whole run.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/error_status.h"
#include "edit/text/text_runs.h"
#include "edit_page_test.h"

namespace folvo::test {
namespace {

constexpr const char* kSplitFonts = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

class SplitRunTest : public EditPageTest {
 protected:
  VisObj* firstText() const { return nth(kVisText); }
  // The rectangle (page space) around glyphs from..to of the head's string.
  static FPRect around(VisObj* head, int from, int to) {
    // The rectangle reaches 5 units either side of the first glyph's `y1`. Its sides are drawn in
    // by 0.1, so that a neighbour which merely touches the outer glyphs is not taken in with them.
    const FPCharEntry* e = fpVisText(head)->glyphs->entries;
    return {e[from].y1 + 5, e[from].x0 + 0.1f, e[from].y1 - 5, e[to].x1 - 0.1f};
  }
};

struct Placed {
  float x0, x1;
};

// Copies the positions out of the node, so a list taken before a split can still be compared after
// it.
std::vector<Placed> placed(const VisObj* node, int32_t from, int32_t count) {
  std::vector<Placed> out;
  for (int32_t i = from; i < from + count; ++i) {
    const FPCharEntry& e = fpVisText(node)->glyphs->entries[i];
    out.push_back({e.x0, e.x1});
  }
  return out;
}

TEST_F(SplitRunTest, GlyphsInsideTheRectangleBecomeAFragmentOfTheirOwn) {
  loadContent("BT /F1 12 Tf 10 10 Td (Hello World) Tj ET\n", kSplitFonts);
  VisObj* head = firstText();
  ASSERT_NE(head, nullptr);
  const std::vector<Placed> before = placed(head, 0, 11);
  const FPRect box = head->bbox;
  // Counting from 0 in "Hello World", glyphs 3 to 6 are "lo W". The run should fall into 3, 4 and
  // 4 glyphs, which puts the later fragments at offsets 3 and 7.
  const FPRect rect = around(head, 3, 6);  // "lo W"
  ASSERT_EQ(fpTextSplitRunAtRect(page, head, &rect), 0) << trvGetErrorMsg();
  ASSERT_EQ(fpTextRunLength(head), 3);
  int32_t offsets[3] = {};
  ASSERT_EQ(fpTextGetRunCodes(head, offsets, 3), 3);
  EXPECT_EQ(offsets[1], 3);
  EXPECT_EQ(offsets[2], 7);
  VisObj* inside = fpTextRunAdvance(head, 1);
  VisObj* after = fpTextRunAdvance(head, 2);
  ASSERT_EQ(fpVisText(inside)->glyphs->count, 4);
  ASSERT_EQ(fpVisText(after)->glyphs->count, 4);
  EXPECT_EQ(fpVisText(head)->glyphs->count, 11) << "the head keeps the whole run's glyphs";
  EXPECT_FLOAT_EQ(head->bbox.left, box.left);
  EXPECT_FLOAT_EQ(head->bbox.right, box.right);
  // The head still lists all 11 glyphs, so only its first 3 are taken as its own. Adding 4 from
  // each later fragment rebuilds the string in order, and every glyph can be matched by index with
  // `before`.
  std::vector<Placed> now = placed(head, 0, 3);
  for (VisObj* f : {inside, after}) {
    const std::vector<Placed> part = placed(f, 0, 4);
    now.insert(now.end(), part.begin(), part.end());
  }
  ASSERT_EQ(now.size(), before.size());
  for (size_t i = 0; i < now.size(); ++i) {
    EXPECT_NEAR(now[i].x0, before[i].x0, 0.01) << "glyph " << i;
    EXPECT_NEAR(now[i].x1, before[i].x1, 0.01) << "glyph " << i;
  }
  // Quad 0 covers only the head's own fragment, so it ends at glyph 2, the second "l", although
  // the head's box still spans the whole string.
  EXPECT_NEAR(fpTextRunQuad(head, 0)->p[3].x, before[2].x1, 0.01) << "the head's own quad ends with its own glyphs";
  EXPECT_EQ(inside->next, nullptr) << "fragments stay out of the display list";
}

TEST_F(SplitRunTest, NothingIsSplitWhereNoGlyphLiesInTheRectangleOrItStartsTheFragment) {
  loadContent("BT /F1 12 Tf 10 10 Td (Hello) Tj ET\n", kSplitFonts);
  VisObj* head = firstText();
  ASSERT_NE(head, nullptr);
  // The second and fourth values are the x range, as in `around`. The short word starts near x 10
  // and ends well before 150.
  const FPRect far = {90, 150, 80, 190};
  ASSERT_EQ(fpTextSplitRunAtPoint(page, head, &far), 0);
  EXPECT_EQ(fpTextRunLength(head), 1);
  // A cut before glyph 0 would leave an empty piece on its left, so the run must stay at one
  // fragment.
  const FPRect first = around(head, 0, 1);
  ASSERT_EQ(fpTextSplitRunAtPoint(page, head, &first), 0);
  EXPECT_EQ(fpTextRunLength(head), 1) << "a rectangle at the fragment's first glyph splits nothing";
}

TEST_F(SplitRunTest, AJoinedRunSplitsInsideItsSecondFragment) {
  loadContent("BT /F1 12 Tf 10 10 Td (Hello) Tj (World) Tj ET\n", kSplitFonts);
  VisObj* head = firstText();
  ASSERT_NE(head, nullptr);
  // Once joined, the head holds the glyphs of both strings, which is what lets `around` below
  // index into "World" through the head.
  ASSERT_EQ(fpPageJoinTextRuns(page), 0);
  ASSERT_EQ(fpTextRunLength(head), 2);
  // "World" starts at offset 5, so glyphs 7 and 8 are its third and fourth letters. The run
  // becomes "Hello", "Wo", "rl" and "d", starting at 0, 5, 7 and 9.
  const FPRect rect = around(head, 7, 8);  // "rl" of World
  ASSERT_EQ(fpTextSplitRunAtRect(page, head, &rect), 0) << trvGetErrorMsg();
  ASSERT_EQ(fpTextRunLength(head), 4);
  int32_t offsets[4] = {};
  fpTextGetRunCodes(head, offsets, 4);
  EXPECT_EQ(offsets[1], 5);
  EXPECT_EQ(offsets[2], 7);
  EXPECT_EQ(offsets[3], 9);
  EXPECT_EQ(fpVisText(head)->glyphs->count, 10);
  // Fragment 2 is the "rl" cut out by the rectangle, reached by stepping along the run from the
  // head.
  EXPECT_EQ(fpVisText(fpTextRunAdvance(head, 2))->glyphs->count, 2);
}

}  // namespace
}  // namespace folvo::test
