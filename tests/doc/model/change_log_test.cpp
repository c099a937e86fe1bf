// The change log: sessions recorded in the catalog's /Folvo /Changes, page
// lists merged across saves, the entry accessors of the change-log dialog,
// and the document's modified state and highlighted range.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/base/engine_settings.h"
#include "core/objects/object_table.h"
#include "doc/model/change_log.h"
#include "doc/model/change_state.h"
#include "core/objects/dict_find.h"
#include "doc/page/page.h"
#include "doc/page/page_state.h"
#include "save_test_support.h"
#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

// A document of `pages` empty pages (objects 10 on) whose catalog holds
// `catalogExtra`.
std::string pagesDocument(int pages, const std::string& catalogExtra = "") {
  PdfBuilder builder;
  std::string kids;
  for (int i = 0; i < pages; ++i) {
    kids += std::to_string(10 + i) + " 0 R ";
    builder.object(10 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
  }
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R " + catalogExtra + " >>")
      .object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>")
      .object(3, "<< /User (Ann) /ModDate (D:20240102030405) /Pages (1-2) >>")
      .object(4, "<< /User () /Pages (3) /Note (abcdefghijklmnopqrst) >>")
      .trailer("/Root 1 0 R");
  return builder.build();
}

class ChangeLogTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    fpSetUserName(u"Tester");
  }
  void TearDown() override {
    fpSetUserName(nullptr);
    SaveTest::TearDown();
  }

  // Marks the pages (from 0) edited: loaded and modified.
  static void edit(FPDoc* doc, std::initializer_list<int> pages) {
    for (int index : pages) {
      FPPage* page = fpDocGetPage(doc, index);
      ASSERT_NE(page, nullptr);
      fpPageSetModified(page);
      fpPageRelease(page);
    }
  }

  static std::string entryText(FPDoc* doc, int index, const char* key) {
    FPObj* value = fpDocGetChangeEntryValue(fpDocGetChanges(doc), index, key, kObjString);
    if (!value) return "<none>";
    return std::string(reinterpret_cast<const char*>(value->v.string->bytes), value->v.string->length);
  }

  // Saves `doc` whole to `name`, without preparing its pages.
  std::filesystem::path saveAs(FPDoc* doc, const std::string& name) {
    auto path = dir_ / name;
    EXPECT_EQ(fpDocSave(path.c_str(), doc, 0, 1, 0), 0) << trvGetErrorMsg();
    return path;
  }
};

TEST_F(ChangeLogTest, SessionsAreRecordedAndExtendedAcrossSaves) {
  auto doc = open(pagesDocument(6));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->changeId, 1);
  EXPECT_EQ(fpDocGetChanges(doc.get()), nullptr);
  edit(doc.get(), {1, 2, 3});
  auto first = saveAs(doc.get(), "first.pdf");
  ASSERT_NE(fpDocGetChanges(doc.get()), nullptr);
  EXPECT_EQ(fpArrayCount(fpDocGetChanges(doc.get())), 1);
  EXPECT_EQ(entryText(doc.get(), 0, "Pages"), "2-4");
  EXPECT_EQ(entryText(doc.get(), 0, "User"), "Tester");
  // A second save of the session extends the same entry.
  edit(doc.get(), {5});
  saveAs(doc.get(), "again.pdf");
  EXPECT_EQ(entryText(doc.get(), 0, "Pages"), "2-4,6");
  EXPECT_TRUE(qpdfChecks(first));

  auto reopened = OpenDocPtr(fpDocOpen(first.c_str()));
  ASSERT_NE(reopened, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(reopened->changeId, 2);
  EXPECT_EQ(entryText(reopened.get(), 0, "Pages"), "2-4");
  edit(reopened.get(), {0});
  saveAs(reopened.get(), "second.pdf");
  EXPECT_EQ(fpArrayCount(fpDocGetChanges(reopened.get())), 2);
  EXPECT_EQ(entryText(reopened.get(), 1, "Pages"), "1");
  EXPECT_EQ(entryText(reopened.get(), 0, "Pages"), "2-4");
}

TEST_F(ChangeLogTest, SessionsThatSavedNothingLeaveNulls) {
  auto doc = open(pagesDocument(6, "/Folvo << /Changes [3 0 R 3 0 R 3 0 R 3 0 R 3 0 R] >>"));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->changeId, 6);
  doc->changeId = 7;
  edit(doc.get(), {4});
  ASSERT_EQ(fpDocAddChangeInfo(doc.get()), 0) << trvGetErrorMsg();
  FPArray* changes = fpDocGetChanges(doc.get());
  ASSERT_EQ(fpArrayCount(changes), 7);
  EXPECT_EQ(changes->elements[5].type, kObjNull);
  EXPECT_EQ(changes->elements[6].type, kObjRef);
  EXPECT_EQ(entryText(doc.get(), 6, "Pages"), "5");
}

TEST_F(ChangeLogTest, ExistingEntryKeepsItsUserAndDateAndGainsPages) {
  auto doc = open(pagesDocument(6, "/Folvo << /Changes [3 0 R] >>"));
  ASSERT_NE(doc, nullptr);
  doc->changeId = 1;
  edit(doc.get(), {3, 5});
  ASSERT_EQ(fpDocAddChangeInfo(doc.get()), 0);
  EXPECT_EQ(entryText(doc.get(), 0, "Pages"), "1-2,4,6");
  EXPECT_EQ(entryText(doc.get(), 0, "User"), "Ann");
  EXPECT_EQ(entryText(doc.get(), 0, "ModDate"), "D:20240102030405");
}

TEST_F(ChangeLogTest, UnmodifiedDocumentGetsNoEntry) {
  auto doc = open(pagesDocument(2));
  ASSERT_NE(doc, nullptr);
  std::string bytes = saved(doc.get());
  EXPECT_EQ(bytes.find("/Folvo"), std::string::npos);
  EXPECT_EQ(fpDocGetChanges(doc.get()), nullptr);
}

TEST_F(ChangeLogTest, PageListTextsAreReadWithinThePageCount) {
  struct Row {
    const char* text;
    int32_t pages;
    std::vector<int32_t> expected;
  } const rows[] = {
      {"1-3,5", 6, {0, 1, 2, 4}},
      {"2-4,6", 6, {1, 2, 3, 5}},
      {"7", 6, {}},
      {"0,3", 6, {2}},
      {"4-1000000000", 6, {3, 4, 5}},
      {"99999999999999999999", 6, {}},
      {"x1y-2,,3", 6, {0, 1, 2}},
      {"5-", 6, {4}},
      {"", 6, {}},
  };
  for (const Row& row : rows) {
    int32_t count = -1;
    int32_t* pages = makeArrayFromChangeList(row.text, row.pages, &count);
    std::vector<int32_t> got(pages, pages + (pages ? count : 0));
    EXPECT_EQ(got, row.expected) << row.text;
    if (!pages) {
      EXPECT_EQ(count, 0) << row.text;
    }
    std::free(pages);
  }
}

TEST_F(ChangeLogTest, PagesListMergesWithModifiedPagesIntoRuns) {
  auto doc = open(pagesDocument(9));
  ASSERT_NE(doc, nullptr);
  edit(doc.get(), {2, 4, 8});
  FPDict* entry = fpDocNewDictObj(doc.get());
  const int32_t listed[] = {7, 0, 1, 4, 4};
  ASSERT_EQ(fpDocWritePagesList(doc.get(), entry, listed, 5), 0);
  FPObj* pages = fpDictFind(entry, "Pages");
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pages->v.string->bytes), pages->v.string->length), "1-3,5,8-9");
  FPDict* empty = fpDocNewDictObj(doc.get());
  fpDocClearModified(doc.get());
  ASSERT_EQ(fpDocWritePagesList(doc.get(), empty, nullptr, 0), 0);
  EXPECT_EQ(fpDictFind(empty, "Pages"), nullptr);
}

TEST_F(ChangeLogTest, DialogAccessorsCopyWithinTheirBuffers) {
  auto doc = open(pagesDocument(3, "/Folvo << /Changes [3 0 R 4 0 R null 7] >>"));
  ASSERT_NE(doc, nullptr);
  FPArray* changes = fpDocGetChanges(doc.get());
  ASSERT_NE(changes, nullptr);
  char buffer[200];
  fpDocGetChangeUser(buffer, sizeof buffer, changes, 0);
  EXPECT_STREQ(buffer, "Ann");
  fpDocGetChangeUser(buffer, sizeof buffer, changes, 1);
  EXPECT_STREQ(buffer, "(unknown)");
  for (int index : {2, 3, 4, -1}) {
    fpDocGetChangeUser(buffer, sizeof buffer, changes, index);
    EXPECT_STREQ(buffer, "") << index;
    fpDocGetChangeDate(buffer, sizeof buffer, changes, index);
    EXPECT_STREQ(buffer, "") << index;
  }
  char small[3];
  fpDocGetChangeUser(small, sizeof small, changes, 0);
  EXPECT_STREQ(small, "An");
  fpDocGetChangeDate(buffer, sizeof buffer, changes, 0);
  EXPECT_NE(std::string(buffer).find("2024"), std::string::npos) << buffer;

  char ten[10];
  EXPECT_EQ(fpDocGetChangeString(ten, sizeof ten, changes, 1, "Note"), 6);
  EXPECT_STREQ(ten, "abcdef...");
  EXPECT_EQ(fpDocGetChangeString(ten, sizeof ten, changes, 1, "Pages"), 1);
  EXPECT_STREQ(ten, "3");
  EXPECT_EQ(fpDocGetChangeString(ten, sizeof ten, changes, 2, "Note"), 0);
  EXPECT_EQ(fpDocGetChangeEntryValue(changes, 0, "Pages", kObjInt), nullptr);
  EXPECT_NE(fpDocGetChangeEntryValue(changes, 0, "Pages", kObjNull), nullptr);
}

TEST_F(ChangeLogTest, LogLongerThanChangeIdsCountKeepsTheIdPositive) {
  std::string entries;
  for (int i = 0; i < 40000; ++i) entries += "null ";
  auto doc = open(pagesDocument(1, "/Folvo << /Changes [" + entries + "] >>"));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->changeId, INT16_MAX);
  edit(doc.get(), {0});
  ASSERT_EQ(fpDocAddChangeInfo(doc.get()), 0);
  EXPECT_EQ(entryText(doc.get(), INT16_MAX - 1, "Pages"), "1");
}

TEST_F(ChangeLogTest, ModifiedStateAndHighlightedRange) {
  auto doc = open(pagesDocument(3));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(fpDocIsModified(doc.get()), 0);
  edit(doc.get(), {0, 2});
  EXPECT_EQ(fpDocIsModified(doc.get()), 1);
  EXPECT_EQ(fpDocClearModified(doc.get()), 3);
  EXPECT_EQ(fpDocIsModified(doc.get()), 0);
  EXPECT_EQ(fpPageIsModified(fpDocPeekPage(doc.get(), 0)), 0);
  EXPECT_EQ(fpDocClearModified(nullptr), 0);

  EXPECT_EQ(fpDocShowsChanges(doc.get()), 0);
  doc->changeId = 4;
  fpDocSetChangeRange(doc.get(), -1, -1);
  EXPECT_EQ(doc->showFirstChange, 3);
  EXPECT_EQ(doc->showLastChange, 4);
  EXPECT_EQ(fpDocShowsChanges(doc.get()), 1);
  fpDocSetChangeRange(doc.get(), -1, 2);
  EXPECT_EQ(doc->showFirstChange, -1);
  EXPECT_EQ(doc->showLastChange, 2);
  fpDocSetChangeRange(doc.get(), 0, 0);
  EXPECT_EQ(fpDocShowsChanges(doc.get()), 0);
}

}  // namespace
}  // namespace folvo::test
