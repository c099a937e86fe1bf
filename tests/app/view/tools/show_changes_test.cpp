// Changed text painted in the change colour: words typed into the paper's
// right column show in red while "Show Changes" is on, in the page's own
// black when it is off, and the text nobody touched never turns red.
#include <gtest/gtest.h>

#include "view/page_paint.h"
#include "view/page_picture.h"
#include "view/tools/text_view_host.h"

namespace {

using folvo::test::kProinX;
using folvo::test::kProinY;

class ShowChangesTest : public folvo::test::TextToolTest {
 protected:
  // The red pixels of the whole window painted with or without changes
  // shown, those left of `split` (scroll x) counted apart.
  struct Reds {
    int left = 0, right = 0;
  };
  Reds PaintedReds(bool showChanges, int split) {
    PagePicture picture(900, 1000);
    PagePaintSource source = {host.doc, host.page, nullptr, false};
    source.showChanges = showChanges;
    std::string message;
    EXPECT_EQ(paintPageView(host.model, source, {0, 0, 900, 1000}, {&picture, 0, 0}, &message), 0) << message;
    Reds reds;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const PageRGB p = picture.at(x, y);
        if (p.r > 160 && p.g < 90 && p.b < 90) ++(x < split ? reds.left : reds.right);
      }
    return reds;
  }
};

TEST_F(ShowChangesTest, TypedWordsShowInTheChangeColourOnlyWhileShown) {
  const int split = At(kProinX - 4, kProinY).x;
  const Reds untouched = PaintedReds(true, split);
  EXPECT_EQ(untouched.left + untouched.right, 0) << "nothing is changed yet";
  ASSERT_TRUE(ClickAt(kProinX, kProinY));
  Type(u"Mollitia ");
  const Reds shown = PaintedReds(true, split);
  EXPECT_GT(shown.right, 60) << "the typed word is red";
  EXPECT_EQ(shown.left, 0) << "the left column was not touched";
  const Reds hidden = PaintedReds(false, split);
  EXPECT_EQ(hidden.left + hidden.right, 0) << "with Show Changes off nothing is red";
}

}  // namespace
