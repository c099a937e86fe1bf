// Files cut short (an interrupted download or copy): the table, the
// trailer or startxref lost at the end, or a cut inside the last objects.
// The directory is rebuilt from the objects the file still holds, the pages
// whose objects are whole open, and a save writes a complete file.
#include <gtest/gtest.h>

#include <string>

#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/write/save.h"
#include "open_test_support.h"
#include "page_contents_run.h"
#include "support/pdf_builder.h"
#include "support/pdf_oracle.h"
#include "support/shell.h"
#include "support/xref_stream_builder.h"

namespace {

using folvo::test::OpenTest;
using folvo::test::PdfBuilder;
using folvo::test::XrefStreamBuilder;
using folvo::test::replaced;

// Catalog 1, page tree 2 over pages 3 to 5, their contents 6 to 8 (the last
// page's content is the file's last object), Info 9.
PdfBuilder threePages() {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
  for (int page = 0; page < 3; ++page)
    pdf.object(3 + page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents " +
                             std::to_string(6 + page) + " 0 R >>");
  for (int page = 0; page < 3; ++page)
    pdf.stream(6 + page, "<<>>", "0 0 " + std::to_string(10 * (page + 1)) + " 10 re f");
  pdf.object(9, "<< /Title (Cut) >>").trailer("/Root 1 0 R /Info 9 0 R");
  return pdf;
}

// `text` up to (not including) the first `marker` at or after `from`.
std::string cutBefore(const std::string& text, const std::string& marker, std::size_t from = 0) {
  const std::size_t at = text.find(marker, from);
  EXPECT_NE(at, std::string::npos) << marker;
  return text.substr(0, at);
}

// Where the last classic table starts.
std::size_t lastTable(const std::string& text) { return text.rfind("\nxref\n") + 1; }

class XrefCutTest : public OpenTest {
 protected:
  // The decoded contents of every page of `doc` (its streams joined by
  // "|"), in page order.
  static std::vector<std::string> pageContents(FPDoc* doc) {
    std::vector<std::string> contents;
    for (int32_t i = 0; i < fpDocGetPageCount(doc); ++i) {
      FPPage* page = fpDocGetPage(doc, i);
      if (!page) {
        contents.push_back("<no page>");
        continue;
      }
      std::string text;
      folvo::test::runPageContents(page, [&text](FPStream* stream) {
        if (!text.empty()) text += "|";
        if (fpStreamReset(stream) != 0) return;
        char block[4096];
        for (long got; (got = fpStreamRead(stream, block, sizeof block)) > 0;) text.append(block, got);
        fpStreamClose(stream);
      });
      contents.push_back(text);
      fpPageRelease(page);
    }
    return contents;
  }
};

// Cut where other readers still show every page: the table, the trailer or
// startxref lost; the rebuilt directory finds every object, the catalog
// and, while it stands, the trailer (with /Info).
TEST_F(XrefCutTest, LostTableOrTrailerRebuildsEveryObject) {
  const std::string whole = threePages().build();
  const std::size_t table = lastTable(whole);
  struct Row {
    const char* what;
    std::string text;
    bool keepsInfo;
  } rows[] = {
      {"before the table", whole.substr(0, table), false},
      {"inside the table", whole.substr(0, table + 30), false},
      {"inside the trailer", cutBefore(whole, "/Info", table), false},
      {"before startxref", cutBefore(whole, "startxref", table), true},
      {"before the offset", cutBefore(whole, "startxref", table) + "startxref\n", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto doc = open(row.text);
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(pageContents(doc.get()),
              (std::vector<std::string>{"0 0 10 10 re f", "0 0 20 10 re f", "0 0 30 10 re f"}));
    EXPECT_EQ(fpXrefGetInfo(doc.get()) == fpObjKeyMake(9, 0), row.keepsInfo);
  }
}

// Cut inside the last objects: a page whose object is lost is passed over,
// a content stream cut short keeps the data the file holds.
TEST_F(XrefCutTest, PagesWhoseObjectsStandOpen) {
  PdfBuilder lastPageLast;
  lastPageLast.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 >>")
      .stream(3, "<<>>", "0 0 10 10 re f")
      .object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 3 0 R >>")
      .object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 3 0 R >>")
      .trailer("/Root 1 0 R");
  const std::string pageCut = lastPageLast.build();
  const std::string streamCut = threePages().build();
  const std::size_t lastData = streamCut.find("0 0 30 10 re f");
  struct Row {
    const char* what;
    std::string text;
    std::vector<std::string> contents;
  } rows[] = {
      {"inside the last page", cutBefore(pageCut, "/MediaBox", pageCut.find("5 0 obj")), {"0 0 10 10 re f"}},
      {"after the last page's header", cutBefore(pageCut, "<<", pageCut.find("5 0 obj")), {"0 0 10 10 re f"}},
      {"inside the last content stream", streamCut.substr(0, lastData + 9),
       {"0 0 10 10 re f", "0 0 20 10 re f", "0 0 30 10"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto doc = open(row.text);
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(pageContents(doc.get()), row.contents);
  }
}

// An update cut short: its table and trailer are lost, the last whole
// trailer of the file (the first section's) stands in, and the update's
// objects win over the older ones.
TEST_F(XrefCutTest, AnUpdateCutShortKeepsTheOlderTrailerAndTheNewerObjects) {
  // The new content is long enough that the older trailer lies well away
  // from the end of the file.
  const std::string content = "0 0 99 10 re f\n" + std::string(3000, '%');
  PdfBuilder updated = threePages();
  updated.update("/Root 1 0 R /Info 9 0 R").stream(6, "<<>>", content);
  const std::string whole = updated.build();
  auto doc = open(whole.substr(0, lastTable(whole)));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(pageContents(doc.get())[0], content);
  EXPECT_EQ(fpXrefGetInfo(doc.get()), fpObjKeyMake(9, 0)) << "the older trailer's /Info";
}

// An update cut before its table after a complete file (its startxref and
// trailer whole): the objects after that startxref are the newest.
TEST_F(XrefCutTest, ObjectsAfterTheLastStartxrefAreTheNewest) {
  const std::string update = "6 0 obj\n<< /Length 14 >>\nstream\n0 0 77 10 re f\nendstream\nendobj\n";
  auto doc = open(threePages().build() + update + "xref\n0 1\n0000000000 65535 f \n");
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(pageContents(doc.get()), (std::vector<std::string>{"0 0 77 10 re f", "0 0 20 10 re f", "0 0 30 10 re f"}));
  EXPECT_EQ(fpXrefGetInfo(doc.get()), fpObjKeyMake(9, 0)) << "the complete file's trailer";
  EXPECT_TRUE(fpXrefIsCutShort(doc.get()));
  // Comments after the end of a complete file are no update.
  doc = open(threePages().build() + "% 1 0 obj in a comment\n");
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_FALSE(fpXrefIsCutShort(doc.get()));
}

// An update cut inside its new definition of a page: the earlier, whole
// definition stands.
TEST_F(XrefCutTest, ALastObjectCutShortGivesWayToItsEarlierDefinition) {
  auto doc = open(threePages().build() + "3 0 obj\n<< /Type /Page /Parent 2 0 R /Conte");
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(pageContents(doc.get()), (std::vector<std::string>{"0 0 10 10 re f", "0 0 20 10 re f", "0 0 30 10 re f"}));
}

// A trailer that names a catalog the cut took: the last catalog found in
// the file stands in.
TEST_F(XrefCutTest, ATrailerWhoseCatalogIsLostTakesTheOneFound) {
  PdfBuilder moved = threePages();
  moved.update("/Root 10 0 R /Info 9 0 R").object(10, "<< /Type /Catalog /Pages 2 0 R /Lang (en) >>");
  std::string text = moved.build();
  // The update's catalog is cut away, its trailer kept at the end.
  const std::size_t catalog = text.find("10 0 obj");
  text = text.substr(0, catalog) + text.substr(text.find("endobj", catalog) + 7);
  auto doc = open(text.substr(0, text.rfind("startxref")));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpXrefGetRoot(doc.get()), fpObjKeyMake(1, 0));
  EXPECT_EQ(fpDocGetPageCount(doc.get()), 3);
}

// A file of object streams cut before its cross-reference stream: no
// trailer remains and the catalog lies inside an object stream.
TEST_F(XrefCutTest, ObjectStreamsWithoutTheirCrossReferenceStream) {
  XrefStreamBuilder pdf;
  pdf.streamed(10, 1, "<< /Type /Catalog /Pages 2 0 R >>")
      .streamed(10, 2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>")
      .trailer("/Root 1 0 R");
  const std::string whole = pdf.build();
  const std::size_t xrefStream = whole.rfind(" 0 obj", whole.find("/XRef"));
  auto doc = open(whole.substr(0, whole.rfind('\n', xrefStream) + 1));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpXrefGetRoot(doc.get()), fpObjKeyMake(1, 0));
  EXPECT_EQ(fpDocGetPageCount(doc.get()), 1);
}

// What the cut leaves nothing to open from is refused as before.
TEST_F(XrefCutTest, NothingToOpenIsRefused) {
  PdfBuilder noCatalog;
  noCatalog.object(1, "42").trailer("/Root 1 0 R");
  struct Row {
    const char* what;
    std::string text;
    const char* message;
  } rows[] = {
      {"only the header", "%PDF-1.4\n", "Document trailer is corrupt"},
      {"no catalog", "%PDF-1.4\n1 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n",
       "Document trailer is corrupt"},
      {"no trailer and no catalog", replaced(noCatalog.build(), "trailer", "trailor"), "Bad trailer section"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(open(row.text), nullptr);
    EXPECT_EQ(trvGetError(), kErrUnexpectedFormat);
    EXPECT_STREQ(trvGetErrorMsg(), row.message);
  }
}

// Saved, a cut file is whole again: qpdf checks it clean and counts the
// pages it showed; a lost page leaves the tree, a lost content stream its
// page (which stays, blank).
TEST_F(XrefCutTest, SavingWritesACompleteFile) {
  if (!folvo::test::qpdfAvailable()) GTEST_SKIP() << "qpdf not installed";
  const std::string whole = threePages().build();
  PdfBuilder lastPageLast;
  lastPageLast.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [5 0 R 6 0 R] >>")
      .object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>")
      .stream(5, "<<>>", "0 0 10 10 re f")
      .stream(6, "<<>>", "0 0 20 20 re f")
      .object(7, "<< /Info (cut away) >>")
      .trailer("/Root 1 0 R /Info 7 0 R");
  const std::string twoPages = lastPageLast.build();
  struct Row {
    const char* what;
    std::string text;
    std::vector<std::string> contents;
  } rows[] = {
      {"inside the table", whole.substr(0, lastTable(whole) + 20),
       {"0 0 10 10 re f", "0 0 20 10 re f", "0 0 30 10 re f"}},
      {"inside a content stream's dictionary", whole.substr(0, whole.find("7 0 obj") + 10), {"0 0 10 10 re f", "", ""}},
      {"inside a page, the contents after it lost too", whole.substr(0, whole.find("5 0 obj") + 12), {"", ""}},
      {"inside the second of a page's streams, Info lost", twoPages.substr(0, twoPages.find("6 0 obj") + 3),
       {"0 0 10 10 re f", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto doc = open(row.text);
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(pageContents(doc.get()), row.contents);
    const auto out = dir_ / "saved.pdf";
    ASSERT_EQ(fpDocSave(out.c_str(), doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
    const auto check = folvo::test::runCommand("qpdf --check " + folvo::test::shellQuote(out.string()));
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(folvo::test::runQpdf({"--show-npages"}, out).value_or(""), std::to_string(row.contents.size()) + "\n");
  }
}

}  // namespace
