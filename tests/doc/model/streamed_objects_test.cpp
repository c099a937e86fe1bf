// Files whose cross-reference names streams: a hybrid file (a classic table
// whose trailer names /XRefStm) opens only when every object its trailer
// reaches is listed; otherwise it is refused for what it is, never opened
// with its pages or its outline missing. Real hybrid files of the corpus
// open with every page or are refused so.
#include "doc/model/streamed_objects.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "open_test_support.h"
#include "support/corpus_manifest.h"
#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

constexpr const char* kRefused = "Cross-reference streams and object streams are not read";

// One page; `catalogExtra` in the catalog, `trailerExtra` in the trailer.
// Object 9 is named by nothing the file defines unless `withNine`.
PdfBuilder onePageWithNine(const std::string& catalogExtra, const std::string& trailerExtra, bool withNine) {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R " + catalogExtra + " >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>")
      .trailer("/Root 1 0 R " + trailerExtra);
  if (withNine) pdf.object(9, "<< /Type /Outlines >>");
  return pdf;
}

using StreamedObjectsTest = OpenTest;

TEST_F(StreamedObjectsTest, HybridFilesOpenOnlyWhole) {
  const struct {
    const char* what;
    PdfBuilder pdf;
    bool opens;
  } rows[] = {
      {"hybrid, every object listed", onePageWithNine("/Outlines 9 0 R", "/XRefStm 4000", true), true},
      {"hybrid, the outline only in an object stream", onePageWithNine("/Outlines 9 0 R", "/XRefStm 4000", false), false},
      {"hybrid, the page tree only in an object stream",
       PdfBuilder().object(1, "<< /Type /Catalog /Pages 2 0 R >>").trailer("/Root 1 0 R /XRefStm 4000"), false},
      {"hybrid, the catalog only in an object stream",
       PdfBuilder().object(2, "<< /Type /Pages /Kids [] /Count 0 >>").trailer("/Root 1 0 R /XRefStm 4000"), false},
      // A classic file's reference to nothing is the null object.
      {"classic, a dangling reference", onePageWithNine("/Outlines 9 0 R", "", false), true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    OpenDocPtr doc = open(row.pdf.build());
    if (row.opens) {
      ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
      EXPECT_EQ(doc->pageCount, 1);
      EXPECT_EQ(doc->xrefRepaired, 0);
    } else {
      EXPECT_EQ(doc, nullptr);
      EXPECT_EQ(trvGetError(), kErrUnexpectedFormat);
      EXPECT_STREQ(trvGetErrorMsg(), kRefused);
    }
  }
}

// A hybrid file whose newest table leaves out an object the file holds
// (an update lists it as free): the rebuild from the object headers finds
// it, and the file opens whole.
TEST_F(StreamedObjectsTest, AnObjectTheTableLeavesOutIsFoundByTheRebuild) {
  PdfBuilder pdf = onePageWithNine("/Outlines 9 0 R", "", true);
  pdf.update("/Root 1 0 R /XRefStm 4000").freeEntry(9, 1).object(4, "4");
  OpenDocPtr doc = open(pdf.build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(doc->xrefRepaired, 1);
  EXPECT_EQ(doc->pageCount, 1);
}

TEST(StreamedObjectsCorpus, HybridFilesOpenWithEveryPageOrAreRefused) {
  if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
  EngineScope engine;
  int hybrids = 0;
  for (const CorpusFile& file : corpusFiles()) {
    if (!file.classic || !file.xrefStream || file.encrypted()) continue;
    SCOPED_TRACE(file.path);
    ++hybrids;
    trvClearError();
    OpenDocPtr doc(fpDocOpen(file.full().c_str()));
    if (doc) {
      EXPECT_EQ(doc->pageCount, file.pages);
    } else {
      EXPECT_STREQ(trvGetErrorMsg(), kRefused);
    }
  }
  EXPECT_GT(hybrids, 0);
}

}  // namespace
}  // namespace folvo::test
