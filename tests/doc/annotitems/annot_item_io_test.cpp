// Annotation items read from hand-made documents, written back and saved:
// what each kind reads as, what a new link or box writes, which links a
// save deletes, and that note texts keep their bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "doc/annots/annot.h"
#include "doc/annots/page_annots.h"
#include "doc/annotitems/annot_item.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/page/page.h"
#include "support/pdf_builder.h"
#include "page_doc_test.h"
#include "probe_run.h"

namespace folvo::test {
namespace {

// `count` pages of 300 by 400 (page i is object 10 + i, rotated by
// `rotate`); page `annotPage` has /Annots holding objects 40 on, one per
// entry of `annots`; object 60 on are `extra`.
PdfBuilder annotsBuilder(int count, int annotPage, const std::vector<std::string>& annots,
                         const std::vector<std::string>& extra = {}, int rotate = 0) {
  // Numbers are fixed by position so that the entries can refer to each other: annots[0] is always
  // object 40 and extra[0] object 60.
  PdfBuilder builder;
  std::string kids, refs;
  for (std::size_t i = 0; i < annots.size(); ++i) {
    builder.object(40 + static_cast<int>(i), annots[i]);
    refs += std::to_string(40 + i) + " 0 R ";
  }
  for (std::size_t i = 0; i < extra.size(); ++i) builder.object(60 + static_cast<int>(i), extra[i]);
  for (int i = 0; i < count; ++i) {
    kids += std::to_string(10 + i) + " 0 R ";
    // An annotPage of -1 equals no index, which gives a document without any /Annots.
    const std::string annotsEntry = i == annotPage ? "/Annots [" + refs + "]" : "";
    builder.object(10 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Rotate " + std::to_string(rotate) +
                               " " + annotsEntry + " >>");
  }
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>")
      .trailer("/Root 1 0 R");
  return builder;
}

// "#20" is how a PDF name spells a space, so /S reads as "Tarvel Table Box". The /End value is the
// largest 32-bit integer and makes the box run to the last page however many there are.
const char kTableBoxToEnd[] =
    "<< /Type /Annot /Subtype /Link /Rect [10 20 110 220] /Border [0 0 0] "
    "/A << /S /Tarvel#20Table#20Box /Flags 5 /End 2147483647 >> >>";
// /End counts pages from the one that holds the box: on page index 2, an /End of 2 covers indexes
// 2 and 3.
const char kImageBoxTwoPages[] =
    "<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /A << /S /Tarvel#20Image#20Box /End 2 /Flags 1 >> >>";
const char kWebLink[] = "<< /Type /Annot /Subtype /Link /Rect [10 300 200 320] /A << /S /URI /URI (https://a.example/) >> >>";
// Has a /Dest and no /A, so pageAnnots() lists it as a bare "Link", though it reads as an item
// with the action GoTo.
const char kDestLink[] = "<< /Type /Annot /Subtype /Link /Rect [10 330 200 350] /Dest [10 0 R /Fit] >>";
const char kNamedLink[] = "<< /Type /Annot /Subtype /Link /Rect [10 360 200 380] /A << /S /Named /N /NextPage >> >>";

// Keeps the item list of one test in items_ and frees it at the end; a test that replaces the list
// has to free the earlier one itself.
class AnnotItemIoTest : public PageDocTest {
 protected:
  void TearDown() override {
    // Tests that read no items leave items_ null, so this call gets empty lists as well.
    trvAnnotFreeList(items_);
    PageDocTest::TearDown();
  }

  AnnotItem* read() {
    // Cleared first so that the check below speaks of this read alone and not of an earlier
    // failure.
    trvClearError();
    items_ = trvAnnotReadFromDoc(nullptr, doc_.get());
    EXPECT_EQ(trvGetError(), 0) << trvGetErrorMsg();
    return items_;
  }

  // Counts by walking, so it takes a null list as zero items.
  int count(AnnotItem* list) {
    int n = 0;
    for (AnnotItem* item = list; item; item = trvAnnotNext(item)) ++n;
    return n;
  }

  // The subtypes and actions of page `index`'s annotations, in order.
  std::string pageAnnots(int32_t index) {
    // The page is held only while its annotations are read and is released before returning, so it
    // can be called between changes to the document.
    FPPage* page = fpDocGetPage(doc_.get(), index);
    std::string kinds;
    for (int32_t i = 0; i < fpPageGetAnnotCount(page); ++i) {
      FPObj* annot = fpPageGetAnnot(page, i);
      const FPName* subtype = fpDictFindName(annot->v.dict, "Subtype");
      kinds += std::string(subtype ? subtype->text : "?");
      // Adds the action only where there is an /A, as in "Link/URI"; such an action needs an /S,
      // which is read without a check.
      if (FPDict* action = fpDictFindDict(annot->v.dict, "A")) kinds += std::string("/") + fpDictFindName(action, "S")->text;
      kinds += " ";
    }
    fpPageRelease(page);
    return kinds;
  }

  AnnotItem* items_ = nullptr;
};

TEST_F(AnnotItemIoTest, LinksAndBoxesReadWithTheirPages) {
  // The annotations sit on page index 2 of 10, so the boxes start there and not on the first page.
  load(annotsBuilder(10, 2, {kTableBoxToEnd, kImageBoxTwoPages, kWebLink, kDestLink, kNamedLink}));
  AnnotItem* list = read();
  ASSERT_EQ(count(list), 4);  // the named action is not an item
  // Items come out in reverse order of reading.
  AnnotItem* dest = list;
  AnnotItem* web = trvAnnotNext(dest);
  AnnotItem* image = trvAnnotNext(web);
  AnnotItem* table = trvAnnotNext(image);
  EXPECT_STREQ(table->subtype->text, kAnnotTableBox);
  // A box keeps its kind in the subtype; the name in the /S of its action does not become an
  // action of the item.
  EXPECT_EQ(table->action, nullptr);
  EXPECT_EQ(table->flags, 5);
  // Page indexes count from 0 here, and the second argument is the number of pages. The box starts
  // on index 2, so index 1 is outside and index 9, the last, is inside.
  EXPECT_EQ(trvAnnotOnPage(1, 10, table), 0);
  EXPECT_EQ(trvAnnotOnPage(2, 10, table), 1);
  EXPECT_EQ(trvAnnotOnPage(9, 10, table), 1);
  EXPECT_EQ(trvAnnotOnPage(3, 10, image), 1);
  EXPECT_EQ(trvAnnotOnPage(4, 10, image), 0);
  EXPECT_EQ(image->visible, 0);  // flags bit 0 hides the border
  EXPECT_STREQ(web->subtype->text, "Link");
  EXPECT_STREQ(web->action->text, "URI");
  EXPECT_STREQ(dest->action->text, "GoTo");
  EXPECT_FLOAT_EQ(table->rect.top, 220);
  EXPECT_FLOAT_EQ(table->rect.left, 10);
  // This mark is what later allows trvAnnotDeleteRemoved to delete links that have no item.
  EXPECT_EQ(doc_->annotItemsRead, kAnnotReadWhole);
}

// The boxes alone, as a layout document reads them: the same box items in
// the same order, no link or note; and no mark of a whole read, so a save
// after a failed whole read still keeps every link.
TEST_F(AnnotItemIoTest, ABoxReadGivesTheBoxesAloneAndIsNoWholeRead) {
  const char note[] = "<< /Type /Annot /Subtype /Text /Rect [5 5 25 25] /Contents (n) >>";
  load(annotsBuilder(10, 2, {kTableBoxToEnd, kWebLink, kImageBoxTwoPages, kDestLink, note}));
  // Set by hand to a value the box read would have to overwrite if it counted as a whole read; the
  // last line finds it unchanged.
  doc_->annotItemsRead = kAnnotReadFailed;
  items_ = trvAnnotReadBoxesFromDoc(nullptr, doc_.get());
  ASSERT_EQ(count(items_), 2);
  // Reverse order of reading again: the image box stands later in /Annots than the table box, so
  // it comes first.
  EXPECT_STREQ(items_->subtype->text, kAnnotImageBox);
  EXPECT_EQ(trvAnnotOnPage(3, 10, items_), 1);
  EXPECT_STREQ(trvAnnotNext(items_)->subtype->text, kAnnotTableBox);
  EXPECT_EQ(trvAnnotNext(items_)->flags, 5);
  EXPECT_EQ(doc_->annotItemsRead, kAnnotReadFailed);
}

TEST_F(AnnotItemIoTest, RotatedPageRectsReadUprightAndWriteBackAsTheyWere) {
  // The link's /Rect is [10 300 200 320] on a page 300 wide.
  load(annotsBuilder(1, 0, {kWebLink}, {}, 90));
  AnnotItem* list = read();
  ASSERT_EQ(count(list), 1);
  // (x, y) -> (y, 300 - x) on a page rotated by 90 degrees.
  EXPECT_FLOAT_EQ(list->rect.left, 300);
  // Left and right are the old y values 300 and 320; bottom is 300 - 200 = 100 and top 300 - 10 =
  // 290.
  EXPECT_FLOAT_EQ(list->rect.right, 320);
  EXPECT_FLOAT_EQ(list->rect.bottom, 100);
  EXPECT_FLOAT_EQ(list->rect.top, 290);
  // Writing has to undo the rotation. Were the upright numbers stored as they are, the link would
  // move each time the file is read and written.
  ASSERT_EQ(trvAnnotWriteListToDoc(list, doc_.get()), 0) << trvGetErrorMsg();
  FPRect rect{};
  fpAnnotGetRect(&list->pdfAnnot, &rect);
  EXPECT_FLOAT_EQ(rect.left, 10);
  EXPECT_FLOAT_EQ(rect.bottom, 300);
  EXPECT_FLOAT_EQ(rect.right, 200);
  EXPECT_FLOAT_EQ(rect.top, 320);
}

TEST_F(AnnotItemIoTest, NewWebLinkAndImageBoxWritten) {
  if (probeProgram().empty() || !programAvailable("pdfinfo")) GTEST_SKIP() << "needs pdfinfo";
  load(annotsBuilder(3, -1, {}));
  // Left is the third member here, while in FPRect the third is bottom, so the two initialisers
  // can't be swapped.
  const TRVRect rect{120, 100, 10, 90};
  // Ranges count pages from 1, so "2" is page index 1, and "2-#" below runs from there to the last
  // page.
  AnnotItem* web = trvAnnotCreate("URI", "2", &rect, 0, 1, nullptr);
  AnnotItem* box = trvAnnotCreate(kAnnotImageBox, "2-#", &rect, 2, 0, nullptr);
  ASSERT_TRUE(web && box);
  ASSERT_EQ(trvAnnotSetTarget(web, "https://example.org/x"), 0);
  // The second argument goes to the front. The list is then box, web link, and the page gets its
  // annotations in that order.
  items_ = trvAnnotPrepend(web, box);
  ASSERT_EQ(trvAnnotWriteListToDoc(items_, doc_.get()), 0) << trvGetErrorMsg();
  const std::string webText = serialise(doc_.get(), &web->pdfAnnot, true);
  // The link was made visible and gets a border of width 1; the box was made with visible 0 and
  // gets width 0.
  EXPECT_NE(webText.find("/Border [0 0 1]"), std::string::npos) << webText;
  EXPECT_NE(webText.find("/C [0.75"), std::string::npos) << webText;
  EXPECT_NE(webText.find("/S /URI"), std::string::npos) << webText;
  EXPECT_NE(webText.find("(https://example.org/x)"), std::string::npos) << webText;
  const std::string boxText = serialise(doc_.get(), &box->pdfAnnot, true);
  EXPECT_NE(boxText.find("/Border [0 0 0]"), std::string::npos) << boxText;
  EXPECT_NE(boxText.find("/C [1.0 0.0196"), std::string::npos) << boxText;
  // The open range "2-#" is stored as the same largest integer that kTableBoxToEnd holds.
  EXPECT_NE(boxText.find("/End 2147483647"), std::string::npos) << boxText;
  EXPECT_NE(boxText.find("/Flags 2"), std::string::npos) << boxText;
  EXPECT_EQ(pageAnnots(1), "Link/Tarvel Image Box Link/URI ");

  ASSERT_NE(saved(doc_.get()), "");
  EXPECT_TRUE(qpdfChecks(dir_ / "out.pdf"));
  // pdfinfo lists web addresses only, so the box leaves no row; its page numbers count from 1.
  EXPECT_EQ(runCommand("pdfinfo -url " + shellQuote((dir_ / "out.pdf").string())).output,
            "Page  Type          URL\n   2  Annotation    https://example.org/x\n");
  // Read back, the box covers pages 2 to the end again.
  release();
  // read() overwrites items_, so the first list has to be freed here. The pointer is cleared
  // because a failed assertion before the next read would otherwise make TearDown free the list
  // again.
  trvAnnotFreeList(items_);
  items_ = nullptr;
  doc_ = open(readFile(dir_ / "out.pdf"), "again.pdf");
  ASSERT_NE(doc_, nullptr);
  AnnotItem* list = read();
  ASSERT_EQ(count(list), 2);
  // Looks the box up by its subtype, so the test does not depend on the order in which the two
  // items are read back.
  const AnnotItem* readBox = std::strcmp(list->subtype->text, kAnnotImageBox) == 0 ? list : trvAnnotNext(list);
  EXPECT_EQ(trvAnnotOnPage(2, 3, readBox), 1);
  EXPECT_EQ(readBox->flags, 2);
}

TEST_F(AnnotItemIoTest, DeletedItemsTakeTheirLinksButNotNotesOrOtherActions) {
  const std::string note = "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (kept) >>";
  load(annotsBuilder(1, 0, {kWebLink, note, kDestLink, kNamedLink, kTableBoxToEnd}));
  AnnotItem* list = read();
  // Web link, note, GoTo link and table box; the named action has no item, yet its annotation must
  // outlive both deletions below.
  ASSERT_EQ(count(list), 4);
  AnnotItem* web = list;
  while (web && !(web->action && std::strcmp(web->action->text, "URI") == 0)) web = trvAnnotNext(web);
  // Only the item is gone after this. The annotation stays on the page until trvAnnotDeleteRemoved
  // compares the list with the document.
  items_ = trvAnnotRemove(list, web);
  ASSERT_EQ(trvAnnotDeleteRemoved(items_, doc_.get()), 0);
  EXPECT_EQ(pageAnnots(0), "Text Link Link/Named Link/Tarvel Table Box ");
  // An empty list means that the user removed everything: links and boxes of the handled kinds go,
  // while the note and the named action stay.
  ASSERT_EQ(trvAnnotDeleteRemoved(nullptr, doc_.get()), 0);
  EXPECT_EQ(pageAnnots(0), "Text Link/Named ");
}

TEST_F(AnnotItemIoTest, ShortNoteColourGetsADefaultAndRemovesNoLink) {
  const std::string note = "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /C [1 0] /Contents (odd) >>";
  load(annotsBuilder(1, 0, {kWebLink, note}));
  AnnotItem* list = read();
  ASSERT_EQ(count(list), 2);
  const AnnotItem* readNote = list;
  ASSERT_STREQ(readNote->subtype->text, "Text");
  // The /C has two numbers, [1 0], and is not taken in part: the first component is 0 and not 1.
  EXPECT_EQ(readNote->colour[0], 0);
  EXPECT_EQ(readNote->colour[1], 0);
  ASSERT_EQ(trvAnnotWriteListToDoc(list, doc_.get()), 0) << trvGetErrorMsg();
  // Both annotations still have their items, so nothing may go. An odd note must not upset the
  // matching of the link beside it.
  ASSERT_EQ(trvAnnotDeleteRemoved(list, doc_.get()), 0);
  EXPECT_EQ(pageAnnots(0), "Link/URI Text ");
}

// One link's /Rect is no rectangle: that link gets a new one, and the
// items after it are written as well.
TEST_F(AnnotItemIoTest, AMalformedRectIsWrittenAnewAndTheOthersWithIt) {
  const std::string shortRect =
      "<< /Type /Annot /Subtype /Link /Rect [0 0] /A << /S /URI /URI (https://b.example/) >> >>";
  // The note has a good /Rect and a stray /R with one number; after writing only the /Rect may be
  // left.
  const std::string shortNoteRect = "<< /Type /Annot /Subtype /Text /R [5] /Rect [10 10 30 30] /Contents (n) >>";
  // Items come out in reverse order of reading: the bad link is written first.
  load(annotsBuilder(1, 0, {kTableBoxToEnd, shortNoteRect, shortRect}));
  AnnotItem* list = read();
  ASSERT_EQ(count(list), 3);
  ASSERT_EQ(trvAnnotWriteListToDoc(list, doc_.get()), 0) << trvGetErrorMsg();
  // Holds for each of the three items, whether its /Rect was good or too short at the start.
  for (AnnotItem* item = list; item; item = trvAnnotNext(item)) {
    SCOPED_TRACE(item->subtype->text);
    const FPArray* rect = fpDictFindArray(item->pdfAnnot.v.dict, "Rect");
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->count, 4);
    EXPECT_EQ(fpDictFind(item->pdfAnnot.v.dict, "R"), nullptr);
  }
  // The table box after the bad link was written too: its border and flags.
  const AnnotItem* table = trvAnnotNext(trvAnnotNext(list));
  ASSERT_STREQ(table->subtype->text, kAnnotTableBox);
  EXPECT_EQ(fpDictIntOr(fpDictFindDict(table->pdfAnnot.v.dict, "A"), "Flags", -1), 5);
  // kTableBoxToEnd has no /C of its own, so finding one shows that the box was really written.
  EXPECT_NE(fpDictFindArray(table->pdfAnnot.v.dict, "C"), nullptr);
}

TEST_F(AnnotItemIoTest, NothingDeletedAfterAFailedRead) {
  load(annotsBuilder(1, 0, {kWebLink, kTableBoxToEnd}));
  // Stands for a read that broke off. The null list passed next then says nothing about what the
  // user removed, and both links have to stay.
  doc_->annotItemsRead = kAnnotReadFailed;
  ASSERT_EQ(trvAnnotDeleteRemoved(nullptr, doc_.get()), 0);
  EXPECT_EQ(pageAnnots(0), "Link/URI Link/Tarvel Table Box ");
}

TEST_F(AnnotItemIoTest, NoteTextsKeepTheirBytesAndChangesAreWritten) {
  // "Grüße €" as UTF-16 with a byte-order mark, the title in PDFDocEncoding.
  const std::string contents = "<FEFF0047007200FC00DF00650020 20AC>";
  // PDF skips white space inside a hex string, so the blank before 20AC changes nothing in the
  // text.
  const std::string note = "<< /Type /Annot /Subtype /Text /Rect [10 10 30 34] /T (A\r\nB) /Contents " + contents +
                           " /Open true /Popup 60 0 R /M (D:20200101) /NM (id-1) /C [0 0 1] >>";
  const std::string popup = "<< /Type /Annot /Subtype /Popup /Rect [40 40 140 100] /Open false /Parent 40 0 R >>";
  // The note becomes object 40 and the popup object 60, the numbers that their /Popup and /Parent
  // entries name.
  load(annotsBuilder(1, 0, {note}, {popup}));
  AnnotItem* list = read();
  ASSERT_EQ(count(list), 1);
  EXPECT_EQ(std::u16string(list->contents), u"Gr\u00FC\u00DFe \u20AC");
  EXPECT_EQ(std::u16string(list->title), u"A\r\nB");  // only the contents fold CR LF
  EXPECT_EQ(list->visible, 0);  // the popup's /Open wins
  EXPECT_TRUE(trvAnnotHasPopup(list));
  EXPECT_STREQ(list->date, "D:20200101");
  // The icon size comes from the /Rect [10 10 30 34]: 20 wide and 24 high.
  EXPECT_EQ(list->normalIcon.width, 20);
  EXPECT_EQ(list->normalIcon.height, 24);
  FPObj* before = fpDictFind(list->pdfAnnot.v.dict, "Contents");
  // Copied out before the write, so that the comparison does not depend on what becomes of the old
  // string object.
  const std::string beforeBytes(reinterpret_cast<const char*>(before->v.string->bytes), before->v.string->length);

  // Passes the item's own title and contents back in, so only the subject and the open state
  // change. The null rectangles and the empty date leave the stored values alone.
  ASSERT_EQ(trvAnnotSetNoteInfo(list, nullptr, nullptr, 1, list->title, list->contents, u"New", ""), 0);
  ASSERT_EQ(trvAnnotWriteListToDoc(list, doc_.get()), 0) << trvGetErrorMsg();
  const std::string text = serialise(doc_.get(), &list->pdfAnnot, true);
  FPObj* after = fpDictFind(list->pdfAnnot.v.dict, "Contents");
  // An unchanged text must not be encoded again: the UTF-16 bytes stay as they were read.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(after->v.string->bytes), after->v.string->length), beforeBytes);
  EXPECT_NE(text.find("/NM (id-1)"), std::string::npos) << text;
  EXPECT_NE(text.find("/Subj"), std::string::npos) << text;
  EXPECT_NE(text.find("/Rect [10.0 10.0 30.0 34.0]"), std::string::npos) << text;
  // The open state is written to the popup's dictionary too, which read /Open false before.
  EXPECT_EQ(fpDictBoolOr(list->popup->v.dict, "Open", 0), 1);
  ASSERT_NE(saved(doc_.get()), "");
  EXPECT_TRUE(qpdfChecks(dir_ / "out.pdf"));
}

TEST_F(AnnotItemIoTest, WritingNeedsADocumentAndDeletingAPopupNeedsItOnThePage) {
  load(annotsBuilder(1, 0, {kWebLink}));
  AnnotItem* list = read();
  // No item means nothing to write and is no error, whereas a missing document is one.
  EXPECT_EQ(trvAnnotWriteToDoc(nullptr, doc_.get()), 0);
  EXPECT_EQ(trvAnnotWriteToDoc(list, nullptr), kErrDoesNotExist);
  EXPECT_STREQ(trvGetErrorMsg(), "Not a valid fpDoc to add annotations to.");
  const FPRect rect{20, 0, 0, 20};
  // Lives on the stack and joins no list; only the popup pointer matters to the call below.
  AnnotItem note{};
  note.popup = fpAnnotNew(doc_.get(), &rect, "Popup");  // on no page
  ASSERT_NE(note.popup, nullptr);
  // The popup exists in the document but was never added to page_. Deleting looks for it among the
  // page's annotations and reports that it is not there.
  EXPECT_EQ(trvAnnotDeletePopup(page_, &note), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "Cannot find a corresponding annotation in the PDF");
}

}  // namespace
}  // namespace folvo::test
