// What the page view finds under the mouse: the smallest item holding the
// point on the page where it starts, of a subtype or any; a page's crop box
// and first box of a kind; a bead of an article thread, rings that never
// close walked once.
#include "export/job/box_lookups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "doc/annotitems/annot_item.h"
#include "export/find/find_fixture.h"
#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

struct ItemsFree {
  void operator()(AnnotItem* list) const { trvAnnotFreeList(list); }
};

class BoxLookupsTest : public LayoutOfBytesTest {
 protected:
  AnnotItem* add(const char* kind, const char* range, TRVRect rect) {
    AnnotItem* item = trvAnnotCreate(kind, range, &rect, 0, 1, nullptr);
    EXPECT_NE(item, nullptr) << trvGetErrorMsg();
    list_.reset(trvAnnotPrepend(list_.release(), item));
    return item;
  }
  std::unique_ptr<AnnotItem, ItemsFree> list_;
};

TEST_F(BoxLookupsTest, TheSmallestItemHoldingThePointOnItsPage) {
  AnnotItem* page = add(kAnnotTableBox, "1-3", {500, 100, 100, 500});
  AnnotItem* inner = add(kAnnotImageBox, "2", {300, 200, 200, 300});
  AnnotItem* elsewhere = add(kAnnotTableBox, "3", {260, 240, 240, 260});
  AnnotItem* crop = add(kAnnotCropBox, "1-2", {700, 50, 50, 550});
  TRVRect rect = {};
  EXPECT_EQ(findAnnotItemAt(list_.get(), 250, 250, 1, 3, nullptr, &rect), inner);
  EXPECT_EQ(rect.top, 300);
  EXPECT_EQ(findAnnotItemAt(list_.get(), 250, 250, 1, 3, kAnnotTableBox, nullptr), nullptr)
      << "a box over several pages is found on its first";
  EXPECT_EQ(findAnnotItemAt(list_.get(), 250, 250, 0, 3, kAnnotTableBox, nullptr), page);
  EXPECT_EQ(findAnnotItemAt(list_.get(), 250, 250, 2, 3, nullptr, nullptr), elsewhere);
  EXPECT_EQ(findAnnotItemAt(list_.get(), 250, 250, 0, 3, nullptr, nullptr), page);
  EXPECT_EQ(findAnnotItemAt(list_.get(), 520, 600, 0, 3, nullptr, nullptr), crop);
  EXPECT_EQ(findAnnotItemAt(list_.get(), 900, 250, 0, 3, nullptr, nullptr), nullptr);
  EXPECT_EQ(findCropBoxItem(list_.get(), 0, 3), crop);
  EXPECT_EQ(findCropBoxItem(list_.get(), 1, 3), nullptr) << "its second page";
  EXPECT_EQ(findCropBoxItem(list_.get(), 2, 3), nullptr);
  EXPECT_EQ(findBoxItem(list_.get(), kAnnotImageBox, 1, 3), inner);
  EXPECT_EQ(findBoxItem(list_.get(), kAnnotImageBox, 0, 3), nullptr);
  EXPECT_EQ(findBoxItem(list_.get(), kAnnotTableBox, 2, 3), elsewhere);
}

// Two pages; a thread of two beads, one a page, and a second thread whose
// ring runs on from its second bead back to it, never to its first.
std::string threadDocument() {
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R /Threads [20 0 R 30 0 R] >>")
      .object(2, "<< /Type /Pages /Kids [10 0 R 11 0 R] /Count 2 /MediaBox [0 0 612 792] >>")
      .object(10, "<< /Type /Page /Parent 2 0 R /B [21 0 R 31 0 R] >>")
      .object(11, "<< /Type /Page /Parent 2 0 R /B [22 0 R 32 0 R] >>")
      .object(20, "<< /F 21 0 R >>")
      .object(21, "<< /T 20 0 R /N 22 0 R /V 22 0 R /P 10 0 R /R [100 100 300 300] >>")
      .object(22, "<< /N 21 0 R /V 21 0 R /P 11 0 R /R [100 100 300 300] >>")
      .object(30, "<< /F 31 0 R >>")
      .object(31, "<< /T 30 0 R /N 32 0 R /V 32 0 R /P 10 0 R /R [400 400 500 500] >>")
      .object(32, "<< /N 33 0 R /V 31 0 R /P 11 0 R /R [400 400 500 500] >>")
      .object(33, "<< /N 32 0 R /V 32 0 R /R [0 0 10 10] >>")
      .trailer("/Root 1 0 R");
  return builder.build();
}

TEST_F(BoxLookupsTest, TheBeadUnderThePoint) {
  TRVDoc* doc = layout(threadDocument());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPRect rect = {};
  trvSetError(kErrMissingKey, "left from before");
  const FPObj* first = findBeadAt(doc, 0, 150, 150, &rect);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(rect.right, 300);
  EXPECT_EQ(trvGetError(), 0);
  const FPObj* second = findBeadAt(doc, 1, 150, 150, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_NE(findBeadAt(doc, 1, 450, 450, nullptr), nullptr);
  EXPECT_EQ(findBeadAt(doc, 0, 350, 350, nullptr), nullptr);
  EXPECT_NE(findBeadAt(doc, 1, 5, 5, nullptr), nullptr) << "a bead without a page is on its next bead's";
  EXPECT_EQ(findBeadAt(doc, 1, 350, 350, nullptr), nullptr) << "the open ring walked once";
}

}  // namespace
}  // namespace folvo::test
