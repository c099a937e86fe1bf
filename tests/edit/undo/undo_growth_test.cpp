// Undo memory: a record holds its own payload, never a copy of the page, so
// the stack grows linearly with the number of edits.
#include <gtest/gtest.h>

#include "edit/select/select.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/undo.h"
#include "edit_page_test.h"
#include "support/growth.h"

namespace folvo::test {
namespace {

class UndoGrowthTest : public EditPageTest {};

TEST_F(UndoGrowthTest, SmallGroupsGrowMemoryLinearly) {
  std::string content;
  for (int i = 0; i < 200; ++i) content += "BT /F1 12 Tf 10 " + std::to_string(i % 90) + " Td (line of text) Tj ET\n";
  loadContent(content, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");
  VisObj* text = nth(kVisText);
  ASSERT_NE(text, nullptr);
  // Each group: a change of one text node, as the page model records it.
  auto edits = [&](int groups) {
    FPSelect* select = fpSelectCreate(doc);
    ASSERT_NE(select, nullptr);
    for (int i = 0; i < groups; ++i) {
      ASSERT_EQ(fpSelectUndoBegin(select, "change"), 0);
      ASSERT_EQ(fpTLUndoSave(select, text, nullptr, 0, 0x8021, 0), 0);
      ASSERT_EQ(fpSelectUndoEnd(select), 0);
    }
    ASSERT_EQ(fpSelectUndoCount(select), 3 * groups);
    fpSelectFree(select);
  };
  expectLinearGrowth(250, edits);
  const GrowthSample thousand = measureGrowth([&] { edits(1000); });
  EXPECT_LT(thousand.bytes, 1000u * 4096) << "a group costs its records, not the page";
}

}  // namespace
}  // namespace folvo::test
