/*
 * Checks the queries and edits that work on a page's list of visual nodes: hit tests, the drawn
 * box, colour use, locks, inserting, compacting and deleting. The first group of tests builds a
 * bare page in memory and sets node fields by hand, so no PDF content is parsed. The second group
 * opens a small one-page document, because change stamps, clip parents, control text and page
 * creation need the document behind the page. Both groups append nodes in drawing order and then
 * compare the links, the tail or the returned value.
 */
#include "doc/page/page_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/objects/object_access.h"
#include "doc/model/change_state.h"
#include "doc/page/doc_pages.h"
#include "doc/model/document_info.h"
#include "doc/page/page.h"
#include "doc/page/page_state.h"
#include "doc/content/vis_changes.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "open_test_support.h"
#include "support/pdf_builder.h"
#include "node_builder.h"
#include "vis_test_support.h"

namespace {

using folvo::test::ListPage;
using folvo::test::OpenTest;
using folvo::test::PdfBuilder;

// The parameters follow the order of a PDF box (left, bottom, right, top), while FPRect stores
// top, left, bottom, right; the initialiser reorders them. Corners are not sorted, so a caller can
// pass a turned box.
VisObj* image(ListPage& page, int kind, float left, float bottom, float right, float top) {
  VisObj* node = page.add(kind);
  node->bbox = FPRect{top, left, bottom, right};
  return node;
}

// Boxes are compared by area: 100 x 100 wins over 500 x 500 where both cover the point, and an
// equal area does not displace the node found earlier. The inline image counts like any other
// image.
TEST(PageList, TheSmallestImageUnderAPointIsFound) {
  ListPage page;
  VisObj* large = image(page, kVisImage, 0, 0, 500, 500);
  VisObj* small = image(page, kVisInlineImage, 100, 100, 200, 200);
  image(page, kVisImage, 100, 100, 200, 200);  // as small: the first one stays
  VisObj* flipped = image(page, kVisImage, 310, 320, 300, 300);  // the matrix turned it
  image(page, kVisImage, -1000, -1000, 1000, 1000);  // too large to count
  page.addPath(kPaintFill, 0, 0, 1, 1);
  struct Row {
    FPPoint point;
    VisObj* found;
  } rows[] = {{{150, 150}, small},
              {{200, 200}, small},
              {{50, 50}, large},
              {{305, 310}, flipped},
              {{600, 600}, nullptr}};
  // The point 200,200 lies on the corner of the small image, so edges belong to the box. The point
  // 305,310 is found only if the corners 310..300 and 320..300 are put in order first. The point
  // 600,600 lies on the 2000-unit image alone and so finds nothing.
  for (const Row& row : rows) {
    EXPECT_EQ(fpPageImageAtPoint(page.get(), &row.point), row.found) << row.point.x << "," << row.point.y;
  }
}

// The object under a point is the last visual node drawn there, and it is
// reported only when it is content-locked (a locked object hides what lies
// under it from the tools).
TEST(PageList, TheLockedObjectOnTopOfAPointIsFound) {
  // The matrices scale the unit square, so the first image covers 0 to 100 and the second 0 to 50
  // on both axes. The save node gets the larger box and comes last, so it would hide both images
  // if it took part in the search.
  folvo::test::NodePage page;
  VisObj* below = page.image({100, 0, 0, 100, 0, 0});
  VisObj* above = page.image({50, 0, 0, 50, 0, 0});
  page.add(kVisGSave)->bbox = FPRect{100, 0, 0, 100};  // not visual
  const FPPoint inBoth = {25, 25}, inBelowOnly = {75, 75}, outside = {200, 200};
  EXPECT_EQ(fpPageFindObjectAt(page.get(), &inBoth), nullptr);  // nothing locked
  below->locked = 1;
  EXPECT_EQ(fpPageFindObjectAt(page.get(), &inBoth), nullptr);  // the unlocked one is on top
  EXPECT_EQ(fpPageFindObjectAt(page.get(), &inBelowOnly), below);
  above->locked = 1;
  EXPECT_EQ(fpPageFindObjectAt(page.get(), &inBoth), above);
  EXPECT_EQ(fpPageFindObjectAt(page.get(), &outside), nullptr);
  EXPECT_EQ(fpPageFindObjectAt(nullptr, &inBoth), nullptr);
}

// The result is the union of the stroked path (10 to 20) and the image (0,5 to 15,15), which gives
// 0,5 to 20,20. The save node's box of 1000 units each way must not widen it, and neither may the
// path that is not painted.
TEST(PageList, TheBoxOfWhatIsDrawn) {
  ListPage page;
  FPRect box = {1, 2, 3, 4};
  page.addPath(kPaintNone, -50, -50, -40, -40);
  EXPECT_EQ(fpPageGetBBox(page.get(), &box), kErrDoesNotExist) << "an n path draws nothing";
  EXPECT_EQ(box.top, 1) << "left as it was";
  page.addPath(kPaintStroke, 10, 10, 20, 20);
  image(page, kVisImage, 0, 5, 15, 15);
  page.add(kVisGSave)->bbox = FPRect{1000, -1000, -1000, 1000};
  ASSERT_EQ(fpPageGetBBox(page.get(), &box), 0);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.bottom, 5);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.top, 20);
}

// The running count decides each expectation. One RGB text fill weighs 2 and ties with two CMYK
// path fills.
TEST(PageList, TheCommonColourSpaceCountsTextFillsTwice) {
  ListPage page;
  EXPECT_EQ(fpPageGetCommonColourSpace(page.get()), -1);
  VisObj* text = page.add(kVisText);
  fpVisText(text)->fill.space = kSpaceDeviceRGB;
  for (int i = 0; i < 2; ++i) fpVisPath(page.addPath(kPaintFill))->fill.space = kSpaceDeviceCMYK;
  EXPECT_EQ(fpPageGetCommonColourSpace(page.get()), kSpaceDeviceRGB) << "a tie goes to the lower kind";
  // A stroked path counts by its stroke colour, which makes CMYK 3 against RGB 2. Had its unused
  // fill counted as well, RGB would have tied and won.
  VisObj* stroked = page.addPath(kPaintStroke);
  fpVisPath(stroked)->fill.space = kSpaceDeviceRGB;
  fpVisPath(stroked)->stroke.space = kSpaceDeviceCMYK;
  EXPECT_EQ(fpPageGetCommonColourSpace(page.get()), kSpaceDeviceCMYK);
  // Only the low bits of the render mode tell that this text is stroked. Reading its fill would
  // add 2 to RGB and give 4 against 3 for CMYK.
  VisObj* outlined = page.add(kVisText);
  fpVisText(outlined)->renderMode = 0x11;  // stroke, with bit 4 set
  fpVisText(outlined)->stroke.space = kSpaceDeviceGray;
  fpVisText(outlined)->fill.space = kSpaceDeviceRGB;
  EXPECT_EQ(fpPageGetCommonColourSpace(page.get()), kSpaceDeviceCMYK);
}

TEST(PageList, GalleyMarksAndTheObjectList) {
  ListPage page;
  VisObj* a = page.add(kVisText);
  VisObj* b = page.add(kVisText);
  VisObj* c = page.add(kVisGSave);
  // Two marks are set together so that clearing one can be seen to leave the other. The excluded
  // node is left out of the array, while a node that draws nothing, such as the save, stays in.
  b->excluded = kVisGalleyMember | kVisExcluded;
  int32_t count = 0;
  VisObj** nodes = fpPageGetVisObjects(page.get()->listHead.next, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(nodes[0], a);
  EXPECT_EQ(nodes[1], c);
  // The array belongs to the caller and is released with free; the nodes in it still belong to the
  // page.
  std::free(nodes);
  EXPECT_EQ(fpPageClearGalleyMarks(page.get()), 0);
  EXPECT_EQ(b->excluded, kVisExcluded);
  // A null list is an empty result and no failure: the count is reset from 2 to 0 and no error is
  // set.
  EXPECT_EQ(fpPageGetVisObjects(nullptr, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(trvGetError(), 0);
}

TEST(PageList, LocksAndAddresses) {
  ListPage page;
  VisObj* text = page.add(kVisText);
  EXPECT_FALSE(fpPageHasLockedObjects(page.get()));
  text->locked = 1;
  EXPECT_TRUE(fpPageHasLockedObjects(page.get()));
  EXPECT_TRUE(fpPageOwnsAddress(page.get(), text));
  int local = 0;
  EXPECT_FALSE(fpPageOwnsAddress(page.get(), &local));
}

// Putting a node before an empty list must also make it the last one; a second node put in front
// must leave the tail where it was.
TEST(PageList, PrependAndAppend) {
  ListPage page;
  VisObj* a = page.make(kVisText);
  VisObj* b = page.make(kVisText);
  EXPECT_EQ(fpPagePrependVisObject(page.get(), a), a);
  EXPECT_EQ(fpPageGetLastVisObject(page.get()), a);
  EXPECT_EQ(fpPagePrependVisObject(page.get(), b), b);
  EXPECT_EQ(page.nodes(), (std::vector<VisObj*>{b, a}));
  EXPECT_EQ(fpPageGetLastVisObject(page.get()), a);
}

TEST(PageList, CompactingTextDropsDeletedCharactersAndEmptyNodes) {
  ListPage page;
  // Builds a counted glyph string in the page's chain, so it is not freed singly. The count starts
  // at zero and serves as the write index.
  auto glyphs = [&](std::initializer_list<uint16_t> codes) {
    auto size = fpCharStringSize(static_cast<int32_t>(codes.size()));
    auto* string = static_cast<FPCharString*>(trvChainAllocr(page.chain(), size));
    string->count = 0;
    for (uint16_t code : codes) string->entries[string->count++] = {code, 0, 0, 0, 0};
    return string;
  };
  VisObj* kept = page.add(kVisText);
  fpVisText(kept)->glyphs = glyphs({'a', kDeletedCharCode, 'b'});
  VisObj* emptied = page.add(kVisText);
  fpVisText(emptied)->glyphs = glyphs({kDeletedCharCode});
  VisObj* path = page.addPath(kPaintFill);
  // In the kept string the b moves from index 2 to 1 and the count falls from 3 to 2. The other
  // string loses its only character, so its node is unlinked.
  fpPageCompactText(page.get());
  EXPECT_EQ(page.nodes(), (std::vector<VisObj*>{kept, path}));
  ASSERT_EQ(fpVisText(kept)->glyphs->count, 2);
  EXPECT_EQ(fpVisText(kept)->glyphs->entries[1].code, 'b');
}

TEST(PageList, EndingTextEditingDropsTheListOfAnUnchangedPage) {
  ListPage page;
  VisObj* image = page.add(kVisImage);
  fpVisImage(image)->data = static_cast<uint8_t*>(trvMalloc(8, "test image"));
  fpVisImage(image)->dataLength = 8;
  // No content was parsed here, so the flag is set by hand to let the end of editing show that it
  // clears it.
  page.get()->parsed = 1;
  fpPageFreeImageCaches(page.get());
  EXPECT_EQ(fpVisImage(image)->data, nullptr);
  fpVisImage(image)->data = static_cast<uint8_t*>(trvMalloc(8, "test image"));
  fpVisImage(image)->dataLength = 8;
  EXPECT_EQ(fpPageEndTextEdit(page.get()), 0);
  EXPECT_FALSE(page.get()->parsed);
  EXPECT_TRUE(page.nodes().empty());
  // An empty list has its tail on the list head itself, so that the next append can write through
  // tail->next without a special case.
  EXPECT_EQ(page.get()->tail, &page.get()->listHead);
}

// A one-page document whose page carries nodes, for the operations that
// reach the document: change ids, deletions, finding a node's page.
class PageNodesTest : public OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R >>")
        .trailer("/Root 1 0 R");
    doc_ = open(pdf.build());
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
    page_ = fpDocGetPage(doc_.get(), 0);
    ASSERT_NE(page_, nullptr);
  }
  // The page goes back before its document is closed, and the base class removes the folder last.
  void TearDown() override {
    fpPageRelease(page_);
    doc_.reset();
    OpenTest::TearDown();
  }
  // The node comes from the page's own chain and therefore lives as long as the page's memory.
  VisObj* add(int kind) {
    VisObj* node = fpVisAlloc(page_->chain, kind);
    fpPageAppendVisObject(page_, node);
    return node;
  }
  folvo::OpenDocPtr doc_;
  FPPage* page_ = nullptr;
};

TEST_F(PageNodesTest, ChangedNodesAreStampedWhileTrackingIsOn) {
  VisObj* text = add(kVisText);
  EXPECT_EQ(fpDocFindPageOfNode(doc_.get(), text), page_);
  doc_->changeId = 4;
  fpDocSetTrackingSuspended(doc_.get(), 1);
  EXPECT_EQ(fpVisMarkChanged(doc_.get(), text), 0);
  EXPECT_EQ(text->changeId, 0);
  fpDocSetTrackingSuspended(doc_.get(), 0);
  EXPECT_EQ(fpVisMarkChanged(doc_.get(), text), 0);
  EXPECT_EQ(text->changeId, 4);

  // No range has been set yet, so even a stamped node is outside it.
  EXPECT_FALSE(fpVisInShownChangeRange(page_, text));
  doc_->showFirstChange = 3;
  doc_->showLastChange = 4;
  EXPECT_TRUE(fpDocShowsChanges(doc_.get()));
  EXPECT_TRUE(fpVisInShownChangeRange(page_, text));
  text->changeId = -2;  // 65534 as an unsigned value
  // The upper bound -1 reads as 65535, so the range is 3 to 65535 and holds 65534. A signed
  // comparison would put -2 below 3 and fail.
  doc_->showLastChange = -1;
  EXPECT_TRUE(fpVisInShownChangeRange(page_, text));
}

// Without the editing engine there is no undo to record: the node just goes.
TEST_F(PageNodesTest, DeletingWithUndoWithoutAnEngineUnlinks) {
  VisObj* a = add(kVisText);
  VisObj* b = add(kVisGSave);
  ASSERT_EQ(fpPageDeleteVisObjectWithUndo(page_, b), 0);
  // The deleted node was the last one, so the tail must step back to the node before it.
  EXPECT_EQ(page_->tail, a);
}

// The user's delete: the node leaves the list, the page counts a change,
// and the members of a deleted clip group lose it as their clip parent.
TEST_F(PageNodesTest, DeletingAnObjectGoesThroughTheSelection) {
  VisObj* save = add(kVisGSave);
  VisObj* clip = add(kVisPath);
  fpVisPath(clip)->paintCode = kPaintClip;
  VisObj* member = add(kVisText);
  VisObj* restore = add(kVisGRestore);
  fpVisSetClipParents(page_->listHead.next, nullptr);
  ASSERT_EQ(member->clipParent, clip);
  // Starts the count afresh, so that the change seen below comes from the delete.
  fpPageClearModified(page_);
  ASSERT_EQ(fpPageDeleteObject(page_, clip), 0);
  EXPECT_EQ(page_->listHead.next, save);
  EXPECT_EQ(save->next, member);
  EXPECT_EQ(member->clipParent, nullptr);
  // The links are checked both ways, since the member now stands directly between the save and the
  // restore.
  EXPECT_EQ(restore->prev, member);
  EXPECT_TRUE(fpPageIsModified(page_));
  EXPECT_EQ(fpPageDeleteObject(page_, nullptr), 0);
}

TEST_F(PageNodesTest, ChangeSpansAndTheChangeTag) {
  VisObj* span = add(kVisBDC);
  span->tag = *fpObjName("Span");
  FPObj properties = {};
  ASSERT_EQ(fpDocEvalString(doc_.get(), "<< /CI 7 >>", &properties, kObjDict), 0);
  fpVisMarked(span)->operand = properties;
  EXPECT_TRUE(fpVisIsChangeSpan(span));
  // The properties still hold /CI, so the tag name alone makes the difference.
  span->tag = *fpObjName("P");
  EXPECT_FALSE(fpVisIsChangeSpan(span));

  std::FILE* file = std::tmpfile();
  ASSERT_EQ(fpPageWriteChangeIdTag(page_, 12, file), 0);
  EXPECT_EQ(page_->changeId, 12);
  // The stream must be repositioned between writing and reading.
  std::rewind(file);
  char text[64] = {};
  std::size_t length = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  EXPECT_EQ(std::string(text, length), "\n/TarvelCID <</CI 12>> DP\n");
}

TEST_F(PageNodesTest, ControlTextIsDroppedWhenTextIsCompacted) {
  VisObj* control = add(kVisText);
  // Control text is recognised by its font being the document's control font.
  fpVisText(control)->font = doc_->controlFont;
  VisObj* other = add(kVisText);
  EXPECT_TRUE(fpVisIsControlText(control));
  EXPECT_FALSE(fpVisIsControlText(other));
  fpPageCompactText(page_);
  EXPECT_EQ(page_->listHead.next, nullptr) << "control text, and text without glyphs";
}

TEST_F(PageNodesTest, APageDictionaryOfAnotherDocumentMakesNoPage) {
  // A bare record that did not come from opening a file, so it is freed by hand below.
  FPDoc* other = fpDocAllocate();
  EXPECT_EQ(fpPageFromDict(other, page_->dict, 0), nullptr);
  EXPECT_EQ(trvGetError(), kErrCreateFailed);
  EXPECT_STREQ(trvGetErrorMsg(), "Cannot create page");
  fpDocFreeRecord(other);
}

}  // namespace
