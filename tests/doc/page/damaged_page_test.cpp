// Pages of damaged files that other readers show: a box that is no box is
// replaced and the page kept, a content stream without /Length runs to its
// endstream, and each repair is noted by page and key.
#include <gtest/gtest.h>

#include <string>

#include "core/objects/repair_notes.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_parse.h"
#include "list_nodes.h"
#include "open_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::OpenTest;
using folvo::test::PdfBuilder;
using DamagedPageTest = OpenTest;

const std::string kTwoSquares = "0 0 10 10 re f 20 20 5 5 re f";

// Catalog 1, page tree 2, page 3 with `pageEntries`, content stream 4.
PdfBuilder damagedPageFile(const std::string& pageEntries) {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R " + pageEntries + " >>")
      .stream(4, "<< >>", kTwoSquares)
      .trailer("/Root 1 0 R");
  return pdf;
}

bool sameBox(const FPRect& a, const FPRect& b) {
  return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

// The first repair note that holds `text`, or the empty text.
std::string noteWith(FPDoc* doc, const std::string& text) {
  for (int32_t i = 0; const char* note = fpDocRepairNote(doc, i); ++i)
    if (std::string(note).find(text) != std::string::npos) return note;
  return "";
}

TEST_F(DamagedPageTest, BoxesThatAreNoFiniteNumbersAreReplaced) {
  const FPRect media = {200, 0, 0, 100};
  const FPRect letter = {792, 0, 0, 612};
  const struct {
    const char* entries;
    FPRect media;
    FPRect crop;
    const char* note;
  } rows[] = {
      {"/MediaBox [0 0 100 200] /CropBox [0 0 nan 5]", media, media, "Page 1: /CropBox"},
      {"/MediaBox [0 0 100 200] /CropBox [1e38 -1e38 5 5]", media, media, "Page 1: /CropBox"},
      {"/MediaBox [0 0 100 200] /CropBox [-340000000000000000000000000000000000000.0 0 "
       "340000000000000000000000000000000000000.0 5]",
       media, media, "Page 1: /CropBox"},
      {"/MediaBox [0 0 nan 200] /CropBox [1 2 3 4]", letter, {4, 1, 2, 3}, "Page 1: /MediaBox"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.entries);
    auto doc = open(damagedPageFile(row.entries).build());
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    ASSERT_EQ(doc->pageCount, 1);
    FPPage* page = fpDocGetPage(doc.get(), 0);
    ASSERT_NE(page, nullptr) << trvGetErrorMsg();
    EXPECT_TRUE(sameBox(*fpPageGetMediaBox(page), row.media));
    EXPECT_TRUE(sameBox(*fpPageGetCropBox(page), row.crop));
    EXPECT_NE(noteWith(doc.get(), row.note), "");
    EXPECT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
    EXPECT_EQ(folvo::test::listNodes(page).size(), 2u);
    fpPageRelease(page);
  }
}

// A content stream without /Length (or with one that does not read) runs to
// its endstream (a line of the keyword, white space after it allowed); the
// page shows what it holds.
TEST_F(DamagedPageTest, ContentWithoutLengthRunsToItsEndstream) {
  const std::string good = damagedPageFile("/MediaBox [0 0 100 200]").build();
  const std::string length = "/Length " + std::to_string(kTwoSquares.size());
  const struct {
    const char* what;
    std::string text;
  } rows[] = {
      {"no /Length", folvo::test::replaced(good, length, "")},
      {"no /Length, white space after endstream",
       folvo::test::replaced(folvo::test::replaced(good, length, ""), "endstream\nendobj\n", "endstream \nendobj ")},
      {"a /Length that is a name", folvo::test::replaced(good, length, "/Length /x")},
      {"a /Length naming nothing", folvo::test::replaced(good, length, "/Length 99 0 R")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto doc = open(row.text);
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    FPPage* page = fpDocGetPage(doc.get(), 0);
    ASSERT_NE(page, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
    EXPECT_EQ(folvo::test::listNodes(page).size(), 2u);
    EXPECT_EQ(fpPageIsComplete(page), 1);
    EXPECT_NE(noteWith(doc.get(), "Object [4 0]: a stream without a /Length"), "");
    fpPageRelease(page);
  }
}

}  // namespace
