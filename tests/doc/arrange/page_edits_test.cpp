// Page-tree edits on hand-made documents: the new page order, the records
// and /Count that follow it, and what a delete leaves in the file.
#include "doc/arrange/page_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/dict.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/model/change_state.h"
#include "core/objects/dict_find.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_state.h"
#include "pages_fixture.h"
#include "save_test_support.h"
#include "support/page_oracle.h"

namespace folvo::test {
namespace {

using Order = std::vector<int>;

// doc_ owns whichever document was loaded last, and the raw pointer load returns is borrowed from
// it. A second load in the same test replaces the document, so pointers into the earlier one must
// not be used after it.
class PageEditsTest : public SaveTest {
 protected:
  // A failed open is reported with EXPECT, since gtest's ASSERT macros can't be used in a function
  // that returns a value. The caller then gets null and the test runs on.
  FPDoc* load(const PdfBuilder& builder) {
    doc_ = open(builder.build());
    EXPECT_NE(doc_, nullptr) << trvGetErrorMsg();
    return doc_.get();
  }

  // The object of `number` is in use in the cross-reference.
  bool inUse(int number) { return fpDocGetObjOffset(doc_.get(), fpObjKeyMake(number, 0)) != 0; }

  OpenDocPtr doc_;
};

// Each row inserts one blank page next to the only page, before it in the first row and after it
// in the second. The blank must take the 300 by 400 box and the quarter turn of the page at
// sizeIndex, wherever it lands.
TEST_F(PageEditsTest, BlankPageTakesItsModelsShape) {
  const struct {
    int32_t refIndex;
    int before;
    int32_t sizeIndex;
    Order order;  // 0: the blank page
  } rows[] = {
      {0, 1, 0, {0, 1}},
      {0, 0, 7, {1, 0}},  // a size page outside the document: page 0
  };
  for (const auto& row : rows) {
    // Every row starts from a fresh one-page document, so the count of 2 and the changed flags
    // come from this one insert.
    FPDoc* doc = load(pagesBuilder(1));
    ASSERT_EQ(fpDocInsertBlankPages(doc, row.refIndex, row.before, row.sizeIndex), 0) << trvGetErrorMsg();
    EXPECT_EQ(pageOrder(doc), row.order);
    EXPECT_EQ(fpDocGetPageCount(doc), 2);
    EXPECT_TRUE(doc->pageTreeChanged);
    EXPECT_TRUE(fpDocIsModified(doc));
    // With two pages, the blank is at 0 when the order begins with 0 and otherwise at 1, which
    // makes 1 - blankIndex the model's place.
    const int blankIndex = row.order[0] == 0 ? 0 : 1;
    FPPage* blank = fpDocPeekPage(doc, blankIndex);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->index, blankIndex);
    EXPECT_TRUE(fpPageIsParsed(blank));
    // A blank page counts as parsed while its object list is empty: there is nothing to read for
    // it.
    EXPECT_EQ(blank->listHead.next, nullptr);
    EXPECT_EQ(blank->rotation, 1);
    EXPECT_EQ(blank->mediaBox.right, 300);
    EXPECT_EQ(blank->mediaBox.top, 400);
    // The dictionary holds the turn in degrees and the page struct in quarter turns, so 90 here
    // agrees with rotation 1 above.
    EXPECT_EQ(fpDictFind(blank->dict, "Rotate")->v.integer, 90);
    // The model page may not be there to peek at, which is accepted. When it is, its index must
    // have followed the insert: 1 when the blank went in front, 0 when it went behind.
    if (FPPage* model = fpDocPeekPage(doc, 1 - blankIndex)) {
      EXPECT_EQ(model->index, 1 - blankIndex);
    }
  }
}

TEST_F(PageEditsTest, BlankPageOfAnEmptyDocumentIsLetterSize) {
  FPDoc* doc = load(PdfBuilder()
                        .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
                        .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
                        .trailer("/Root 1 0 R"));
  // Both page numbers are 5 in a document with no pages, and the insert still succeeds. Once there
  // are pages, a reference page outside the document is refused, as BadPageNumbersChangeNothing
  // checks.
  ASSERT_EQ(fpDocInsertBlankPages(doc, 5, 1, 5), 0) << trvGetErrorMsg();
  // This has to be fatal, because the next line reads through the peeked page.
  ASSERT_EQ(doc->pageCount, 1);
  // Letter paper is 8.5 inches wide, and 8.5 times 72 points is 612.
  EXPECT_EQ(fpDocPeekPage(doc, 0)->mediaBox.right, 612);
  ASSERT_NE(saved(doc), "");
  EXPECT_TRUE(qpdfChecks(dir_ / "out.pdf"));
}

TEST_F(PageEditsTest, BadPageNumbersChangeNothing) {
  FPDoc* doc = load(pagesBuilder(3));
  // The address of the page array is kept, not a copy of it, so that even a reallocation by a
  // refused edit would show.
  FPObjKey* refs = doc->pageRefs;
  // The calls run while this table is initialised, from top to bottom, so all of them have been
  // made before the first check. With three pages, "move inside" aims at page 1 within the run 0
  // to 1, "move beyond" asks for pages 2 and 3 where 2 is the last, and "move target" names page
  // 3.
  const struct {
    const char* what;
    int rc;
  } rows[] = {
      {"blank", fpDocInsertBlankPages(doc, 3, 0, 0)},
      {"blank", fpDocInsertBlankPages(doc, -1, 1, 0)},
      {"delete", fpDocDeletePage(doc, 3)},
      {"move inside", fpDocMovePages(doc, 0, 2, 1, 0)},
      {"move beyond", fpDocMovePages(doc, 2, 2, 0, 1)},
      {"move nothing", fpDocMovePages(doc, 0, 0, 2, 0)},
      {"move target", fpDocMovePages(doc, 0, 1, 3, 0)},
      {"move first", fpDocMovePages(doc, -1, 1, 2, 0)},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.rc, kErrOutOfRange) << row.what;
  }
  // The message is the one left by the last call in the table, the move from page -1.
  EXPECT_STREQ(trvGetErrorMsg(), "Bad pagenumber");
  EXPECT_EQ(doc->pageRefs, refs);
  EXPECT_EQ(pageOrder(doc), (Order{1, 2, 3}));
  EXPECT_FALSE(doc->pageTreeChanged);
  // Page -1 is the exception for a delete: it returns 0 and removes nothing, where page 3 was an
  // error.
  EXPECT_EQ(fpDocDeletePage(doc, -1), 0);
  EXPECT_EQ(doc->pageCount, 3);
}

// The target is numbered as the pages stood before the run was taken out. In the row {1, 2, 4, 1}
// pages 2 and 3 go before index 4, which is page 5, giving 1 4 2 3 5 6. With before 0 the run goes
// after the target: {3, 3, 0, 0} puts pages 4 to 6 behind page 1.
TEST_F(PageEditsTest, MovesPutTheRunNextToTheTarget) {
  const struct {
    int32_t first, count, target;
    int before;
    Order order;
  } rows[] = {
      {2, 2, 5, 0, {1, 2, 5, 6, 3, 4}}, {2, 2, 0, 1, {3, 4, 1, 2, 5, 6}}, {0, 1, 5, 0, {2, 3, 4, 5, 6, 1}},
      {5, 1, 0, 1, {6, 1, 2, 3, 4, 5}}, {1, 2, 4, 1, {1, 4, 2, 3, 5, 6}}, {3, 3, 0, 0, {1, 4, 5, 6, 2, 3}},
  };
  for (const auto& row : rows) {
    FPDoc* doc = load(pagesBuilder(6));
    // Page 3 is held open across the move, so that the table of loaded pages has to be reordered
    // together with the page references.
    FPPage* third = fpDocGetPage(doc, 2);
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(fpDocMovePages(doc, row.first, row.count, row.target, row.before), 0) << trvGetErrorMsg();
    EXPECT_EQ(pageOrder(doc), row.order) << row.first << " " << row.target;
    // Both directions are checked: the slot named by the page's index holds that page, and the
    // reference in the same slot is still page 3's. In the first row the index goes from 2 to 4.
    EXPECT_EQ(doc->pages[third->index], third);
    EXPECT_EQ(pageOrder(doc)[static_cast<size_t>(third->index)], 3);
    fpPageRelease(third);
  }
}

TEST_F(PageEditsTest, DeletesDropThePageAndCount) {
  FPDoc* doc = load(pagesBuilder(3));
  // Fetching the page first makes the delete deal with a page that is already loaded.
  FPPage* last = fpDocGetPage(doc, 2);
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(fpDocDeletePage(doc, 2), 0) << trvGetErrorMsg();
  EXPECT_EQ(pageOrder(doc), (Order{1, 2}));
  EXPECT_EQ(fpDocGetPageCount(doc), 2);
  // Object 12 is the third page and 32 its content stream. Nothing else uses them, so both go from
  // the cross-reference.
  EXPECT_FALSE(inUse(12));
  EXPECT_FALSE(inUse(32));
  // A document keeps at least one page: a list of every page is refused
  // before anything changes, and so is the last page alone.
  const int32_t every[] = {1, 0, 1};
  // The list has three entries for two pages. It is refused because its distinct pages, 0 and 1,
  // are the whole document, whatever the number of entries.
  EXPECT_EQ(fpDocDeletePageList(doc, every, 3), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), kDeleteEveryPageText);
  EXPECT_EQ(pageOrder(doc), (Order{1, 2}));
  // A page listed twice is deleted once. Counting both entries would make this look like a delete
  // of both remaining pages.
  const int32_t list[] = {1, 1};
  ASSERT_EQ(fpDocDeletePageList(doc, list, 2), 0) << trvGetErrorMsg();
  EXPECT_EQ(pageOrder(doc), (Order{1}));
  EXPECT_EQ(fpDocDeletePage(doc, 0), kErrOutOfRange);
  EXPECT_EQ(doc->pageCount, 1);
  ASSERT_NE(saved(doc), "");
  EXPECT_TRUE(qpdfChecks(dir_ / "out.pdf"));
  // Index 1 was valid before the last delete, but the document now has one page, so only 0 is in
  // range.
  const int32_t outside[] = {1};
  EXPECT_EQ(fpDocDeletePageList(doc, outside, 1), kErrOutOfRange);
}

// Pages 1 and 2 draw the same stream; page 3 has a note with its own
// appearance and a widget that the form lists.
PdfBuilder sharingBuilder() {
  // An object given again under the same number replaces the one pagesBuilder made, so the pages
  // keep their numbers while their entries change.
  PdfBuilder builder = pagesBuilder(3);
  // The annotations point back at page 12 through /P, so the page and its note refer to each
  // other. A delete that took such a back reference for a use would keep both forever. Widget 42
  // is also reachable from the catalog's /Fields, which is a use from outside the page.
  builder.object(10, "<< /Type /Page /Parent 3 0 R /Contents 30 0 R >>")
      .object(11, "<< /Type /Page /Parent 3 0 R /Contents 30 0 R >>")
      .object(12, "<< /Type /Page /Parent 3 0 R /Contents 32 0 R /Annots [40 0 R 42 0 R] >>")
      .object(40, "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /P 12 0 R /AP << /N 41 0 R >> >>")
      .stream(41, "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] >>", "0 0 10 10 re f")
      .object(42, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [0 0 10 10] /P 12 0 R >>")
      .object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [42 0 R] >> >>");
  return builder;
}

TEST_F(PageEditsTest, DeletesKeepWhatOthersStillUse) {
  FPDoc* doc = load(sharingBuilder());
  ASSERT_EQ(fpDocDeletePage(doc, 0), 0) << trvGetErrorMsg();
  EXPECT_FALSE(inUse(10));
  EXPECT_TRUE(inUse(30));  // page 2 still draws it
  EXPECT_TRUE(inUse(4));
  EXPECT_TRUE(inUse(5));
  // Index 1 is now the page that was third, object 12, because the first delete moved the others
  // down by one.
  ASSERT_EQ(fpDocDeletePage(doc, 1), 0) << trvGetErrorMsg();
  EXPECT_FALSE(inUse(12));
  EXPECT_FALSE(inUse(32));
  // The note and its appearance stream 41 are reachable only through the deleted page, so they go
  // with it, the stream by way of the note.
  EXPECT_FALSE(inUse(40));
  EXPECT_FALSE(inUse(41));
  EXPECT_TRUE(inUse(42));  // the form still lists the widget
  EXPECT_TRUE(inUse(5));
  ASSERT_NE(saved(doc), "");
  EXPECT_TRUE(qpdfChecks(dir_ / "out.pdf"));
  const auto texts = pageTexts(dir_ / "out.pdf");
  ASSERT_TRUE(texts);
  ASSERT_EQ(texts->size(), 1u);
  // The page left is object 11, the second one, yet it reads "Page 1" because it draws stream 30.
  EXPECT_NE((*texts)[0].find("Page 1"), std::string::npos);
}

TEST_F(PageEditsTest, EditedTreeIsWrittenAsOneNode) {
  FPDoc* doc = load(pagesBuilder(4));
  // The first page goes behind the last, which gives the order 2 3 4 1.
  ASSERT_EQ(fpDocMovePages(doc, 0, 1, 3, 0), 0);
  ASSERT_NE(saved(doc), "");
  EXPECT_TRUE(qpdfChecks(dir_ / "out.pdf"));
  // The saved file is opened beside the document still held by doc_, so the checks below read only
  // what was written.
  OpenDocPtr out(fpDocOpen((dir_ / "out.pdf").c_str()));
  ASSERT_NE(out, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(pageOrder(out.get()), (Order{2, 3, 4, 1}));
  FPDict* root = fpDictFindDict(out->catalog, "Pages");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(fpDictFind(root, "Count")->v.integer, 4);
  // Four entries in /Kids for a /Count of 4 means each kid is a page, with no node in between.
  EXPECT_EQ(fpDictFind(root, "Kids")->v.array->count, 4);
  // Offset 0 stands for an object not in use. Objects 2 and 3 were the nodes of the old tree, and
  // the new root replaces both.
  EXPECT_EQ(fpDocGetObjOffset(out.get(), fpObjKeyMake(2, 0)), 0);
  EXPECT_EQ(fpDocGetObjOffset(out.get(), fpObjKeyMake(3, 0)), 0);
  for (int32_t i = 0; i < out->pageCount; ++i) {
    FPDict* page = fpDocGetObj(out.get(), out->pageRefs[i])->v.dict;
    // The dictionaries are compared by address, so each /Parent must resolve to the very root read
    // above.
    EXPECT_EQ(fpDictFindDict(page, "Parent"), root) << i;
    // These entries must be stored on the page itself. They used to be inherited from nodes that
    // are no longer written, so a page without its own copy would lose them.
    for (const char* key : {"Resources", "MediaBox", "Rotate"}) {
      EXPECT_NE(fpDictFindStored(page, key), nullptr) << key;
    }
  }
  const auto texts = pageTexts(dir_ / "out.pdf");
  ASSERT_TRUE(texts);
  ASSERT_EQ(texts->size(), 4u);
  // The last page still draws the first page's text, so the content moved with the page.
  EXPECT_NE((*texts)[3].find("Page 1"), std::string::npos);
}

// The first row puts the whole file after page 0, which stays at 0. The second puts pages 3 and 1
// before it, in the order of the range and not of the file, and the reference page shifts from 0
// to 2.
TEST_F(PageEditsTest, InsertedPagesComeFromTheOtherFileInOrder) {
  writeFile(dir_ / "other.pdf", pagesBuilder(3).build());
  const struct {
    int32_t refIndex;
    int before;
    const char* range;
    Order order;  // pages of the document; 0: inserted
    int32_t refIndexOut;
    std::vector<std::string> texts;
  } rows[] = {
      {0, 0, nullptr, {1, 0, 0, 0, 2}, 0, {"Page 1", "Page 1", "Page 2", "Page 3", "Page 2"}},
      {0, 1, "3,1", {0, 0, 1, 2}, 2, {"Page 3", "Page 1", "Page 1", "Page 2"}},
  };
  for (const auto& row : rows) {
    FPDoc* doc = load(pagesBuilder(2));
    // The reference page is fetched and held through the insert. Its release below goes through
    // the new index.
    ASSERT_NE(fpDocGetPage(doc, row.refIndex), nullptr);
    PageRange range{};
    if (row.range) {
      ASSERT_EQ(pageRangeParse(&range, row.range), 0);
    }
    int32_t refIndexOut = -1;
    // A null range stands for the whole other file.
    ASSERT_EQ(fpDocInsertPageRange(doc, (dir_ / "other.pdf").c_str(), row.range ? &range : nullptr, row.refIndex,
                                   row.before, &refIndexOut),
              0)
        << trvGetErrorMsg();
    // This gives back the hold taken before the insert. It finds the page at refIndexOut, so it
    // relies on that index having followed the page.
    fpPageRelease(doc->pages[refIndexOut]);
    EXPECT_EQ(pageOrder(doc), row.order);
    EXPECT_EQ(refIndexOut, row.refIndexOut);
    for (int32_t i = 0; i < doc->pageCount; ++i) {
      // A number other than 0 marks one of the document's own pages, and only the copies are
      // checked here.
      if (row.order[static_cast<size_t>(i)]) continue;
      FPPage* copy = doc->pages[i];
      // A copy has to be loaded already, as it is read from the page table without being fetched.
      ASSERT_NE(copy, nullptr);
      EXPECT_TRUE(fpPageIsModified(copy));
      EXPECT_EQ(copy->rotation, 1);  // inherited in the other file
    }
    ASSERT_NE(saved(doc), "");
    EXPECT_TRUE(qpdfChecks(dir_ / "out.pdf"));
    const auto texts = pageTexts(dir_ / "out.pdf");
    ASSERT_TRUE(texts);
    ASSERT_EQ(texts->size(), row.texts.size());
    for (size_t i = 0; i < row.texts.size(); ++i)
      EXPECT_NE((*texts)[i].find(row.texts[i]), std::string::npos) << i << ": " << (*texts)[i];
  }
}

// The first new page is at the position itself when inserting before it and one further on when
// inserting after it: position 1 gives 1 with before set and 2 without.
TEST_F(PageEditsTest, AWholeFileReportsItsFirstNewPage) {
  writeFile(dir_ / "other.pdf", pagesBuilder(3).build());
  const struct {
    int32_t position;
    int before;
    int32_t firstNew;
  } rows[] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 2}, {1, 1, 1}};
  for (const auto& row : rows) {
    FPDoc* doc = load(pagesBuilder(2));
    int32_t firstNew = -1;
    ASSERT_EQ(fpDocInsertPagesFromFile(doc, (dir_ / "other.pdf").c_str(), row.position, row.before, &firstNew), 0)
        << trvGetErrorMsg();
    // Two pages of its own and three from the other file.
    EXPECT_EQ(doc->pageCount, 5);
    EXPECT_EQ(firstNew, row.firstNew) << row.position << " " << row.before;
    Order order = pageOrder(doc);
    EXPECT_EQ(order[static_cast<size_t>(row.firstNew)], 0) << "an inserted page";
  }
}

TEST_F(PageEditsTest, InsertingAMissingFileChangesNothing) {
  FPDoc* doc = load(pagesBuilder(2));
  int32_t firstNew = -1;
  // The open fails before the page tree is touched, so the order and the changed flag are as they
  // were after loading.
  EXPECT_NE(fpDocInsertPagesFromFile(doc, (dir_ / "missing.pdf").c_str(), 0, 0, &firstNew), 0);
  EXPECT_EQ(pageOrder(doc), (Order{1, 2}));
  EXPECT_FALSE(doc->pageTreeChanged);
  EXPECT_EQ(firstNew, -1) << "no first new page";
}

}  // namespace
}  // namespace folvo::test
