// Article threads on hand-made documents: rings of beads made, walked,
// saved, read back and taken apart, and rings from files that never close.
#include "doc/threads/thread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "core/objects/object_make.h"
#include "doc/annots/annot.h"
#include "core/objects/dict_find.h"
#include "doc/page/page.h"
#include "pages_fixture.h"
#include "save_test_support.h"

namespace folvo::test {
namespace {

// Holds one open document and the page records a test has taken from it. A test calls load first,
// because the other helpers work on doc_, then builds rings with threadOn and checks them from two
// sides: ringPages follows the links between beads, pageBeads reads what the pages list.
class ThreadTest : public SaveTest {
 protected:
  // The document stays owned by doc_; the returned pointer is only for use during the test. The
  // check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
  FPDoc* load(const PdfBuilder& builder) {
    doc_ = open(builder.build());
    EXPECT_NE(doc_, nullptr) << trvGetErrorMsg();
    return doc_.get();
  }

  FPPage* page(int32_t index) {
    FPPage* record = fpDocGetPage(doc_.get(), index);
    // Each successful call adds an entry, so a page asked for twice is also released twice in
    // TearDown.
    if (record) held_.push_back(record);
    return record;
  }

  // A new thread with one bead on each page listed (from 0).
  FPObj* threadOn(const std::vector<int32_t>& pages) {
    FPObj* thread = fpDocNewThread(doc_.get());
    EXPECT_NE(thread, nullptr) << trvGetErrorMsg();
    for (int32_t index : pages) {
      // The fields run top, left, bottom, right: this box reaches from (50, 100) to (250, 500).
      const FPRect rect{500, 50, 100, 250};
      EXPECT_NE(fpThreadAddBead(thread, page(index), &rect), nullptr) << trvGetErrorMsg();
    }
    return thread;
  }

  // The pages (from 0) of the beads along `link` from `first`.
  std::vector<int32_t> ringPages(const FPObj* first, const char* link, int steps) {
    std::vector<int32_t> pages;
    const FPObj* bead = first;
    // A sound ring has no end, so the number of steps bounds the walk. One step more than there
    // are beads shows that the ring closes: three beads on pages 0, 1, 2 give 0, 1, 2, 0. A
    // missing link ends the walk early and makes the list shorter.
    for (int i = 0; i < steps && bead; ++i) {
      FPPage* record = fpBeadGetPage(doc_.get(), bead);
      // -1 stands for a bead whose page cannot be found. The index is read before the record is
      // released on the next line.
      pages.push_back(record ? record->index : -1);
      fpPageRelease(record);
      bead = fpDictFind(bead->v.dict, link);
    }
    return pages;
  }

  // The object numbers of page `index`'s /B.
  std::vector<uint32_t> pageBeads(int32_t index) {
    std::vector<uint32_t> numbers;
    FPArray* beads = fpObjGetArray(fpDictFind(page(index)->dict, "B"));
    // The array elements are read raw, as references, so their object numbers can be compared
    // without loading the beads.
    for (int32_t i = 0; i < fpArrayCount(beads); ++i) numbers.push_back(fpObjKeyNumber(beads->elements[i].v.key));
    return numbers;
  }

  // The page records belong to the document, so they are released before doc_ is closed.
  void TearDown() override {
    for (FPPage* record : held_) fpPageRelease(record);
    held_.clear();
    doc_.reset();
    SaveTest::TearDown();
  }

  OpenDocPtr doc_;
  std::vector<FPPage*> held_;
};

using Pages = std::vector<int32_t>;

TEST_F(ThreadTest, OneBeadIsItsOwnRing) {
  FPDoc* doc = load(pagesBuilder(3));
  FPObj* thread = threadOn({1});
  FPObj* bead = fpThreadGetFirstBead(thread);
  ASSERT_NE(bead, nullptr);
  // Identity is checked on the dictionary, v.dict, and not on the address of the FPObj that leads
  // to it.
  EXPECT_EQ(fpBeadGetNext(bead)->v.dict, bead->v.dict);
  EXPECT_EQ(fpDictFind(bead->v.dict, "V")->v.dict, bead->v.dict);
  EXPECT_EQ(fpBeadGetThread(bead)->v.dict, thread->v.dict);
  EXPECT_EQ(fpDocGetThreadCount(doc), 1);
  EXPECT_EQ(fpDocFindThread(nullptr, thread), 0);
  EXPECT_EQ(pageBeads(1), std::vector<uint32_t>{fpObjKeyNumber(bead->v.dict->ownKey)});
}

TEST_F(ThreadTest, ThreeBeadsRingBothWays) {
  load(pagesBuilder(3));
  FPObj* thread = threadOn({0, 1, 2});
  FPObj* first = fpThreadGetFirstBead(thread);
  EXPECT_EQ(ringPages(first, "N", 4), (Pages{0, 1, 2, 0}));
  // Going backwards from the first bead leads straight to the last one, hence 2 after 0.
  EXPECT_EQ(ringPages(first, "V", 4), (Pages{0, 2, 1, 0}));
  EXPECT_EQ(fpThreadCountBeads(thread), 3);
  EXPECT_EQ(fpBeadGetIndex(fpThreadGetBead(thread, 2)), 2);
  EXPECT_EQ(fpThreadGetBead(thread, 3), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Only 3 beads in thread");
  // The new bead goes directly after the one given, so the ring 0, 1, 2 becomes 0, 2, 1, 2 and the
  // new bead has index 1.
  FPObj* inserted = fpThreadInsertBead(thread, page(2), first, &page(2)->mediaBox);
  ASSERT_NE(inserted, nullptr);
  EXPECT_EQ(ringPages(first, "N", 5), (Pages{0, 2, 1, 2, 0}));
  EXPECT_EQ(fpBeadGetIndex(inserted), 1);
}

TEST_F(ThreadTest, RingSavedAndReadBack) {
  FPDoc* doc = load(pagesBuilder(3));
  FPObj* thread = threadOn({0, 1, 2});
  ASSERT_EQ(fpThreadSetInfoW(thread, "Title", u"\u00C9t\u00E9 \u65E5\u672C"), 0);
  ASSERT_EQ(fpThreadSetInfo(thread, "Author", "Ann"), 0);
  // The document is replaced below, so its pages must be given back first. Clearing the list keeps
  // TearDown from releasing them a second time.
  for (FPPage* record : held_) fpPageRelease(record);
  held_.clear();
  ASSERT_NE(saved(doc), "");
  doc_.reset(fpDocOpen((dir_ / "out.pdf").c_str()));
  ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(fpDocGetThreadCount(doc_.get()), 1);
  FPObj* read = fpDocGetThread(doc_.get(), 0);
  EXPECT_EQ(ringPages(fpThreadGetFirstBead(read), "N", 4), (Pages{0, 1, 2, 0}));
  EXPECT_EQ(ringPages(fpThreadGetFirstBead(read), "V", 4), (Pages{0, 2, 1, 0}));
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(pageBeads(i).size(), 1u) << i;
  char16_t title[64];
  // The result is the length in UTF-16 units without the terminator: three letters, a space and
  // two ideographs make 6.
  ASSERT_EQ(fpThreadGetInfo(read, "Title", title, 64), 6);
  EXPECT_EQ(std::u16string(title), u"\u00C9t\u00E9 \u65E5\u672C");
  // Room for three units holds two characters and the terminator, so "Ann" is cut to "An" and 2 is
  // returned. A key that is not there gives -1, which differs from an empty text.
  EXPECT_EQ(fpThreadGetInfo(read, "Author", title, 3), 2);
  EXPECT_EQ(std::u16string(title), u"An");
  EXPECT_EQ(fpThreadGetInfo(read, "Subject", title, 64), -1);
}

TEST_F(ThreadTest, DeletingTheFirstBead) {
  FPDoc* doc = load(pagesBuilder(3));
  FPObj* thread = threadOn({0, 1, 2});
  FPObj* first = fpThreadGetFirstBead(thread);
  // Taken before the deletion, since the bead must not be read afterwards.
  const FPObjKey firstKey = first->v.dict->ownKey;
  FPObj* second = fpBeadDelete(first);
  ASSERT_NE(second, nullptr) << trvGetErrorMsg();
  // The thread must now start at the second bead, and that bead must lead back to the thread
  // through its own /T.
  EXPECT_EQ(fpThreadGetFirstBead(thread)->v.dict, second->v.dict);
  EXPECT_EQ(fpDictFind(second->v.dict, "T")->v.dict, thread->v.dict);
  // With two beads left, next and previous are the same bead, so both directions read 1, 2, 1.
  EXPECT_EQ(ringPages(second, "N", 3), (Pages{1, 2, 1}));
  EXPECT_EQ(ringPages(second, "V", 3), (Pages{1, 2, 1}));
  EXPECT_TRUE(pageBeads(0).empty());
  EXPECT_EQ(fpDocGetObjOffset(doc, firstKey), 0);
}

// Removing leaves the bead's object in the file (for the caller to drop or
// reuse); its rectangle is then still its own to change.
TEST_F(ThreadTest, RemovingAMiddleBeadKeepsItsObject) {
  FPDoc* doc = load(pagesBuilder(3));
  FPObj* thread = threadOn({0, 1, 2});
  FPObj* middle = fpThreadGetBead(thread, 1);
  const FPObjKey key = middle->v.dict->ownKey;
  FPObj* next = fpBeadRemove(middle);
  ASSERT_NE(next, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(ringPages(fpThreadGetFirstBead(thread), "N", 3), (Pages{0, 2, 0}));
  EXPECT_EQ(ringPages(fpThreadGetFirstBead(thread), "V", 3), (Pages{0, 2, 0}));
  EXPECT_TRUE(pageBeads(1).empty());
  EXPECT_NE(fpDocGetObj(doc, key), nullptr);
  // Four different values show up any two fields that change places; with top below bottom they
  // also show that the rectangle is stored as given, not reordered.
  const FPRect moved{10, 20, 30, 40};
  ASSERT_EQ(fpBeadSetRect(next, &moved), 0) << trvGetErrorMsg();
  FPRect read{};
  fpAnnotGetRect(next, &read);
  EXPECT_EQ(read.top, 10);
  EXPECT_EQ(read.left, 20);
  EXPECT_EQ(read.bottom, 30);
  EXPECT_EQ(read.right, 40);
  const FPObj notABead = fpObjMakeInt(3);
  EXPECT_EQ(fpBeadSetRect(&notABead, &moved), kErrTypeCheck);
}

TEST_F(ThreadTest, TheOnlyBeadStays) {
  load(pagesBuilder(1));
  FPObj* thread = threadOn({0});
  FPObj* bead = fpThreadGetFirstBead(thread);
  EXPECT_EQ(fpBeadDelete(bead), nullptr);
  EXPECT_EQ(trvGetError(), kErrSyntax);
  EXPECT_STREQ(trvGetErrorMsg(), "Thread must have at least 1 bead");
  // The refusal must leave everything as it was: the thread still starts at this bead and the page
  // still lists it.
  EXPECT_EQ(fpThreadGetFirstBead(thread)->v.dict, bead->v.dict);
  EXPECT_EQ(pageBeads(0).size(), 1u);
}

TEST_F(ThreadTest, DeletingAThreadTakesItsBeads) {
  FPDoc* doc = load(pagesBuilder(3));
  FPObj* kept = threadOn({2});
  // This thread has index 1 and two beads on page 1, and it shares page 2 with the kept thread.
  // After the deletion page 1 must have lost both beads, page 2 only one of its two.
  threadOn({0, 1, 2, 1});
  ASSERT_EQ(fpDocGetThreadCount(doc), 2);
  ASSERT_EQ(fpDocDeleteThread(doc, 1), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpDocGetThreadCount(doc), 1);
  EXPECT_EQ(fpDocFindThread(doc, kept), 0);
  EXPECT_TRUE(pageBeads(0).empty());
  EXPECT_TRUE(pageBeads(1).empty());
  EXPECT_EQ(pageBeads(2).size(), 1u);
  ASSERT_NE(saved(doc), "");
  EXPECT_TRUE(qpdfChecks(dir_ / "out.pdf"));
  EXPECT_EQ(fpDocDeleteThread(doc, 5), kErrOutOfRange);
}

// A ring from a file whose /N chain never comes back to its first bead
// (1 -> 2 -> 3 -> 2), and beads whose /V chain holds no thread: every walk
// ends.
TEST_F(ThreadTest, RingsThatNeverCloseEnd) {
  // Object 41 is the first bead and 43 links back to 42, so waiting for the first bead to return
  // would loop for ever; the count of 3 needs a walk that stops at a bead already seen. Objects 44
  // and 45 belong to no thread and have no /P, so looking for a page or a thread from them finds
  // nothing.
  PdfBuilder builder = pagesBuilder(3);
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R /Threads [40 0 R] >>")
      .object(40, "<< /F 41 0 R >>")
      .object(41, "<< /T 40 0 R /N 42 0 R /V 43 0 R /P 10 0 R /R [0 0 1 1] >>")
      .object(42, "<< /N 43 0 R /V 41 0 R /P 11 0 R /R [0 0 1 1] >>")
      .object(43, "<< /N 42 0 R /V 43 0 R /R [0 0 1 1] >>")
      .object(44, "<< /N 44 0 R /V 45 0 R >>")
      .object(45, "<< /V 44 0 R >>");
  FPDoc* doc = load(builder);
  FPObj* thread = fpDocGetThread(doc, 0);
  EXPECT_EQ(fpThreadCountBeads(thread), 3);
  FPObj* third = fpThreadGetBead(thread, 2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(fpBeadGetThread(third), nullptr);  // its /V chain loops without /T
  EXPECT_EQ(fpBeadGetIndex(third), -1);
  FPPage* thirdPage = fpBeadGetPage(doc, third);  // no /P: that of the next bead
  ASSERT_NE(thirdPage, nullptr);
  // Bead 43 has no page, its next bead 42 names object 11, and that is page 1.
  EXPECT_EQ(thirdPage->index, 1);
  fpPageRelease(thirdPage);
  FPObj* stray = fpDocGetObj(doc, fpObjKeyMake(44, 0));
  EXPECT_EQ(fpBeadGetPage(doc, stray), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "No Page reference in article");
  EXPECT_EQ(fpDocDeleteThread(doc, 0), 0);
  EXPECT_EQ(fpDocGetThreadCount(doc), 0);
}

TEST_F(ThreadTest, BeadPageMustBeOneOfTheDocument) {
  PdfBuilder builder = pagesBuilder(1);
  // Object 60 calls itself a page but is not in the page tree, so its type alone must not be
  // enough.
  builder.object(41, "<< /P 60 0 R /R [0 0 1 1] >>").object(60, "<< /Type /Page >>");
  FPDoc* doc = load(builder);
  EXPECT_EQ(fpBeadGetPage(doc, fpDocGetObj(doc, fpObjKeyMake(41, 0))), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Page ref missing from document");
}

TEST_F(ThreadTest, InvalidThreadsAreRefused) {
  load(pagesBuilder(1));
  const FPRect rect{1, 0, 0, 1};
  // A zeroed object is not a dictionary, so the calls must refuse it before they touch the page or
  // the rectangle, both of which are valid here.
  FPObj notDict{};
  EXPECT_EQ(fpThreadAddBead(&notDict, page(0), &rect), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "fpThreadAddBead: Invalid thread");
  EXPECT_EQ(fpThreadInsertBead(&notDict, page(0), nullptr, &rect), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "fpThreadInsertBead: Invalid thread");
  EXPECT_EQ(fpThreadSetInfo(&notDict, "Title", "x"), kErrTypeCheck);
  EXPECT_EQ(fpDocGetThread(doc_.get(), 0), nullptr);
  // Deleting from a document without threads counts as done and returns 0, whereas an index past
  // the end of an existing list is out of range.
  EXPECT_EQ(fpDocDeleteThread(doc_.get(), 0), 0);
}

}  // namespace
}  // namespace folvo::test
