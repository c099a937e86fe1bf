// Reading a page and exploding its text into a line of single-glyph nodes
// costs work and memory in proportion to its glyphs.
#include <gtest/gtest.h>

#include <string>

#include "edit/layout/lines.h"
#include "layout/layout_test.h"
#include "support/growth.h"

namespace folvo::test {
namespace {

class ExplodeGrowthTest : public LayoutTest {};

TEST_F(ExplodeGrowthTest, ALineOfFourTimesTheGlyphsCostsAboutFourTimesAsMuch) {
  expectLinearGrowth(500, [&](int n) {
    loadContent("BT /F1 1 Tf 10 10 Td (" + std::string(static_cast<std::size_t>(n), 'A') + ") Tj ET\n", kLayoutFonts);
    VisObj* node = textNodes()[0];
    TLine* line = fpTLLineFromNodes(page, &node, 1, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->count, n);
  });
}

}  // namespace
}  // namespace folvo::test
