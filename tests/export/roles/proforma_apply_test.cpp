// Applying a story scheme to the toolkit record's current items, over
// stand-in display items.
#include <gtest/gtest.h>

#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_layers.h"
#include "export/outmap/export_output_map.h"
#include "export/roles/proforma.h"
#include "export/roles/scheme.h"
#include "export/sinks/mem_nozzle.h"
#include "export/style/trv_style.h"
#include "export_record.h"
#include "support/fake_items.h"

namespace folvo::test {
namespace {

// Applies a story scheme to lists of fake display items and checks the text written, the marks on
// the items and the record's active document, scheme and style. SetUp joins the fake item
// services, starts the record and pushes a memory nozzle, from which written() takes the text.
// ApplySchemeAlone runs without the services, to see the call refused.
char gDocument;
// Only compared as a pointer in these tests, so the address of a char will do.
TRVDoc* const kItemsDoc = reinterpret_cast<TRVDoc*>(&gDocument);
const TRVAnalysisServices kItems = withFakeItems({});

class ApplyScheme : public ExportRecordTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(trvJoinAnalysisServices(&kItems), 0);
    ExportRecordTest::SetUp();
    // The fake state outlives a test, so it is set afresh here; a page selected earlier must not
    // pass for this test's.
    fakeItemState() = FakeItemState{-1, kItemsDoc};
    style_.reset(trvStyleCreate());
    map_.reset(createExportOutputMap(kExportMapHtml));
    ASSERT_TRUE(style_ && map_);
    trvStyleSetOutputMap(style_.get(), map_.get());
    sink_ = trvMemNozzleCreate(1);
    ASSERT_EQ(trvNozzlePush(sink_), 0);
  }
  void TearDown() override {
    trvClearDItems();
    ExportRecordTest::TearDown();
    // Takes the fake services out again: ApplySchemeAlone needs a process where none are joined.
    trvJoinAnalysisServices(nullptr);
  }
  std::string written() {
    int length = 0;
    return utf8(taken(trvMemNozzleGetText(sink_, &length)));
  }
  StylePtr style_;
  MapPtr map_;
  Nozzle* sink_ = nullptr;
};

TEST_F(ApplyScheme, WritesTheSchemeTextOverTheItemsFromTheFirstItemsPage) {
  // A galley continued on a later page, then a picture after it; and a
  // second list with one item. Every one was written before.
  FakeItem continued{1, 1, nullptr, nullptr, 4};
  FakeItem picture{3, 1, nullptr, nullptr, 3};
  // Declared after the two items it links to. Its own page, 3, is the one that must end up
  // selected, not 4 or 5.
  FakeItem galley{1, 1, &picture, &continued, 3};
  FakeItem table{2, 1, nullptr, nullptr, 5};
  DItem* lists[] = {asItem(&galley), asItem(&table)};
  ASSERT_EQ(trvAddDItems(lists, 2), 0);
  const int scheme = proFormaCreate("Plain");
  ASSERT_EQ(proFormaSetText(scheme, "<story depth=[NESTING]>"), 0);
  ASSERT_EQ(trvDocApplyProForma(nullptr, scheme, style_.get()), 0) << trvGetErrorMsg();
  // The text comes once for the whole call, not once for each of the four items or two lists.
  EXPECT_EQ(written(), "<story depth=00>");
  for (const FakeItem* item : {&galley, &continued, &picture, &table}) EXPECT_EQ(item->written, 0);
  EXPECT_EQ(fakeItemState().selectedPage, 3);
  EXPECT_EQ(trvGetActiveDoc(), kItemsDoc) << "the document of the first item";
  EXPECT_EQ(trvGetProFormaId(), scheme);
  EXPECT_EQ(trvGetActiveStyle(), style_.get());
}

TEST_F(ApplyScheme, NoItemsWriteNothingAndABadIdFails) {
  const int scheme = proFormaCreate("Plain");
  ASSERT_EQ(proFormaSetText(scheme, "text"), 0);
  EXPECT_EQ(trvDocApplyProForma(nullptr, scheme, style_.get()), 0);
  EXPECT_EQ(written(), "");
  // The nearest ids outside the range on either side.
  for (int id : {-1, trvGetProFormaCount()}) {
    EXPECT_EQ(trvDocApplyProForma(nullptr, id, style_.get()), kErrOutOfRange);
    EXPECT_STREQ(trvGetErrorMsg(), "ProForma id out of range");
  }
}

using ApplySchemeAlone = ExportRecordTest;

TEST_F(ApplySchemeAlone, NeedsTheAnalysisLibrarysItems) {
  FakeItem galley{1, 1, nullptr, nullptr, 0};
  DItem* list[] = {asItem(&galley)};
  ASSERT_EQ(trvAddDItems(list, 1), 0);
  StylePtr style(trvStyleCreate());
  // Scheme 0 is there by default, so the missing services are what makes this fail.
  EXPECT_EQ(trvDocApplyProForma(nullptr, 0, style.get()), kErrNotAvailable);
  EXPECT_STREQ(trvGetErrorMsg(), "The display items of the analysis library is not part of this program");
  // The call failed before it reset the item's mark.
  EXPECT_EQ(galley.written, 1);
  trvClearDItems();
}

}  // namespace
}  // namespace folvo::test
