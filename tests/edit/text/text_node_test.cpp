// What the editor asks of a text node: its size, colours, whether it
// paints with a pattern or reads its text through a Unicode map, its text,
// its first glyph blanked, and the split of one node at its gap marker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "doc/colour/colour_record.h"
#include "doc/content/text_node.h"
#include "edit/layout/line_edit.h"
#include "edit/text/text_runs.h"
#include "edit_page_test.h"

namespace folvo::test {
namespace {

constexpr const char* kTextNodeFonts = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

class TextNodeTest : public EditPageTest {
 protected:
  // Loads the content as the fixture's page and returns its first text node in list order, or null
  // if it draws no text.
  VisObj* firstText(const std::string& content) {
    loadContent(content, kTextNodeFonts);
    for (VisObj* node : nodes())
      if (node->kind == kVisText) return node;
    return nullptr;
  }
};

TEST_F(TextNodeTest, SizeColoursAndText) {
  VisObj* node = firstText("BT /F1 14 Tf 1 0 0 rg 0 0 1 RG 10 10 Td (AB) Tj ET\n");
  ASSERT_NE(node, nullptr);
  EXPECT_FLOAT_EQ(fpTextGetFontSize(node), 14);
  FPColour fill = {}, stroke = {};
  // Fill and stroke are asked for separately to show that either output may be left null.
  fpTextGetColours(node, &fill, nullptr);
  fpTextGetColours(node, nullptr, &stroke);
  EXPECT_FLOAT_EQ(fill.comps[0], 1);
  EXPECT_FLOAT_EQ(fill.comps[2], 0);
  EXPECT_FLOAT_EQ(stroke.comps[2], 1);
  // The text is handed over to the caller and must be released with `std::free`, which the
  // pointer's deleter does.
  std::unique_ptr<char16_t, decltype(&std::free)> text(fpTextGetUnicodeText(node), &std::free);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text.get()), u"AB");
  EXPECT_EQ(fpTextUsesUnicodeMap(node), 0) << "a simple font read through its glyph names";
  // This node is made by the editor's own call and not parsed from the page, which gives the
  // contrasting answer to the simple font above.
  VisObj* control = fpTLNewChar(page, 10, nullptr, nullptr, 12, 0, 0);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(fpTextUsesUnicodeMap(control), 1);
}

TEST_F(TextNodeTest, APatternCountsOnlyWhereTheModePaintsWithIt) {
  VisObj* node = firstText("BT /F1 12 Tf 10 10 Td (A) Tj ET\n");
  ASSERT_NE(node, nullptr);
  VisText* text = fpVisText(node);
  // Mode 0 fills, 1 strokes, 2 does both and 3 paints nothing. A pattern in the fill therefore
  // counts in mode 0 but not in mode 1, and mode 3 ignores it in both colours. Shadings count as
  // patterns do.
  const struct {
    int mode;
    uint8_t fill, stroke;
    int uses;
  } rows[] = {
      {0, kSpacePattern, kSpaceDeviceRGB, 1}, {0, kSpaceShade, kSpaceDeviceRGB, 1},
      {1, kSpacePattern, kSpaceDeviceRGB, 0}, {1, kSpaceDeviceRGB, kSpaceShade, 1},
      {0, kSpaceDeviceRGB, kSpacePattern, 0}, {2, kSpaceDeviceRGB, kSpacePattern, 1},
      {3, kSpacePattern, kSpacePattern, 0},
  };
  for (const auto& row : rows) {
    // The one node is altered in place. Each row sets all three fields, so nothing carries over
    // from the row before.
    text->renderMode = static_cast<uint8_t>(row.mode);
    text->fill.space = row.fill;
    text->stroke.space = row.stroke;
    EXPECT_EQ(fpTextUsesPatternColour(node), row.uses) << row.mode << " " << int(row.fill) << " " << int(row.stroke);
  }
}

TEST_F(TextNodeTest, ABlankedFirstGlyphIsLeftOutOfTheWrittenCodes) {
  // "C" is drawn 90 units away from "AB", so the two strings stay separate nodes and the second
  // holds a lone glyph.
  VisObj* node = firstText("BT /F1 12 Tf 10 10 Td (AB) Tj ET BT /F1 12 Tf 10 100 Td (C) Tj ET\n");
  ASSERT_NE(node, nullptr);
  std::vector<VisObj*> texts;
  for (VisObj* n : nodes())
    if (n->kind == kVisText) texts.push_back(n);
  fpTextBlankFirstGlyph(node);
  const FPCharEntry& first = fpVisText(node)->glyphs->entries[0];
  EXPECT_EQ(first.code, kDeletedCharCode);
  EXPECT_TRUE(fpTextBBoxIsUnset(&first));
  // Blanking keeps the entry in the node and only marks it. The compacted copy is where it drops
  // out, leaving one code, "B", from two entries.
  std::unique_ptr<FPCharString, decltype(&std::free)> codes(fpTextCompactCodes(node), &std::free);
  ASSERT_NE(codes, nullptr);
  ASSERT_EQ(codes->count, 1);
  EXPECT_EQ(codes->entries[0].code, static_cast<uint32_t>('B'));
  ASSERT_EQ(texts.size(), 2u);
  fpTextBlankFirstGlyph(texts[1]);
  EXPECT_EQ(fpVisText(texts[1])->glyphs->entries[0].code, static_cast<uint32_t>('C')) << "a lone glyph is kept";
}

TEST_F(TextNodeTest, ANodeSplitsAtItsFirstGapMarkerOnly) {
  VisObj* node = firstText("BT /F1 12 Tf 10 10 Td (AB) Tj ET\n");
  ASSERT_NE(node, nullptr);
  // The split call returns 0 whether or not it cuts, so the number of nodes is what tells the two
  // outcomes apart.
  const std::size_t before = nodes().size();
  EXPECT_EQ(fpTextSplitAtMarker(page, node), 0);
  EXPECT_EQ(nodes().size(), before) << "no marker, no split";
  FPCharString* glyphs = fpVisText(node)->glyphs;
  ASSERT_EQ(glyphs->count, 2);
  // Overwrites "B" in place, so the node reads "A" then a marker. The cut leaves "A" in the node
  // and moves the marker into a new one.
  glyphs->entries[1].code = kTextGapCode;
  EXPECT_EQ(fpTextSplitAtMarker(page, node), 0);
  ASSERT_EQ(nodes().size(), before + 1);
  EXPECT_EQ(fpVisText(node)->glyphs->count, 1);
  EXPECT_EQ(fpVisText(node)->glyphs->entries[0].code, static_cast<uint32_t>('A'));
  // The new node is expected directly after the one it was cut from, which keeps the drawing
  // order.
  const FPCharString* tail = fpVisText(node->next)->glyphs;
  ASSERT_EQ(tail->count, 1);
  EXPECT_EQ(tail->entries[0].code, kTextInertGapCode) << "a marker at the end is made inert";
}

}  // namespace
}  // namespace folvo::test
