// The widget list of a page: one form-field item per widget start node of
// its display list (the fields that group their kids), in list order.
#include <gtest/gtest.h>

#include <string>

#include "analysis/items/ditem.h"
#include "analysis_fixture.h"
#include "core/base/error_status.h"
#include "doc/content/vis_obj.h"

namespace folvo::test {
namespace {

// A field without appearance grouping a field that groups no kids: two
// widget start nodes, the outer one first.
constexpr const char kGroupedFields[] =
    "/Annots [<< /Subtype /Widget /FT /Tx /Rect [10 20 110 40] "
    "/Kids [<< /Subtype /Widget /Rect [200 300 250 320] /Kids [] >>] >>]";

class WidgetListTest : public AnalysisTest {};

TEST_F(WidgetListTest, EachWidgetStartBecomesAFormFieldItem) {
  ASSERT_NE(open({"BT /F1 10 Tf 72 700 Td (Form) Tj ET\n"}, 612, 792, kGroupedFields), nullptr);
  TRVPage* page = analysed();
  ASSERT_EQ(page->widgetCount, 2);
  const DItem& outer = page->widgets[0];
  const DItem& inner = page->widgets[1];
  for (const DItem* item : {&outer, &inner}) {
    EXPECT_EQ(item->kind, kItemWidget);
    EXPECT_EQ(item->owner, page);
    EXPECT_EQ(item->widget.optionIndex, -1);
    ASSERT_NE(item->widget.node, nullptr);
    EXPECT_EQ(item->widget.node->kind, kVisWidgetStart);
  }
  EXPECT_FLOAT_EQ(outer.rect.left, 10);
  EXPECT_FLOAT_EQ(outer.widget.widgetRect.top, 40);
  EXPECT_FLOAT_EQ(inner.rect.bottom, 300);
}

TEST_F(WidgetListTest, TheListIsBuiltOnceAndGoesWithTheResults) {
  ASSERT_NE(open({""}, 612, 792, kGroupedFields), nullptr);
  TRVPage* page = analysed();
  DItem* list = page->widgets;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(trvPageBuildWidgetList(page), 0);
  EXPECT_EQ(page->widgets, list) << "a page that has a list keeps it";
  trvPageClearAnalysis(page);
  EXPECT_EQ(page->widgets, nullptr);
  EXPECT_EQ(page->widgetCount, 0);
}

TEST_F(WidgetListTest, APageWithoutFormFieldsHasNoList) {
  ASSERT_NE(open({"BT /F1 10 Tf 72 700 Td (Hello) Tj ET\n"}), nullptr);
  TRVPage* page = analysed();
  EXPECT_EQ(page->widgetCount, 0);
  EXPECT_EQ(page->widgets, nullptr);
}

}  // namespace
}  // namespace folvo::test
