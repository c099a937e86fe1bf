// Extracting pages into a new file: the pages in the order asked, each
// with what it inherited, and the document extracted from unchanged.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/objects/dict.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/arrange/page_edits.h"
#include "doc/content/vis_flags.h"
#include "doc/model/change_state.h"
#include "core/objects/dict_find.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"
#include "pages_fixture.h"
#include "save_test_support.h"
#include "support/page_oracle.h"

namespace folvo::test {
namespace {

// What a document is made of: its objects in use and its page order.
struct DocShape {
  std::set<FPObjKey> objects;
  // A vector, because the order of the pages is part of the shape, while the objects form a set.
  std::vector<FPObjKey> pages;
  // The default comparison covers both members, so a new field is compared without further code.
  bool operator==(const DocShape&) const = default;
};

// The snapshot holds only keys. It shows objects added, freed or reordered, but not a changed
// value inside an object, so tests that care about one check it themselves.
DocShape shapeOf(FPDoc* doc) {
  DocShape shape;
  // An entry whose key comes back as 0 is left out, so only objects in use are compared.
  for (int32_t i = 0; i < fpXrefGetCount(doc); ++i)
    if (FPObjKey key = fpXrefGetEntryKey(doc, i)) shape.objects.insert(key);
  shape.pages.assign(doc->pageRefs, doc->pageRefs + doc->pageCount);
  return shape;
}

// The document is opened from a real file, source_, so that a test can tell whether an extract
// touched that file on disk.
class PageExtractTest : public SaveTest {
 protected:
  void SetUp() override {
    // The base class comes first, since source_ is built from its dir_.
    SaveTest::SetUp();
    source_ = dir_ / "source.pdf";
  }

  FPDoc* load(const PdfBuilder& builder) {
    writeFile(source_, builder.build());
    // The bytes are read back from disk, to be compared with the file after an extract.
    bytes_ = readFile(source_);
    doc_.reset(fpDocOpen(source_.c_str()));
    EXPECT_NE(doc_, nullptr) << trvGetErrorMsg();
    return doc_.get();
  }

  std::filesystem::path out() const { return dir_ / "out.pdf"; }

  // The extract is checked by qpdf and then opened again. It may return null after a failed open,
  // so callers assert the result before reading through it.
  OpenDocPtr reopen() {
    EXPECT_TRUE(qpdfChecks(out()));
    OpenDocPtr copy(fpDocOpen(out().c_str()));
    EXPECT_NE(copy, nullptr) << trvGetErrorMsg();
    return copy;
  }

  std::filesystem::path source_;
  // The contents of source_ just after it was written.
  std::string bytes_;
  OpenDocPtr doc_;
};

// Pages 3, 1 and 3 are asked for. The second 3 is dropped, so the copy has two pages, the fourth
// and then the second.
TEST_F(PageExtractTest, PagesComeInTheOrderAskedWithWhatTheyInherit) {
  FPDoc* doc = load(pagesBuilder(4));
  const DocShape before = shapeOf(doc);
  const int32_t pages[] = {3, 1, 3};
  ASSERT_EQ(fpDocExtractPageList(doc, out().c_str(), pages, 3, 0), 0) << trvGetErrorMsg();
  // Any object made for the extract must be gone from the document again, and its pages must be in
  // the same order.
  EXPECT_EQ(shapeOf(doc), before);
  EXPECT_FALSE(doc->pageTreeChanged);
  EXPECT_FALSE(fpDocIsModified(doc));
  EXPECT_EQ(readFile(source_), bytes_);

  OpenDocPtr copy = reopen();
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->pageCount, 2);
  FPDict* root = fpDictFindDict(copy->catalog, "Pages");
  EXPECT_EQ(fpDictFind(root, "Kids")->v.array->count, 2);
  for (int32_t i = 0; i < 2; ++i) {
    FPPage* page = fpDocGetPage(copy.get(), i);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->rotation, 1);
    EXPECT_EQ(page->mediaBox.top, 400);
    // Each page must store these entries itself, since the copy doesn't bring along the nodes they
    // were inherited from.
    for (const char* key : {"Resources", "MediaBox", "Rotate"}) {
      EXPECT_NE(fpDictFindStored(page->dict, key), nullptr) << key;
    }
    fpPageRelease(page);
  }
  const auto texts = pageTexts(out());
  ASSERT_TRUE(texts);
  ASSERT_EQ(texts->size(), 2u);
  EXPECT_NE((*texts)[0].find("Page 4"), std::string::npos);
  EXPECT_NE((*texts)[1].find("Page 2"), std::string::npos);
  // The resources both pages inherit are copied once, with their font.
  const FPObj* firstResources = fpDictFindStored(fpDocGetObj(copy.get(), copy->pageRefs[0])->v.dict, "Resources");
  const FPObj* secondResources = fpDictFindStored(fpDocGetObj(copy.get(), copy->pageRefs[1])->v.dict, "Resources");
  ASSERT_TRUE(firstResources && secondResources);
  // The key can be read only when the value is a reference. A dictionary written directly into
  // each page would mean two copies.
  ASSERT_EQ(firstResources->type, kObjRef);
  EXPECT_EQ(firstResources->v.key, secondResources->v.key);
}

// Mode 0 keeps the annotations and modes 1 and 2 leave them out of the copy. The same document
// serves all three modes, so a mode that took /Annots off the source page would be caught by the
// check on that page and would spoil the next round.
TEST_F(PageExtractTest, SelectionsLeaveTheAnnotationsBehind) {
  FPDoc* doc = load(pagesBuilder(2, "/Annots [50 0 R]").object(
      50, "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /P 10 0 R /Contents (note) >>"));
  for (int mode : {0, 1, 2}) {
    ASSERT_EQ(fpDocExtractPages(doc, out().c_str(), 0, 1, mode), 0) << trvGetErrorMsg();
    EXPECT_NE(fpDictFindStored(fpDocGetObj(doc, doc->pageRefs[0])->v.dict, "Annots"), nullptr) << mode;
    OpenDocPtr copy = reopen();
    ASSERT_NE(copy, nullptr);
    FPDict* page = fpDocGetObj(copy.get(), copy->pageRefs[0])->v.dict;
    // The copy has /Annots exactly when the mode is 0.
    EXPECT_EQ(fpDictFindStored(page, "Annots") != nullptr, mode == 0) << mode;
  }
}

TEST_F(PageExtractTest, ModifiedPagesAreWrittenFromTheirLists) {
  FPDoc* doc = load(pagesBuilder(2));
  FPPage* first = fpDocGetPage(doc, 0);
  FPPage* second = fpDocGetPage(doc, 1);
  ASSERT_TRUE(first && second);
  // The object lists are read in before the pages are marked modified, because from then on the
  // lists are what gets written.
  ASSERT_NE(fpPageGetVisList(first, nullptr), nullptr);
  ASSERT_NE(fpPageGetVisList(second, nullptr), nullptr);
  fpPageSetModified(first);
  fpPageSetModified(second);
  // An empty list has no first object and its tail points at the head, so both have to be set
  // together.
  second->listHead.next = nullptr;  // everything on the page deleted
  second->tail = &second->listHead;
  // The snapshot is taken after the pages are changed by hand, so a difference can only come from
  // the extract.
  const DocShape before = shapeOf(doc);
  FPObj* contents = fpDictFindStored(first->dict, "Contents");
  // The key is copied out, because the extract could replace the stored value that contents points
  // at.
  const FPObjKey contentsKey = contents->v.key;

  ASSERT_EQ(fpDocExtractPages(doc, out().c_str(), 0, 2, 0), 0) << trvGetErrorMsg();
  EXPECT_EQ(shapeOf(doc), before);
  // The page's new content goes to the copy alone, and the source page still names its old stream.
  EXPECT_EQ(fpDictFindStored(first->dict, "Contents")->v.key, contentsKey);
  OpenDocPtr copy = reopen();
  ASSERT_NE(copy, nullptr);
  FPDict* emptied = fpDocGetObj(copy.get(), copy->pageRefs[1])->v.dict;
  // A page with nothing left on it is written without /Contents, and not with an empty stream.
  EXPECT_EQ(fpDictFindStored(emptied, "Contents"), nullptr);
  const auto texts = pageTexts(out());
  ASSERT_TRUE(texts);
  ASSERT_EQ(texts->size(), 2u);
  EXPECT_NE((*texts)[0].find("Page 1"), std::string::npos);
  EXPECT_EQ((*texts)[1].find("Page"), std::string::npos);
  // The flags were set by hand for this test and are taken back before the pages are released.
  fpPageClearModified(first);
  fpPageClearModified(second);
  fpPageRelease(first);
  fpPageRelease(second);
}

// A page of two lines written with only the upper one's objects: the copy
// shows that line alone, and the page keeps its list, flags and counter.
TEST_F(PageExtractTest, ASelectionIsWrittenWithoutTheOtherObjects) {
  // The two lines have their baselines at 200 and 100, so the limit of 150 below separates their
  // objects by the bottom of the box.
  FPDoc* doc = load(pagesBuilder(1).stream(
      30, "<< >>", "BT /F1 24 Tf 40 200 Td (Keep) Tj ET BT /F1 24 Tf 40 100 Td (Drop) Tj ET"));
  FPPage* page = fpDocGetPage(doc, 0);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(fpPageGetVisList(page, nullptr), nullptr);
  std::vector<VisObj*> upper;
  VisObj* alreadyExcluded = nullptr;
  for (VisObj* n = page->listHead.next; n; n = n->next) {
    // An object may have no box, and such objects go into neither group.
    const FPRect* box = fpVisGetBBox(n);
    if (box && box->bottom > 150) upper.push_back(n);
    else if (box && !alreadyExcluded) alreadyExcluded = n;
  }
  ASSERT_FALSE(upper.empty());
  ASSERT_NE(alreadyExcluded, nullptr);
  // One object of the lower line is excluded beforehand. The extract has to exclude others for a
  // while, and this shows whether it restores each flag or just clears them all.
  fpVisSetExcluded(alreadyExcluded, kVisExcluded);

  ASSERT_EQ(fpPageExtractSelection(page, out().c_str(), upper.data(), static_cast<int32_t>(upper.size()), 0), 0)
      << trvGetErrorMsg();
  EXPECT_EQ(fpPageIsModified(page), 0);
  EXPECT_FALSE(fpDocIsModified(doc));
  // After the extract, this object is the only one with the flag set, as before the call.
  for (VisObj* n = page->listHead.next; n; n = n->next) EXPECT_EQ(n->excluded != 0, n == alreadyExcluded);
  OpenDocPtr copy = reopen();
  ASSERT_NE(copy, nullptr);
  const auto texts = pageTexts(out());
  ASSERT_TRUE(texts);
  ASSERT_EQ(texts->size(), 1u);
  EXPECT_NE((*texts)[0].find("Keep"), std::string::npos);
  EXPECT_EQ((*texts)[0].find("Drop"), std::string::npos);

  EXPECT_EQ(fpPageExtractSelection(nullptr, out().c_str(), nullptr, 0, 0), kErrTypeCheck);
  fpPageRelease(page);
}

TEST_F(PageExtractTest, BadArgumentsWriteNothing) {
  FPDoc* doc = load(pagesBuilder(2));
  // The target holds known bytes, so a call that opened it for writing before checking its
  // arguments would be noticed.
  writeFile(out(), "before");
  // The calls are made as the table is built. A count of 0 and a null document or path are type
  // errors, while pages 1 and 2 of a two-page document, or a start at -1, are range errors.
  const struct {
    int rc;
    int expected;
  } rows[] = {
      {fpDocExtractPages(doc, out().c_str(), 0, 0, 0), kErrTypeCheck},
      {fpDocExtractPages(nullptr, out().c_str(), 0, 1, 0), kErrTypeCheck},
      {fpDocExtractPages(doc, nullptr, 0, 1, 0), kErrTypeCheck},
      {fpDocExtractPages(doc, out().c_str(), 1, 2, 0), kErrOutOfRange},
      {fpDocExtractPages(doc, out().c_str(), -1, 1, 0), kErrOutOfRange},
  };
  for (const auto& row : rows) EXPECT_EQ(row.rc, row.expected);
  // The call is repeated because the last row left its own message, and the text checked next must
  // come from this error.
  EXPECT_EQ(fpDocExtractPages(doc, out().c_str(), 0, 0, 0), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Invalid arguments to function fpDocExtractPages");
  EXPECT_EQ(readFile(out()), "before");
}

// The document's own file, by any name, is never the target: the extract
// would take the place of the document open.
TEST_F(PageExtractTest, TheDocumentsOwnFileIsRefused) {
  // The four targets are the path itself, a symbolic link, a hard link and a path with a "." in
  // it. A hard link is a path of its own that resolves to nothing else, so comparing paths, even
  // resolved ones, wouldn't find it.
  FPDoc* doc = load(pagesBuilder(2));
  std::filesystem::create_symlink(source_, dir_ / "link.pdf");
  std::filesystem::create_hard_link(source_, dir_ / "hard.pdf");
  for (const std::filesystem::path& target : {source_, dir_ / "link.pdf", dir_ / "hard.pdf", dir_ / "." / "source.pdf"}) {
    EXPECT_EQ(fpDocExtractPages(doc, target.c_str(), 1, 1, 0), kErrCreateFailed) << target;
    EXPECT_NE(std::string(trvGetErrorMsg()).find("the open document's own file"), std::string::npos) << trvGetErrorMsg();
  }
  EXPECT_EQ(readFile(source_), bytes_);
  // After four refusals, the same document can still be extracted to another file.
  EXPECT_EQ(fpDocExtractPages(doc, out().c_str(), 1, 1, 0), 0) << trvGetErrorMsg();
}

// Agreed to, the extract replaces the document's own file, and the open
// document reads on from its old file: every page parses and it saves whole.
TEST_F(PageExtractTest, AgreedToTheOwnFileBecomesTheExtract) {
  FPDoc* doc = load(pagesBuilder(3));
  ASSERT_EQ(fpDocExtractPages(doc, source_.c_str(), 1, 1, kExtractOverOwnFile), 0) << trvGetErrorMsg();
  {
    // The extract is opened in a block of its own, so it is closed again before the open document
    // is read.
    OpenDocPtr extract(fpDocOpen(source_.c_str()));
    ASSERT_NE(extract, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(extract->pageCount, 1);
  }
  for (int32_t i = 0; i < doc->pageCount; ++i) {
    FPPage* page = fpDocGetPage(doc, i);
    ASSERT_NE(page, nullptr) << i;
    // Parsing makes the document read page content after its path has come to name another file.
    // Pages 0 and 2 aren't in that file at all.
    EXPECT_EQ(fpPageParse(page), 0) << i << ": " << trvGetErrorMsg();
    fpPageRelease(page);
  }
  ASSERT_EQ(fpDocSave(out().c_str(), doc, 0, 0, 0), 0) << trvGetErrorMsg();
  EXPECT_EQ(reopen()->pageCount, 3);
}

}  // namespace
}  // namespace folvo::test
