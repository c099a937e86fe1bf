// The preparation of a save finds the work that editing left: edited pages
// get their content written anew, and documents without such work save.
#include <gtest/gtest.h>

#include <string>

#include "core/objects/dict.h"
#include "doc/model/change_state.h"
#include "core/objects/dict_find.h"
#include "doc/model/document_open.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"
#include "doc/write/save_steps.h"
#include "core/parser/xref.h"
#include "save_test_support.h"
#include "support/growth.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::PdfBuilder;

// The two pages differ on purpose: page index 0 (object 3) draws one line from stream 4, while
// page index 1 (object 5) has no /Contents at all.
std::string twoPages() {
  return PdfBuilder()
      .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>")
      .stream(4, "<< >>", "0 0 m 100 100 l S")
      .object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>")
      .trailer("/Root 1 0 R")
      .build();
}

// `pages` pages; page i's /Contents is stream object `contentOf(i)`.
template <typename ContentOf>
std::string manyPages(int pages, ContentOf contentOf) {
  PdfBuilder builder;
  std::string kids;
  // Page i is object 10 + i, so three pages take objects 10 to 12. Content streams therefore have
  // to be numbered from pages + 10 up, here from 13, or they would collide with the pages.
  for (int i = 0; i < pages; ++i) kids += std::to_string(10 + i) + " 0 R ";
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
  for (int i = 0; i < pages; ++i) {
    builder.object(10 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents " +
                               std::to_string(contentOf(i)) + " 0 R >>");
  }
  // Marks the stream numbers already added, indexed by number - pages - 10. With three pages there
  // are 16 slots, for objects 13 to 28. The index is unsigned, so a lower number would wrap round
  // to a huge one and run outside the vector.
  std::vector<bool> made(static_cast<std::size_t>(pages) * 2 + 10);
  for (int i = 0; i < pages; ++i) {
    int number = contentOf(i);
    // Pages may name the same stream, which is then defined only once.
    if (!made[static_cast<std::size_t>(number) - pages - 10])
      builder.stream(number, "<< >>", "0 0 m 100 100 l S");
    made[static_cast<std::size_t>(number) - pages - 10] = true;
  }
  return builder.trailer("/Root 1 0 R").build();
}

bool inCrossReference(FPDoc* doc, FPObjKey key) {
  // Compares whole keys, generation included, so another generation of the same number does not
  // count as a match.
  for (int32_t i = 0; i < fpXrefGetCount(doc); ++i)
    if (fpXrefGetEntryKey(doc, i) == key) return true;
  return false;
}

class SaveStepsTest : public folvo::test::SaveTest {
 protected:
  // Saves to out.pdf, which held other bytes before; the result, and the
  // message when it failed. The file must be untouched after a failure.
  std::pair<int, std::string> save(FPDoc* doc, int writeOnly = 0, int intermediate = 0) {
    const auto target = dir_ / "out.pdf";
    // The known old bytes let a failed save be told from one that damaged its target.
    folvo::test::writeFile(target, "before");
    // Without this, a message left by an earlier call could be taken for the reason of this save.
    trvClearError();
    const int rc = fpDocSave(target.c_str(), doc, 0, writeOnly, intermediate);
    if (rc != 0) {
      EXPECT_EQ(folvo::test::readFile(target), "before");
    }
    return {rc, rc ? trvGetErrorMsg() : ""};
  }

  // An edited page of twoPages() saved gets a new content stream that
  // draws what the old one drew.
  void expectContentWrittenAnew(int intermediate);
};

TEST_F(SaveStepsTest, LoadedPagesThatWereNotEditedSave) {
  auto doc = open(twoPages());
  ASSERT_NE(doc, nullptr);
  // This is the page without /Contents. It stays loaded during the save, so the save has to pass
  // over a loaded page that nobody edited.
  FPPage* page = fpDocGetPage(doc.get(), 1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(save(doc.get()).first, 0);
  fpPageRelease(page);
  EXPECT_TRUE(folvo::test::qpdfChecks(dir_ / "out.pdf"));
}

TEST_F(SaveStepsTest, SavesWriteTheContentOfEditedPagesAnew) {
  // Each round opens a document of its own, so the second does not start from the stream the first
  // one wrote.
  for (int intermediate : {0, 1}) {
    SCOPED_TRACE(intermediate ? "autosave" : "full save");
    expectContentWrittenAnew(intermediate);
  }
}

void SaveStepsTest::expectContentWrittenAnew(int intermediate) {
  auto doc = open(twoPages());
  ASSERT_NE(doc, nullptr);
  FPPage* page = fpDocGetPage(doc.get(), 0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(fpPageParse(page), 0);
  fpPageSetModified(page);
  const auto [rc, message] = save(doc.get(), 0, intermediate);
  ASSERT_EQ(rc, 0) << message;
  // Looks at the reference as stored in the dictionary, not at the stream it leads to: a key other
  // than 4 0 shows that the page now points to a new object.
  FPObj* contents = fpDictFindStored(page->dict, "Contents");
  ASSERT_NE(contents, nullptr);
  EXPECT_NE(contents->v.key, fpObjKeyMake(4, 0));
  fpPageRelease(page);
  // The page goes before its document, and the document before the checks, which then depend on
  // the saved file alone.
  doc.reset();
  EXPECT_TRUE(folvo::test::qpdfChecks(dir_ / "out.pdf"));
  // The written content draws what the old one drew.
  auto saved = folvo::OpenDocPtr(fpDocOpen((dir_ / "out.pdf").c_str()));
  ASSERT_NE(saved, nullptr);
  FPPage* again = fpDocGetPage(saved.get(), 0);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(fpPageParse(again), 0);
  // The list head is no object itself; the first one hangs on its next. The single stroked line of
  // the source must come back as exactly one path, followed by null.
  ASSERT_NE(again->listHead.next, nullptr);
  EXPECT_EQ(again->listHead.next->kind, kVisPath);
  EXPECT_EQ(again->listHead.next->next, nullptr);
  fpPageRelease(again);
}

// Pages 0..edited-1 of the document loaded, parsed and edited, then their
// content written anew; the pages stay loaded until the test ends.
std::vector<FPPage*> editAndProcess(FPDoc* doc, int edited) {
  std::vector<FPPage*> pages;
  for (int i = 0; i < edited; ++i) {
    FPPage* page = fpDocGetPage(doc, i);
    // The ASSERT macros need a function returning void, so this one uses EXPECT and leaves the
    // loop on a missing page. The caller may get fewer pages than it asked for and has to release
    // each one it gets.
    EXPECT_NE(page, nullptr);
    if (!page) break;
    EXPECT_EQ(fpPageParse(page), 0);
    fpPageSetModified(page);
    pages.push_back(page);
  }
  EXPECT_EQ(fpDocProcessPages(doc, 0), 0) << trvGetErrorMsg();
  return pages;
}

TEST_F(SaveStepsTest, AContentStreamSharedByPagesGoesWithTheLastPageThatUsedIt) {
  struct Case {
    int pages;
    int edited;
    bool kept;
  };
  // With three pages the shared stream is object 13. Editing all three leaves no page using it, so
  // it must go; editing two leaves the third page's reference, so it must stay. With a single page
  // it goes at once.
  for (const Case& c : {Case{3, 3, false}, Case{3, 2, true}, Case{1, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.edited) + " of " + std::to_string(c.pages) + " pages edited");
    auto doc = open(manyPages(c.pages, [&](int) { return c.pages + 10; }));
    ASSERT_NE(doc, nullptr);
    const FPObjKey shared = fpObjKeyMake(static_cast<uint32_t>(c.pages + 10), 0);
    std::vector<FPPage*> pages = editAndProcess(doc.get(), c.edited);
    for (FPPage* page : pages) {
      EXPECT_NE(fpDictFindStored(page->dict, "Contents")->v.key, shared);
      fpPageRelease(page);
    }
    // Looks for the entry in the open document's cross-reference; nothing is saved in this test.
    EXPECT_EQ(inCrossReference(doc.get(), shared), c.kept);
  }
}

TEST_F(SaveStepsTest, RewritingEveryPageGrowsLinearly) {
  folvo::test::expectLinearGrowth(
      100,
      [&](int n) {
        // Every page has its own stream here: for n = 100, pages are objects 10 to 109 and streams
        // 110 to 209. Each edited page thus brings both a new stream and an old one that is no
        // longer used.
        auto doc = open(manyPages(n, [&](int i) { return n + 10 + i; }));
        ASSERT_NE(doc, nullptr);
        for (FPPage* page : editAndProcess(doc.get(), n)) fpPageRelease(page);
      },
      1 << 20, 10000);
}

TEST_F(SaveStepsTest, AutosavesMarkEditedPagesForTheNextFullSave) {
  auto doc = open(twoPages());
  ASSERT_NE(doc, nullptr);
  FPPage* edited = fpDocGetPage(doc.get(), 0);
  FPPage* untouched = fpDocGetPage(doc.get(), 1);
  ASSERT_NE(edited, nullptr);
  ASSERT_NE(untouched, nullptr);
  // The page is marked without being parsed first: the mark needs no parsed content.
  fpPageSetModified(edited);
  ASSERT_EQ(fpDocMarkEditedPages(doc.get()), 0);
  EXPECT_EQ(fpDictIntOr(edited->dict, "EditedPage", 0), 1);
  // The default of 0 stands for a missing entry, so a page without the mark passes.
  EXPECT_EQ(fpDictIntOr(untouched->dict, "EditedPage", 0), 0);
  // The font step of the next full save takes the mark off.
  fpDocClearPageMarks(doc.get());
  // From here on the page no longer counts as modified in memory, so the font step has to clear
  // the entry on a page that is loaded but not edited.
  EXPECT_EQ(fpPageIsModified(edited), 0);
  EXPECT_EQ(fpDocTidyFonts(doc.get()), 0);
  EXPECT_EQ(fpSaveSubsetFonts(doc.get()), 0);
  EXPECT_EQ(fpDictIntOr(edited->dict, "EditedPage", 0), 0);
  fpPageRelease(edited);
  fpPageRelease(untouched);
}

}  // namespace
