// Before a full save, the fonts and XObjects that an edited page stopped
// using leave the file, with their font programs, but only when nothing
// that stays still reaches them; shared dictionaries and untouched pages
// are never changed. The page content writer is not part of this branch's
// save yet, so the prepared document is written with the save's object
// writer directly (writePrepared).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"
#include "doc/write/save_steps.h"
#include "save_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::PdfBuilder;

// The generation is fixed at 0 because every reference written in these test documents is of the
// form "N 0 R"; an object of another generation would need a key of its own.
constexpr FPObjKey key(int number) { return fpObjKeyMake(static_cast<uint32_t>(number), 0); }

// Page 1 shows F1 and Im1 and lists many more; page 2 shows FS. The
// fonts: 10 F1 (used), 11 F2 (only page 1, Type 1 program 16 with
// descriptor 15), 12 FS (page 2), 20 FD (the form's /DR), 21 FA (an
// annotation appearance of page 1), 24 a Type 0 font without descendants,
// 25 a TrueType font (descriptor 26, program 27), 28 a font whose
// descriptor 29 and program 31 font 30 of page 2 shares. XObjects: 13 Im1
// (used), 14 Im2. Objects 40 and 41 name each other.
std::string mixedResources() {
  // Both images are one pixel of 8-bit gray, so the single byte given as stream data for objects
  // 13 and 14 is all the data they need.
  const std::string image = "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                            "/BitsPerComponent 8 >>";
  // Page 1 lists FD and FA without showing them in its own content, yet each must survive by
  // another path: FD from the catalog's /DR, FA from annotation 22 through its appearance stream
  // 23. FK on page 2 is listed but not shown either; page 2 is not edited, so its list alone keeps
  // font 30 and what that font needs. The pair 40 and 41 hangs from the catalog's /Loop, so a walk
  // of the objects in use meets the cycle and has to end.
  return PdfBuilder()
      .object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] /DR << /Font << /FD 20 0 R >> >> >> "
                 "/Loop 40 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [22 0 R] "
                 "/Resources << /Font << /F1 10 0 R /F2 11 0 R /FS 12 0 R /FD 20 0 R /FA 21 0 R /FB 24 0 R "
                 "/FT 25 0 R /FC 28 0 R >> /XObject << /Im1 13 0 R /Im2 14 0 R >> >> >>")
      .stream(4, "<< >>", "BT /F1 12 Tf 10 10 Td (Hi) Tj ET q 10 0 0 10 50 50 cm /Im1 Do Q")
      .object(6, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 7 0 R "
                 "/Resources << /Font << /FS 12 0 R /FK 30 0 R >> >> >>")
      .stream(7, "<< >>", "BT /FS 12 Tf 10 10 Td (Yo) Tj ET")
      .object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
      .object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /FontDescriptor 15 0 R >>")
      .object(12, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>")
      .stream(13, image, "\x80")
      .stream(14, image, "\x40")
      .object(15, "<< /Type /FontDescriptor /FontName /Courier /Flags 32 /FontFile 16 0 R >>")
      .stream(16, "<< >>", "not a program")
      .object(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>")
      .object(21, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>")
      .object(22, "<< /Type /Annot /Subtype /Square /Rect [0 0 50 50] /P 3 0 R /AP << /N 23 0 R >> >>")
      .stream(23, "<< /Type /XObject /Subtype /Form /BBox [0 0 50 50] /Resources << /Font << /FA 21 0 R >> >> >>",
              "BT /FA 10 Tf (a) Tj ET")
      .object(24, "<< /Type /Font /Subtype /Type0 /BaseFont /Broken /Encoding /Identity-H >>")
      .object(25, "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /FontDescriptor 26 0 R >>")
      .object(26, "<< /Type /FontDescriptor /FontName /Arial /Flags 32 /FontFile2 27 0 R >>")
      .stream(27, "<< >>", "not a program")
      .object(28, "<< /Type /Font /Subtype /Type1 /BaseFont /CB /FontDescriptor 29 0 R >>")
      .object(29, "<< /Type /FontDescriptor /FontName /CB /Flags 32 /FontFile3 31 0 R >>")
      .object(30, "<< /Type /Font /Subtype /Type1 /BaseFont /CB /FontDescriptor 29 0 R >>")
      .stream(31, "<< /Subtype /Type1C >>", "not a program")
      .object(40, "<< /Next 41 0 R >>")
      .object(41, "<< /Next 40 0 R >>")
      .trailer("/Root 1 0 R")
      .build();
}

// The names of a category of the page's own /Resources, in key order.
std::vector<std::string> resourceNames(FPPage* page, const char* category) {
  std::vector<std::string> names;
  FPDict* resources = fpDictGetObj(page->dict, "Resources", kObjDict)->v.dict;
  FPObj* entries = fpDictFind(resources, category);
  // A category that is absent or is not a dictionary gives an empty list, so a caller expecting
  // names sees a failed comparison.
  if (!entries || entries->type != kObjDict) return names;
  // The callback is a plain function pointer and cannot capture, so the vector travels through the
  // user pointer and is cast back inside.
  fpDictForEach(
      entries->v.dict,
      [](const char* name, FPObj*, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(name);
        return 0;
      },
      &names);
  return names;
}

class ResourcePruneTest : public folvo::test::SaveTest {
 protected:
  // Loads, parses and marks modified the page `index`.
  static FPPage* edit(FPDoc* doc, int index) {
    FPPage* page = fpDocGetPage(doc, index);
    // Callers assert on the null. A failed parse is only recorded as a test failure, and the page
    // is still marked and returned.
    if (!page) return nullptr;
    // The parse has to come before the tidying: a page that is modified but not parsed keeps its
    // whole resource list, so without this call nothing would be dropped.
    EXPECT_EQ(fpPageParse(page), 0);
    fpPageSetModified(page);
    return page;
  }
};

// Checks the result twice, first as marks on the prepared document and then in the file written
// from it, so a mark that the writer ignored would show up too.
TEST_F(ResourcePruneTest, ResourcesThatOnlyTheEditedPageNamedLeaveTheFile) {
  auto doc = open(mixedResources());
  ASSERT_NE(doc, nullptr);
  FPPage* page = edit(doc.get(), 0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(fpDocTidyFonts(doc.get()), 0);

  // The fonts and XObjects nothing else uses go with their programs; a
  // TrueType program's descriptor stays, and so does a descriptor another
  // font shares.
  const std::vector<int> dropped = {11, 14, 15, 16, 24, 25, 27, 28};
  // Font 28 goes while its descriptor 29 and program 31 stay, since font 30 on page 2 still leads
  // to them. Font 25 goes with program 27 but leaves descriptor 26, whereas font 11 takes both its
  // descriptor 15 and its program 16 along.
  const std::vector<int> kept = {1, 2, 3, 4, 6, 7, 10, 12, 13, 20, 21, 22, 23, 26, 29, 30, 31, 40, 41};
  // The tidying marks an object to be left out by setting its written flag, so 1 here means that
  // the object will be missing from the file, and 0 that it will still be written.
  for (int number : dropped) EXPECT_EQ(fpDocIsObjWritten(doc.get(), key(number)), 1) << number;
  for (int number : kept) EXPECT_EQ(fpDocIsObjWritten(doc.get(), key(number)), 0) << number;
  // The edited page's own dictionary names only what it shows; the other
  // page was read, not loaded or changed.
  EXPECT_EQ(resourceNames(page, "Font"), std::vector<std::string>{"F1"});
  EXPECT_EQ(resourceNames(page, "XObject"), std::vector<std::string>{"Im1"});
  // Peeking is needed here because fpDocGetPage would itself load the page and hide whether the
  // tidying had done so.
  EXPECT_EQ(fpDocPeekPage(doc.get(), 1), nullptr);

  const auto out = dir_ / "out.pdf";
  ASSERT_EQ(folvo::test::writePrepared(doc.get(), out), 0) << trvGetErrorMsg();
  EXPECT_TRUE(folvo::test::qpdfChecks(out));
  folvo::OpenDocPtr saved(fpDocOpen(out.c_str()));
  ASSERT_NE(saved, nullptr);
  // Objects keep their numbers in the written file, so the same keys serve for the lookup; an
  // offset of 0 means that the reopened file has no such object.
  for (int number : dropped) EXPECT_EQ(fpDocGetObjOffset(saved.get(), key(number)), 0) << number;
  for (int number : kept) EXPECT_NE(fpDocGetObjOffset(saved.get(), key(number)), 0) << number;
}

// Page 1 shows F1; F2 (object 11) is listed in a dictionary that another
// page, or a second edited page, holds too.
TEST_F(ResourcePruneTest, SharedDictionariesKeepEveryEntryAndUntouchedPagesStayUntouched) {
  // In the first row page 2 really shows F2. In the other two nothing shows it, and it stays only
  // because a dictionary listing it is shared. The third row gives each page its own /Resources
  // but one common font dictionary 9, so sharing has to be noticed one level below /Resources as
  // well.
  struct Row {
    const char* what;
    const char* page1Resources;
    const char* page2Resources;
    const char* page2Content;
    bool editBoth;
  } const rows[] = {
      {"resources shared with an unmodified page", "8 0 R", "8 0 R", "BT /F2 9 Tf (b) Tj ET", false},
      {"resources shared by two edited pages", "8 0 R", "8 0 R", "BT /F1 9 Tf (b) Tj ET", true},
      {"font dictionary shared with an unmodified page", "<< /Font 9 0 R >>", "<< /Font 9 0 R >>",
       "BT /F1 9 Tf (b) Tj ET", false},
  };
  for (const Row& row : rows) {
    // The resources are spliced in as text, either a reference to object 8 or a direct dictionary.
    // The std::string around the first literal is needed because two character pointers cannot be
    // added.
    auto doc = open(PdfBuilder()
                        .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
                        .object(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>")
                        .object(3, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 99 99] /Contents 4 0 R "
                                               "/Resources ") + row.page1Resources + " >>")
                        .stream(4, "<< >>", "BT /F1 9 Tf (a) Tj ET")
                        .object(5, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 99 99] /Contents 7 0 R "
                                               "/Resources ") + row.page2Resources + " >>")
                        .stream(7, "<< >>", row.page2Content)
                        .object(8, "<< /Font 9 0 R >>")
                        .object(9, "<< /F1 10 0 R /F2 11 0 R >>")
                        .object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
                        .object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>")
                        .trailer("/Root 1 0 R")
                        .build());
    ASSERT_NE(doc, nullptr) << row.what;
    FPPage* first = edit(doc.get(), 0);
    ASSERT_NE(first, nullptr) << row.what;
    FPPage* second = row.editBoth ? edit(doc.get(), 1) : fpDocGetPage(doc.get(), 1);
    ASSERT_NE(second, nullptr) << row.what;
    // The unmodified page is parsed too, so that in these rows it differs from an edited page only
    // in the missing modified mark.
    if (!row.editBoth) {
      ASSERT_EQ(fpPageParse(second), 0);
    }

    ASSERT_EQ(fpDocTidyFonts(doc.get()), 0) << row.what;
    EXPECT_EQ(fpDocIsObjWritten(doc.get(), key(11)), 0) << row.what;
    // The list must keep F2 as well as the object: removing the name from the shared dictionary
    // would take it from the other page too.
    EXPECT_EQ(resourceNames(first, "Font"), (std::vector<std::string>{"F1", "F2"})) << row.what;
    // When both pages are edited the mark was set by the test itself and would say nothing about
    // the tidying.
    if (!row.editBoth) {
      EXPECT_EQ(fpPageIsModified(second), 0) << row.what;
    }
    fpPageRelease(second);
  }
}

// In the first row the page's content names only T3, but the glyph stream 13 selects /F2, and as
// font 12 has no /Resources that name is looked up in the page's. Dropping F2 because the page
// does not show it would break the glyph. In the second row there is no parsed content from which
// to tell what is used. Either way the whole list stays, even F1 in the first row, which nothing
// shows.
TEST_F(ResourcePruneTest, PagesWhoseListDoesNotShowEveryUseKeepTheirResources) {
  struct Row {
    const char* what;
    const char* content;
    bool parse;
  } const rows[] = {
      // A Type 3 font without resources draws with the page's.
      {"Type 3 font without resources", "BT /T3 9 Tf (a) Tj ET", true},
      {"page not parsed", "BT /F1 9 Tf (a) Tj ET", false},
  };
  for (const Row& row : rows) {
    auto doc = open(PdfBuilder()
                        .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
                        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
                        .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 99 99] /Contents 4 0 R /Resources "
                                   "<< /Font << /F1 10 0 R /F2 11 0 R /T3 12 0 R >> >> >>")
                        .stream(4, "<< >>", row.content)
                        .object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
                        .object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>")
                        .object(12, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] "
                                    "/CharProcs << /a 13 0 R >> /Encoding << /Differences [97 /a] >> /FirstChar 97 "
                                    "/LastChar 97 /Widths [1] >>")
                        .stream(13, "<< >>", "1 0 d0 /F2 1 Tf")
                        .trailer("/Root 1 0 R")
                        .build());
    ASSERT_NE(doc, nullptr) << row.what;
    FPPage* page = fpDocGetPage(doc.get(), 0);
    ASSERT_NE(page, nullptr) << row.what;
    if (row.parse) {
      ASSERT_EQ(fpPageParse(page), 0) << row.what;
    }
    // The mark is set directly instead of through edit, which would parse the page in the second
    // row as well.
    fpPageSetModified(page);
    ASSERT_EQ(fpDocTidyFonts(doc.get()), 0) << row.what;
    EXPECT_EQ(fpDocIsObjWritten(doc.get(), key(11)), 0) << row.what;
    EXPECT_EQ(resourceNames(page, "Font"), (std::vector<std::string>{"F1", "F2", "T3"})) << row.what;
  }
}

// Page 1 (edited) shows F1 and lists F2 (object 11); the catalog and page 2
// carry what a hostile file may: deep nesting, cycles, dangling references.
TEST_F(ResourcePruneTest, HostileGraphsEndAndKeepWhatTheyMayName) {
  // The reference to F2 sits inside 100 nested arrays, beyond the depth the walk follows. What
  // lies there is unknown to the walk, so the expected answer is to keep F2, not to take it for
  // unused.
  const std::string deep = std::string(100, '[') + "11 0 R" + std::string(100, ']');
  struct Row {
    const char* what;
    // This member owns its text because the first row builds it by concatenation; a pointer into
    // that temporary string would dangle once the table is initialised.
    std::string catalogExtra;
    const char* page2Resources;
    int f2Dropped;
  } const rows[] = {
      {"F2 nested deeper than the walk looks", "/Deep " + deep, "<< >>", 0},
      {"cycles through resources, annotations and pages", "/Again 1 0 R", "8 0 R", 0},
      {"dangling references", "/Gone 99 0 R /Free 12 0 R", "<< /Font << /X 98 0 R >> >>", 1},
  };
  for (const Row& row : rows) {
    // Object 8 is in the file for every row and lists F2, but only the second row's page 2 refers
    // to it. That F2 is still dropped in the third row shows that being named by an unreachable
    // object does not count as use. The cycles of the second row run through the catalog's /Again,
    // object 8's own /Again, and annotation 9, which names itself as /Parent and its page as /P.
    auto doc = open(PdfBuilder()
                        .object(1, "<< /Type /Catalog /Pages 2 0 R " + row.catalogExtra + " >>")
                        .object(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>")
                        .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 99 99] /Contents 4 0 R "
                                   "/Resources << /Font << /F1 10 0 R /F2 11 0 R >> >> >>")
                        .stream(4, "<< >>", "BT /F1 9 Tf (a) Tj ET")
                        .object(5, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 99 99] /Annots [9 0 R] "
                                               "/Resources ") + row.page2Resources + " >>")
                        .object(8, "<< /Font << /F2 11 0 R >> /Again 8 0 R >>")
                        .object(9, "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /P 5 0 R /Parent 9 0 R >>")
                        .object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
                        .object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>")
                        .freeEntry(12, 1)
                        .trailer("/Root 1 0 R")
                        .build());
    ASSERT_NE(doc, nullptr) << row.what << ": " << trvGetErrorMsg();
    FPPage* page = edit(doc.get(), 0);
    ASSERT_NE(page, nullptr) << row.what;
    ASSERT_EQ(fpDocTidyFonts(doc.get()), 0) << row.what;
    // Only the third row expects 1: its references lead to objects 98 and 99, which do not exist,
    // and to the free entry 12, so none of them can keep F2 and none may make the tidying fail.
    EXPECT_EQ(fpDocIsObjWritten(doc.get(), key(11)), row.f2Dropped) << row.what;
    EXPECT_EQ(fpDocIsObjWritten(doc.get(), key(10)), 0) << row.what;
  }
}

// Tries the tidying with room for 0 allocations, then 1, then 2 and so on until it succeeds, so
// that each allocation it makes gets its turn to be the one that fails.
TEST_F(ResourcePruneTest, MemoryRunningOutChangesNothing) {
  int rc = -1;
  long allowed = 0;
  // The bound of 2000 ends the loop if the tidying keeps failing; rc is then still an error and
  // the check after the loop reports it.
  for (; rc != 0 && allowed < 2000; ++allowed) {
    // Each round opens a new document, so nothing left by an earlier failed attempt can affect the
    // next.
    auto doc = open(mixedResources());
    ASSERT_NE(doc, nullptr);
    FPPage* page = edit(doc.get(), 0);
    ASSERT_NE(page, nullptr);
    // The limit covers the tidying alone and is lifted right after it, because the checks, the
    // error message and the next round's open must not run out of memory.
    trvSetAllocationLimit(allowed);
    rc = fpDocTidyFonts(doc.get());
    trvSetAllocationLimit(-1);
    // Leaving here skips the increment, so allowed keeps the first count that was enough.
    if (rc == 0) break;
    EXPECT_EQ(rc, kErrOutOfMemory) << allowed << ": " << trvGetErrorMsg();
    // After a failure neither half of the work may show: object 11 is not marked and Im2 is still
    // listed. A document changed halfway could lose an object that a dictionary still names.
    EXPECT_EQ(fpDocIsObjWritten(doc.get(), key(11)), 0) << allowed;
    EXPECT_EQ(resourceNames(page, "XObject"), (std::vector<std::string>{"Im1", "Im2"})) << allowed;
  }
  EXPECT_EQ(rc, 0) << "still failing after " << allowed << " allocations";
  // A count of 0 would mean that the very first round succeeded, and the checks made after a
  // failure would never have run.
  EXPECT_GT(allowed, 0) << "no failure was met";
}

}  // namespace
