// Resizing a page: content and boxes scale about the MediaBox's lower-left
// corner, and only this page's boxes change.
#include "doc/page/page_resize.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/objects/dict_find.h"
#include "doc/content/vis_flags.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "doc/page/page_state.h"
#include "doc/page/rect_array.h"
#include "pages_fixture.h"
#include "save_test_support.h"
#include "support/page_oracle.h"

namespace folvo::test {
namespace {

class PageResizeTest : public SaveTest {
 protected:
  // The page's own box under `key` as a direct array; all zero without one.
  static FPRect ownBox(FPDict* dict, const char* key) {
    FPRect box{};
    const FPObj* own = fpDictFindStored(dict, key);
    EXPECT_TRUE(own && own->type == kObjArray) << key;
    if (own && own->type == kObjArray) {
      EXPECT_EQ(fpRectFromArrayObj(&box, own), 0);
    }
    return box;
  }

  // The boxes of the page's visual nodes, in list order.
  static std::vector<FPRect> boxes(FPPage* page) {
    std::vector<FPRect> found;
    for (VisObj* n = fpPageGetVisList(page, nullptr); n; n = n->next)
      if (fpVisIsVisual(n)) found.push_back(*fpVisGetBBox(n));
    return found;
  }
};

void expectRect(const FPRect& got, float left, float bottom, float right, float top) {
  EXPECT_FLOAT_EQ(got.left, left);
  EXPECT_FLOAT_EQ(got.bottom, bottom);
  EXPECT_FLOAT_EQ(got.right, right);
  EXPECT_FLOAT_EQ(got.top, top);
}

// The fixture's pages inherit MediaBox [0 0 300 400] from node 3: the
// resized page takes boxes of its own and the other page keeps the old size.
TEST_F(PageResizeTest, AnInheritedBoxIsLeftToTheOtherPages) {
  OpenDocPtr doc = open(pagesBuilder(2).build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPPage* page = fpDocGetPage(doc.get(), 0);
  ASSERT_NE(page, nullptr);
  const std::vector<FPRect> before = boxes(page);
  ASSERT_FALSE(before.empty());
  const FPRect text = before[0];

  ASSERT_EQ(fpPageResize(page, doc->select, 2, 0.5f), 0) << trvGetErrorMsg();
  expectRect(ownBox(page->dict, "MediaBox"), 0, 0, 600, 200);
  expectRect(ownBox(page->dict, "CropBox"), 0, 0, 600, 200);
  expectRect(page->mediaBox, 0, 0, 600, 200);
  expectRect(boxes(page).at(0), text.left * 2, text.bottom / 2, text.right * 2, text.top / 2);
  EXPECT_GT(fpPageIsModified(page), 0);

  FPDict* node = fpDocGetObj(doc.get(), fpObjKeyMake(3, 0))->v.dict;
  expectRect(ownBox(node, "MediaBox"), 0, 0, 300, 400);
  FPPage* other = fpDocGetPage(doc.get(), 1);
  ASSERT_NE(other, nullptr);
  expectRect(other->mediaBox, 0, 0, 300, 400);
  fpPageRelease(other);
  fpPageRelease(page);

  // The saved file shows the scaled page beside the other at its old size.
  ASSERT_FALSE(saved(doc.get()).empty()) << trvGetErrorMsg();
  EXPECT_TRUE(qpdfChecks(dir_ / "out.pdf"));
  OpenDocPtr copy(fpDocOpen((dir_ / "out.pdf").c_str()));
  ASSERT_NE(copy, nullptr) << trvGetErrorMsg();
  for (int32_t i : {0, 1}) {
    FPPage* reopened = fpDocGetPage(copy.get(), i);
    ASSERT_NE(reopened, nullptr);
    expectRect(reopened->mediaBox, 0, 0, i == 0 ? 600 : 300, i == 0 ? 200 : 400);
    expectRect(boxes(reopened).at(0), i == 0 ? text.left * 2 : text.left, i == 0 ? text.bottom / 2 : text.bottom,
               i == 0 ? text.right * 2 : text.right, i == 0 ? text.top / 2 : text.top);
    fpPageRelease(reopened);
  }
  const auto texts = pageTexts(dir_ / "out.pdf");
  ASSERT_TRUE(texts);
  // The page is turned and stretched: pdftotext breaks the words apart.
  std::string first = texts->at(0);
  std::erase_if(first, [](unsigned char c) { return std::isspace(c); });
  EXPECT_EQ(first, "Page1");
}

// Boxes of the page's own are scaled in place about the MediaBox's corner;
// an object wholly outside the MediaBox stays where it is.
TEST_F(PageResizeTest, OwnBoxesScaleAboutTheMediaBoxCorner) {
  PdfBuilder builder = pagesBuilder(1, "/MediaBox [100 100 400 500] /CropBox [150 150 350 450]");
  builder.stream(30, "<< >>", "0 0 10 10 re f 200 200 20 20 re f");
  OpenDocPtr doc = open(builder.build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPPage* page = fpDocGetPage(doc.get(), 0);
  ASSERT_NE(page, nullptr);
  const FPObj* media = fpDictFindStored(page->dict, "MediaBox");
  const std::vector<FPRect> before = boxes(page);
  ASSERT_EQ(before.size(), 2u);

  ASSERT_EQ(fpPageResize(page, nullptr, 2, 3), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpDictFindStored(page->dict, "MediaBox"), media);
  expectRect(ownBox(page->dict, "MediaBox"), 100, 100, 700, 1300);
  expectRect(ownBox(page->dict, "CropBox"), 200, 250, 600, 1150);
  expectRect(page->cropBox, 200, 250, 600, 1150);
  const std::vector<FPRect> after = boxes(page);
  ASSERT_EQ(after.size(), 2u);
  expectRect(after[0], before[0].left, before[0].bottom, before[0].right, before[0].top);
  expectRect(after[1], 300, 400, 340, 460);
  fpPageClearModified(page);
  fpPageRelease(page);
}

TEST_F(PageResizeTest, ScalesThatAreNotPositiveChangeNothing) {
  OpenDocPtr doc = open(pagesBuilder(1).build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPPage* page = fpDocGetPage(doc.get(), 0);
  ASSERT_NE(page, nullptr);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float bad[][2] = {{0, 1}, {1, -2}, {nan, 1}, {1, std::numeric_limits<float>::infinity()}};
  for (const auto& scale : bad) EXPECT_EQ(fpPageResize(page, nullptr, scale[0], scale[1]), kErrOutOfRange);
  // Nor may a page grow beyond what a page can be.
  const float huge[][2] = {{1e30f, 1e30f}, {1e6f, 1}, {1, 1000}};
  for (const auto& scale : huge) {
    EXPECT_EQ(fpPageResize(page, nullptr, scale[0], scale[1]), kErrOutOfRange);
    EXPECT_NE(std::string(trvGetErrorMsg()).find("Resized page is too large"), std::string::npos) << trvGetErrorMsg();
  }
  EXPECT_EQ(fpDictFindStored(page->dict, "MediaBox"), nullptr);
  EXPECT_EQ(fpPageIsModified(page), 0);
  EXPECT_EQ(fpPageResize(nullptr, nullptr, 1, 1), kErrTypeCheck);
  fpPageRelease(page);
}

// Opened without the owner password, with no right to change pages.
TEST_F(PageResizeTest, AProtectedDocumentRefusesTheResize) {
  const std::filesystem::path plain = dir_ / "plain.pdf", secret = dir_ / "secret.pdf";
  writeFile(plain, pagesBuilder(1).build());
  ASSERT_EQ(shellStatus("qpdf --allow-weak-crypto --encrypt '' owner 128 --use-aes=n --modify=none --assemble=n -- " +
                        quoted(plain.string()) + " " + quoted(secret.string())),
            0);
  OpenDocPtr doc(fpDocOpen(secret.c_str()));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPPage* page = fpDocGetPage(doc.get(), 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(fpPageResize(page, nullptr, 2, 2), kErrPermissionDenied);
  EXPECT_EQ(fpDictFindStored(page->dict, "MediaBox"), nullptr);
  EXPECT_EQ(fpPageIsModified(page), 0);
  fpPageRelease(page);
}

}  // namespace
}  // namespace folvo::test
