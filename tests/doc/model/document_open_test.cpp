/*
 * Opens complete, damaged and missing files and checks either the document that results or the
 * exact error. Files come from minimal or a builder of the test's own, are written to the scratch
 * folder and opened by path. Reading object 3 back as 42 shows that the cross-reference offsets
 * were resolved from the right starting point. The current document path, the allocation limit and
 * the last error outlive a call, so tests put the first two back and read the third at once.
 */
#include "doc/model/document_open.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/alloc.h"
#include "core/base/app_services.h"
#include "core/objects/dict.h"
#include "core/objects/repair_notes.h"
#include "core/parser/xref.h"
#include "doc/model/document_access.h"
#include "open_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::OpenTest;
using folvo::test::PdfBuilder;
using DocumentOpenTest = OpenTest;

// /Count claims 3 pages although /Kids is empty, so a page count of 0 proves that the pages were
// really counted. Object 3 is a bare number that tests read back to check offsets.
PdfBuilder minimal(const std::string& version = "1.4") {
  PdfBuilder pdf(version);
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [] /Count 3 >>")
      .object(3, "42")
      .trailer("/Root 1 0 R");
  return pdf;
}

std::string junkLines(int count) {
  std::string junk;
  for (int i = 0; i < count; ++i) junk += "junk line " + std::to_string(i) + "\n\n";
  return junk;
}

TEST_F(DocumentOpenTest, OpensTheCatalogAndReadsTheHeader) {
  auto doc = open(minimal("1.7").build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_FLOAT_EQ(fpDocGetVersion(doc.get()), 1.7f);
  EXPECT_EQ(doc->headerOffset, 0);
  ASSERT_NE(doc->catalog, nullptr);
  EXPECT_EQ(doc->catalog->ownKey, fpObjKeyMake(1, 0));
  EXPECT_EQ(fpDocGetPageCount(doc.get()), 0) << "/Count is corrected to the pages found";
  EXPECT_STREQ(fpDocGetFileName(doc.get()), (dir_ / "test.pdf").c_str());
  EXPECT_EQ(intObject(doc.get(), 3), 42);
}

TEST_F(DocumentOpenTest, HeaderIsLookedForInTheFirstFiftyLines) {
  // Each junk line is followed by an empty one, and these do not use up the limit: with 49 of
  // them, 98 line ends come before the header and it is still found as the fiftieth. One more puts
  // it out of reach.
  struct Row {
    int junkLines;
    bool opens;
  } rows[] = {{0, true}, {49, true}, {50, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.junkLines);
    auto doc = open(minimal().prefix(junkLines(row.junkLines)).build());
    EXPECT_EQ(doc != nullptr, row.opens);
    if (!row.opens) {
      EXPECT_EQ(trvGetError(), kErrUnexpectedFormat);
      EXPECT_EQ(std::string(trvGetErrorMsg()), "Not a PDF document - '" + (dir_ / "test.pdf").string() + "'");
    }
  }
}

TEST_F(DocumentOpenTest, OffsetsCountFromAHeaderAfterJunkOnItsLine) {
  auto doc = open(minimal().prefix(std::string(100, 'x')).build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(doc->headerOffset, 100);
  EXPECT_EQ(intObject(doc.get(), 3), 42);

  // Blank lines and white space before the header's line count too.
  const std::string blanks(" \r\n\t\n\0\n  junk ", 13);
  // The length is given as 13 because a zero byte stands among the blanks; it also leaves out the
  // literal's last space, so the header follows junk directly.
  doc = open(minimal().prefix(blanks).build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(doc->headerOffset, 13);
  EXPECT_EQ(intObject(doc.get(), 3), 42);
}

// Some writers leave the header out; other readers read such a file from
// its start when objects stand among its first lines. A file without header
// or objects, or whose objects give no document, is still no PDF document.
TEST_F(DocumentOpenTest, FilesWithoutAHeaderOpenWhenTheyHoldObjects) {
  const std::string text = minimal("1.7").build();
  // Same length, so the table's offsets stay right.
  auto doc = open(folvo::test::replaced(text, "%PDF-1.7", "%XYZ-1.7"));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(doc->headerOffset, 0);
  // The text was built as 1.7, but without a readable header the version falls back to 1.4.
  EXPECT_FLOAT_EQ(fpDocGetVersion(doc.get()), 1.4f);
  EXPECT_EQ(intObject(doc.get(), 3), 42);
  ASSERT_GE(fpDocRepairCount(doc.get()), 1);
  EXPECT_NE(std::string(fpDocRepairNote(doc.get(), 0)).find("no %PDF- header"), std::string::npos);

  const std::string notPdf = "Not a PDF document - '" + (dir_ / "test.pdf").string() + "'";
  const std::string rows[] = {
      "plain text\nof a few lines\n",
      "1 0 obj\n(an object, but no catalog anywhere)\nendobj\n",
  };
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    EXPECT_EQ(open(row), nullptr);
    EXPECT_EQ(trvGetError(), kErrUnexpectedFormat);
    EXPECT_EQ(std::string(trvGetErrorMsg()), notPdf);
  }
}

TEST_F(DocumentOpenTest, CatalogMustBeADictionary) {
  PdfBuilder pdf;
  pdf.object(1, "[1 2]").trailer("/Root 1 0 R");
  EXPECT_EQ(open(pdf.build()), nullptr);
  EXPECT_EQ(trvGetError(), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Catalogue ");

  PdfBuilder missing;
  missing.object(1, "<< >>").trailer("/Root 5 0 R");
  EXPECT_EQ(open(missing.build()), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Object does not exist [5 0]");
}

TEST_F(DocumentOpenTest, ACatalogWithoutPagesFailsTheOpen) {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog >>").trailer("/Root 1 0 R");
  EXPECT_EQ(open(pdf.build()), nullptr);
  EXPECT_EQ(trvGetError(), kErrMissingKey);
  EXPECT_STREQ(trvGetErrorMsg(), "/Pages Missing from dictionary");

  // A record with an empty catalog and no file behind it. -1 means that pages could not be
  // counted, which keeps it apart from 0, a valid count.
  folvo::OpenDocPtr record(fpDocAllocate());
  record->catalog = fpDictCreate(record.get());
  EXPECT_EQ(fpDocGetPageCount(record.get()), -1);
  EXPECT_EQ(fpDocGetPageCount(nullptr), -1);
}

TEST_F(DocumentOpenTest, FilesThatCannotBeReadFailCleanly) {
  EXPECT_EQ(fpDocOpen((dir_ / "absent.pdf").c_str()), nullptr);
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
  EXPECT_EQ(open(""), nullptr);
  EXPECT_EQ(trvGetError(), kErrUnexpectedFormat);
  EXPECT_EQ(fpDocClose(nullptr), 0);
}

TEST_F(DocumentOpenTest, NoPathOpensTheApplicationsCurrentDocument) {
  std::filesystem::path path = minimal().write(dir_ / "current.pdf");
  ASSERT_EQ(setDocumentPath(path.c_str()), 0);
  folvo::OpenDocPtr doc(fpDocOpen(nullptr));
  // Cleared before the checks, since a failing assertion leaves the test at once and the path
  // would stay set for later ones.
  ASSERT_EQ(setDocumentPath(nullptr), 0);
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(std::string(fpDocGetFileName(doc.get())), path.string());
  EXPECT_EQ(fpDocOpen(nullptr), nullptr);  // no current document
  EXPECT_NE(trvGetError(), 0);
}

TEST_F(DocumentOpenTest, LongPathsAreNotCut) {
  // Six folders of 60 letters, each with its separator, add 366 characters, so the path passes 300
  // wherever the scratch folder lies.
  std::filesystem::path deep = dir_;
  for (int i = 0; i < 6; ++i) deep /= std::string(60, static_cast<char>('a' + i));
  std::filesystem::create_directories(deep);
  std::filesystem::path path = deep / "long.pdf";
  ASSERT_GT(path.string().size(), 300u);
  minimal().write(path);
  folvo::OpenDocPtr doc(fpDocOpen(path.c_str()));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(std::string(fpDocGetFileName(doc.get())), path.string());
}

TEST_F(DocumentOpenTest, RunningOutOfMemoryFailsCleanlyAtEveryStep) {
  std::filesystem::path path = dir_ / "memory.pdf";
  minimal().update("/Root 1 0 R").object(3, "43").write(path);
  bool opened = false;
  // The limit grows by one until an open succeeds, so each smaller limit has been tried and had to
  // fail with an error set. The bound of 400 ends the loop if no open ever succeeds.
  for (long limit = 0; limit < 400 && !opened; ++limit) {
    trvSetAllocationLimit(limit);
    FPDoc* doc = fpDocOpen(path.c_str());
    // Lifted before the checks, so that they and the close can allocate freely.
    trvSetAllocationLimit(-1);
    opened = doc != nullptr;
    if (!opened) {
      EXPECT_NE(trvGetError(), 0) << limit;
    }
    // After a failed open this closes a null pointer, which is allowed.
    fpDocClose(doc);
  }
  EXPECT_TRUE(opened);
}

}  // namespace
