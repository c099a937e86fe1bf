/*
 * Opens small PDFs built in memory and checks what the engine makes of their page trees: which
 * pages are counted, what each inherits, and how damaged trees are put right. Most tests describe
 * a tree as text objects, load it through the fixture, then read the document's page count and
 * references or a loaded page's boxes, rotation and resources. The repair tests also save the
 * document and open the copy, so that a repair has to survive being written. Later tests cover
 * page reference counts, the page setters and the parent link. Loaded pages belong to the open
 * document and are released before it goes.
 */
#include "doc/page/page_tree.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/objects/array.h"
#include "core/base/buffer.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "doc/model/change_state.h"
#include "core/objects/dict_find.h"
#include "doc/page/doc_pages.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_inherit_internal.h"
#include "doc/page/page_resources.h"
#include "doc/page/page_state.h"
#include "doc/write/save.h"
#include "open_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::OpenTest;
using folvo::test::PdfBuilder;

// Expected edges in the order a PDF box array writes them. FPRect's own brace order differs, with
// the left and right edges second and fourth, so the two initialisers can't be swapped.
struct Box {
  float left, bottom, right, top;
};

// Compares exactly, without a tolerance. That works because expected values are either exactly
// representable, such as 200.5 and 30.25, or the same float literals that were passed in.
void expectBox(const FPRect* rect, Box box) {
  EXPECT_EQ(rect->left, box.left);
  EXPECT_EQ(rect->bottom, box.bottom);
  EXPECT_EQ(rect->right, box.right);
  EXPECT_EQ(rect->top, box.top);
}

// A catalog and a root /Pages node (object 2) with `rootEntries`, whose kids
// are `kids`, with /Count `count` (none when negative); the caller adds the
// page objects.
PdfBuilder tree(const std::string& kids, int count, const std::string& rootEntries = "") {
  // The kids text is pasted in as it stands, so a test can pass references to absent objects or a
  // literal null. Objects 1 and 2 are taken; callers number their own from 3.
  PdfBuilder pdf;
  const std::string countEntry = count >= 0 ? "/Count " + std::to_string(count) : "";
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [" + kids + "] " + countEntry + " " + rootEntries + " >>")
      .trailer("/Root 1 0 R");
  return pdf;
}

// Holds one open document and the pages borrowed from it. A test that calls fpDocGetPage directly
// must do its own releasing, because TearDown knows just the pages that came through page().
class PageTreeTest : public OpenTest {
 protected:
  // Opens the fixture and loads page `index` (released by TearDown).
  FPPage* page(int index) {
    // A failed load returns null and is not recorded, so TearDown has nothing to release for it.
    FPPage* loaded = fpDocGetPage(doc_.get(), index);
    if (loaded) loaded_.push_back(loaded);
    return loaded;
  }
  void TearDown() override {
    // Pages go first, since releasing one still touches its document: the last release of the
    // current page clears the document's currentPage. The base fixture is torn down after both.
    for (FPPage* loaded : loaded_) fpPageRelease(loaded);
    doc_.reset();
    OpenTest::TearDown();
  }
  bool load(const PdfBuilder& pdf) {
    // Loading again replaces the previous document, so a test that loops over rows has to release
    // its pages before the next call.
    doc_ = open(pdf.build());
    return doc_ != nullptr;
  }
  folvo::OpenDocPtr doc_;
  std::vector<FPPage*> loaded_;
};

// Two levels of /Pages above two leaves: the first page has no entries of its own, the second
// overrides some, so each value shows which level it came from.
TEST_F(PageTreeTest, PagesInheritBoxesRotationAndResources) {
  PdfBuilder pdf = tree("3 0 R", 2, "/MediaBox [0 0 500 600] /Rotate 90 /Resources << /Font << /F1 9 0 R >> >>");
  pdf.object(3, "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /CropBox [10 10 400 500]"
                " /Resources << /Font << /F2 9 0 R >> >> >>")
      .object(4, "<< /Type /Page /Parent 3 0 R >>")
      .object(5, "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200.5 300] /Rotate -90"
                 " /Resources << /XObject << /X1 8 0 R >> >> >>")
      .object(8, "<< /Subtype /Form >>")
      .object(9, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  ASSERT_TRUE(load(pdf)) << trvGetErrorMsg();
  ASSERT_EQ(doc_->pageCount, 2);
  FPPage* first = page(0);
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  expectBox(fpPageGetMediaBox(first), {0, 0, 500, 600});
  expectBox(fpPageGetCropBox(first), {10, 10, 400, 500});
  EXPECT_EQ(first->rotation, 1);
  // A quarter turn swaps the sides: the inherited MediaBox is 500 by 600, so the quad space is 600
  // by 500. The CropBox, 390 by 490, plays no part in it.
  EXPECT_EQ(first->quadSpace->width, 600);
  EXPECT_EQ(first->quadSpace->height, 500);
  EXPECT_NE(fpPageGetFont(first, "F2"), nullptr) << "the nearest resources are inherited";
  EXPECT_NE(fpPageGetFont(first, "F1"), nullptr) << "the root's are searched after them";

  FPPage* second = page(1);
  ASSERT_NE(second, nullptr);
  expectBox(fpPageGetMediaBox(second), {0, 0, 200.5f, 300});
  EXPECT_EQ(second->rotation, 3);
  FPDict* found = nullptr;
  FPObj* font = fpPageLookupResource(second, "Font", "F1", &found);
  ASSERT_NE(font, nullptr) << "found in an ancestor's resources";
  EXPECT_EQ(font->type, kObjDict);
  // The second page's own resources hold just an XObject entry, so F1 comes from an ancestor, and
  // the out parameter reports the dictionary where it was found.
  EXPECT_NE(found, second->resources);
  // Object 8 is a plain dictionary. The typed getter refuses it, while fpPageFindResourceDict
  // below still finds the entry because it doesn't ask for a stream.
  EXPECT_EQ(fpPageGetXObject(second, "X1"), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "XObject must be a stream");
  EXPECT_EQ(fpPageLookupResource(second, "Font", "F3", nullptr), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "No such Font 'F3' in resource");
  EXPECT_NE(fpPageFindResourceDict(second, "XObject", "X1"), nullptr);
  EXPECT_EQ(fpPageFindResourceDict(second, "XObject", "X2"), nullptr);
  // The reverse lookup, from object to name. The page stores the reference 8 0 R while the
  // argument is the loaded object, so the match has to go through the object's key.
  FPObj* form = fpDocGetObj(doc_.get(), fpObjKeyMake(8, 0));
  FPName* name = fpPageFindResource(second, "XObject", form);
  ASSERT_NE(name, nullptr) << "a reference to the dictionary's key matches";
  EXPECT_STREQ(name->text, "X1");
}

TEST_F(PageTreeTest, MissingAndMalformedBoxes) {
  // Each row gives a page's box entries and the two boxes expected. With neither box the page is
  // 612 by 792. An empty MediaBox takes the CropBox, but a malformed one falls back to 612 by 792
  // and leaves a valid CropBox alone. A CropBox that is missing, short or of the wrong type takes
  // the MediaBox. The last row reaches its array through a reference.
  struct Row {
    const char* entries;
    Box media;
    Box crop;
  } rows[] = {
      {"", {0, 0, 612, 792}, {0, 0, 612, 792}},
      {"/MediaBox [0 0 0 0] /CropBox [0 0 300 400]", {0, 0, 300, 400}, {0, 0, 300, 400}},
      {"/MediaBox [0 0 100 200] /CropBox [0 0 1]", {0, 0, 100, 200}, {0, 0, 100, 200}},
      {"/MediaBox [0 0 100 200] /CropBox (junk)", {0, 0, 100, 200}, {0, 0, 100, 200}},
      {"/MediaBox [0 0 100 /x] /CropBox [1 2 3 4]", {0, 0, 612, 792}, {1, 2, 3, 4}},
      {"/MediaBox 7 0 R", {-10, -20, 30.25f, 40}, {-10, -20, 30.25f, 40}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.entries);
    PdfBuilder pdf = tree("3 0 R", 1);
    pdf.object(3, std::string("<< /Type /Page /Parent 2 0 R ") + row.entries + " >>")
        .object(7, "[-10 -20 30.25 40]");
    ASSERT_TRUE(load(pdf)) << trvGetErrorMsg();
    FPPage* loaded = fpDocGetPage(doc_.get(), 0);
    ASSERT_NE(loaded, nullptr) << trvGetErrorMsg();
    expectBox(fpPageGetMediaBox(loaded), row.media);
    expectBox(fpPageGetCropBox(loaded), row.crop);
    fpPageRelease(loaded);
  }
}

TEST_F(PageTreeTest, RotationCodes) {
  // The code counts quarter turns modulo four: 450 is five turns and gives 1, and -90 gives 3. An
  // angle that is no multiple of 90, a name or a real number gives 0.
  struct Row {
    const char* rotate;
    int code;
  } rows[] = {{"0", 0},   {"90", 1},  {"180", 2}, {"270", 3},     {"-90", 3},   {"-180", 2}, {"-270", 1},
              {"450", 1}, {"720", 0}, {"45", 0},  {"/Ninety", 0}, {"7 0 R", 1}, {"90.0", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rotate);
    PdfBuilder pdf = tree("3 0 R", 1);
    pdf.object(3, std::string("<< /Type /Page /Parent 2 0 R /Rotate ") + row.rotate + " >>").object(7, "90");
    ASSERT_TRUE(load(pdf)) << trvGetErrorMsg();
    FPPage* loaded = fpDocGetPage(doc_.get(), 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->rotation, row.code);
    // Cleared so that the check below sees just what fpPageGetRotation reports, not an error left
    // by the load.
    trvClearError();
    fpPageGetRotation(loaded);
    // The row "7 0 R" counts as an integer because object 7 holds 90. The row "45" does too: its
    // code is 0, yet it raises no type error.
    bool integer = row.rotate[0] != '/' && std::string(row.rotate).find('.') == std::string::npos;
    EXPECT_EQ(trvGetError(), integer ? 0 : kErrTypeCheck);
    fpPageRelease(loaded);
  }
}

TEST_F(PageTreeTest, CountIsCorrectedToThePagesFound) {
  // The declared /Count is too high, too low, right, zero or absent, and the kids found win each
  // time. Page objects start at 10, so pageRefs can be checked for kid order as well as number.
  struct Row {
    int declared;
    int pages;
  } rows[] = {{10, 8}, {1, 3}, {3, 3}, {0, 2}, {-1, 2}};  // -1: no /Count at all
  for (const Row& row : rows) {
    SCOPED_TRACE(row.declared);
    std::string kids;
    for (int i = 0; i < row.pages; ++i) kids += std::to_string(10 + i) + " 0 R ";
    PdfBuilder pdf = tree(kids, row.declared);
    for (int i = 0; i < row.pages; ++i) pdf.object(10 + i, "<< /Type /Page /Parent 2 0 R >>");
    ASSERT_TRUE(load(pdf)) << trvGetErrorMsg();
    EXPECT_EQ(doc_->pageCount, row.pages);
    EXPECT_EQ(fpDocGetPageCount(doc_.get()), row.pages);
    for (int i = 0; i < row.pages; ++i) EXPECT_EQ(doc_->pageRefs[i], fpObjKeyMake(10 + i, 0));
  }
}

TEST_F(PageTreeTest, OddNodesAreSkippedOrTakenAsPages) {
  // A missing kid, a null kid, a leaf without /Type, an unknown type and an
  // empty intermediate node.
  PdfBuilder pdf = tree("3 0 R 99 0 R null 4 0 R 5 0 R 6 0 R", 6);
  pdf.object(3, "<< /Type /Page /Parent 2 0 R >>")
      .object(4, "<< /Parent 2 0 R /MediaBox [0 0 10 10] >>")
      .object(5, "<< /Type /Template /Parent 2 0 R >>")
      .object(6, "<< /Type /Pages /Parent 2 0 R /Kids [] /Count 0 >>");
  ASSERT_TRUE(load(pdf)) << trvGetErrorMsg();
  ASSERT_EQ(doc_->pageCount, 2);
  EXPECT_EQ(doc_->pageRefs[1], fpObjKeyMake(4, 0));
  FPPage* untyped = page(1);
  ASSERT_NE(untyped, nullptr) << trvGetErrorMsg();
  expectBox(fpPageGetMediaBox(untyped), {0, 0, 10, 10});
}

// A catalog whose /Pages names a page: the page's /Parent chain gives the
// real root when there is one; otherwise the page is the whole tree, with no
// /Count written into it.
TEST_F(PageTreeTest, APageStandingAsTheRootIsPutRight) {
  // In each row the catalog names object 3, a page. The root moves to object 2 when that is a
  // /Pages node, even if its own /Parent points back at itself, where the climb has to stop. With
  // no parent, or a parent that is itself a page, object 3 stays the root.
  struct Row {
    const char* name;
    std::string parent;  // object 2
    std::string page;    // object 3
    int root;            // catalog's /Pages after the open
  } rows[] = {
      {"parent is the root", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "<< /Type /Page /Parent 2 0 R >>", 2},
      {"no parent", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "<< /Type /Page >>", 3},
      {"parent is a page", "<< /Type /Page /Parent 3 0 R >>", "<< /Type /Page /Parent 2 0 R >>", 3},
      {"parent loop", "<< /Type /Pages /Kids [3 0 R] /Parent 2 0 R >>", "<< /Type /Page /Parent 2 0 R >>", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 3 0 R >>").object(2, row.parent).object(3, row.page).trailer("/Root 1 0 R");
    ASSERT_TRUE(load(pdf)) << trvGetErrorMsg();
    EXPECT_EQ(doc_->pageCount, 1);
    FPObj* root = fpDictFindStored(doc_->catalog, "Pages");
    ASSERT_EQ(root->type, kObjRef);
    EXPECT_EQ(root->v.key, fpObjKeyMake(row.root, 0));
    FPDict* page = fpObjResolveDict(doc_.get(), root);
    if (row.root == 3) {
      EXPECT_EQ(fpDictFindStored(page, "Count"), nullptr);
    }
  }
}

// A catalog whose /Pages names an object that loads nothing opens without
// pages; a new empty tree node takes the root's place, so that a saved copy
// opens again rather than naming a null root.
TEST_F(PageTreeTest, ARootThatLoadsNothingBecomesAnEmptyNode) {
  // Object 2 is never defined. Object 3 names it as /Parent, yet isn't gathered as a page, because
  // there is no root node to collect it.
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>").object(3, "<< /Type /Page /Parent 2 0 R >>").trailer("/Root 1 0 R");
  ASSERT_TRUE(load(pdf)) << trvGetErrorMsg();
  EXPECT_EQ(doc_->pageCount, 0);
  FPObj* root = fpDictFindStored(doc_->catalog, "Pages");
  ASSERT_EQ(root->type, kObjRef);
  // The new node has a key of its own; the number that loaded nothing is not filled in.
  EXPECT_NE(root->v.key, fpObjKeyMake(2, 0));
  FPDict* node = fpObjResolveDict(doc_.get(), root);
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(fpDictFindStored(node, "Type")->v.name->text, "Pages");
  EXPECT_EQ(fpArrayCount(fpDictFindStored(node, "Kids")->v.array), 0);
  EXPECT_EQ(fpDictFindStored(node, "Count")->v.integer, 0);

  const std::string saved = (dir_ / "saved.pdf").string();
  ASSERT_EQ(fpDocSave(saved.c_str(), doc_.get(), 0, 0, 0), 0) << trvGetErrorMsg();
  folvo::OpenDocPtr reopened(fpDocOpen(saved.c_str()));
  ASSERT_NE(reopened, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(reopened->pageCount, 0);
}

// Trees other readers read although they loop, lost their /Kids or hold
// what is no node: the walk cuts a loop at the node met again, takes the
// kids of a node without /Kids from the /Parent of the objects, and passes
// over a kid that is no node, and makes a page written inline in /Kids an
// object; each repair is noted, and a saved copy holds a sound tree of the
// pages found.
TEST_F(PageTreeTest, DamagedTreesOpenWithThePagesTheyHold) {
  // Object 4 is a sound page in each row, so the count shows what else was saved. Without a usable
  // /Kids, objects 3 and 4 are both found by their /Parent, giving 2. In the number row, object 3
  // is a page but neither a kid nor a child by /Parent, so the count is 1. The inline row gives 3:
  // two dictionaries written in /Kids, one of them without /Type, and object 4.
  struct Row {
    const char* name;
    std::string root;   // object 2
    std::string other;  // object 3
    int pages;
    const char* note;
  } rows[] = {
      {"kids loop", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 1 >>", "<< /Type /Pages /Kids [2 0 R] >>", 1,
       "the loop is cut"},
      {"self loop", "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 1 >>", "<< /Type /Page >>", 1, "the loop is cut"},
      {"kids not an array", "<< /Type /Pages /Kids 5 /Count 1 >>", "<< /Type /Page /Parent 2 0 R >>", 2,
       "has no /Kids"},
      {"no kids", "<< /Type /Pages /Count 2 >>", "<< /Type /Page /Parent 2 0 R >>", 2, "has no /Kids"},
      {"kid is a number", "<< /Type /Pages /Kids [3 4 0 R] /Count 1 >>", "<< /Type /Page >>", 1, "is no node"},
      {"kid is a string", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 1 >>", "(page)", 1, "is no node"},
      {"pages written inline",
       "<< /Type /Pages /Kids [<< /Type /Page /Parent 2 0 R >> 4 0 R << /Parent 2 0 R /MediaBox [0 0 9 9] >>]"
       " /Count 3 >>",
       "<< /Type /Page >>", 3, "written inline"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, row.root)
        .object(3, row.other)
        .object(4, "<< /Type /Page /Parent 2 0 R >>")
        .trailer("/Root 1 0 R");
    ASSERT_TRUE(load(pdf)) << trvGetErrorMsg();
    EXPECT_EQ(doc_->pageCount, row.pages);
    // A row may leave more than one note; the first is the one that has to name the repair.
    ASSERT_GE(fpDocRepairCount(doc_.get()), 1);
    EXPECT_NE(std::string(fpDocRepairNote(doc_.get(), 0)).find(row.note), std::string::npos)
        << fpDocRepairNote(doc_.get(), 0);
    EXPECT_EQ(doc_->pageTreeChanged, 1);

    const std::string saved = (dir_ / "saved.pdf").string();
    ASSERT_EQ(fpDocSave(saved.c_str(), doc_.get(), 0, 0, 0), 0) << trvGetErrorMsg();
    folvo::OpenDocPtr reopened(fpDocOpen(saved.c_str()));
    ASSERT_NE(reopened, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(reopened->pageCount, row.pages);
    // No notes on the copy shows that the saved tree is sound in itself, not merely repaired again
    // on opening.
    EXPECT_EQ(fpDocRepairCount(reopened.get()), 0) << fpDocRepairNote(reopened.get(), 0);
  }
}

TEST_F(PageTreeTest, ADeepTreeIsWalkedWithoutRecursion) {
  // Deep enough that a walk using one stack frame per level would risk running out of stack.
  // Objects 3 to 20002 are nodes with a single kid each, and object 20003 is the page.
  constexpr int kDepth = 20000;
  PdfBuilder pdf = tree("3 0 R", 1);
  for (int i = 0; i < kDepth; ++i) {
    pdf.object(3 + i, "<< /Type /Pages /Kids [" + std::to_string(4 + i) + " 0 R] /Count 1 >>");
  }
  pdf.object(3 + kDepth, "<< /Type /Page >>");
  ASSERT_TRUE(load(pdf)) << trvGetErrorMsg();
  EXPECT_EQ(doc_->pageCount, 1);

  TRVBuffer* nodes = trvBufferCreate();
  FPObj* root = fpDictFindStored(doc_->catalog, "Pages");
  ASSERT_EQ(fpDocWalkPages(doc_.get(), root, nodes, nullptr, nullptr), 0);
  // The buffer's length is in bytes, hence the division. The walk records 20,001 keys, one fewer
  // than the root, the 20,000 nodes and the page together.
  EXPECT_EQ(nodes->length / sizeof(FPObjKey), static_cast<std::size_t>(kDepth + 1));
  trvBufferFree(nodes);
}

// Ten pages whose /Parent chains share one chain of intermediate nodes,
// the boxes and resources at its top: each node of the chain is walked once
// per attribute, not once per page and lookup, however long the chain.
TEST_F(PageTreeTest, LongParentChainsAreWalkedOncePerAttribute) {
  // Walking the chain afresh for each page would cost about 10 * 4 * 500 = 20,000 steps at the
  // shorter length. The bound below allows 4 * 500 = 2,000 plus a fixed share per page, so it
  // fails if results along the chain are not shared.
  constexpr int kPages = 10;
  for (int chain : {500, 2000}) {
    SCOPED_TRACE(chain);
    // Object 2 is the top of the chain, 2 + chain - 1 its bottom, which
    // holds the pages.
    std::string pages;
    // With a chain of 500 the nodes are objects 2 to 501 and the pages 502 to 511. Each node below
    // the top has /Resources without fonts, so the top's F1 lies beyond the capped fallback.
    const int firstPage = 2 + chain;
    for (int i = 0; i < kPages; ++i) pages += std::to_string(firstPage + i) + " 0 R ";
    PdfBuilder pdf = tree("3 0 R", kPages, "/MediaBox [0 0 300 400] /Resources << /Font << /F1 << >> >> >>");
    for (int node = 3; node < firstPage; ++node) {
      const std::string kids = node + 1 < firstPage ? std::to_string(node + 1) + " 0 R" : pages;
      pdf.object(node, "<< /Type /Pages /Parent " + std::to_string(node - 1) + " 0 R /Kids [" + kids + "] /Count " +
                           std::to_string(kPages) + " /Resources << /XObject << >> >> >>");
    }
    for (int i = 0; i < kPages; ++i)
      pdf.object(firstPage + i, "<< /Type /Page /Parent " + std::to_string(firstPage - 1) + " 0 R >>");
    ASSERT_TRUE(load(pdf)) << trvGetErrorMsg();
    ASSERT_EQ(doc_->pageCount, kPages);
    for (int i = 0; i < kPages; ++i) {
      FPPage* loaded = page(i);
      ASSERT_NE(loaded, nullptr) << trvGetErrorMsg();
      expectBox(fpPageGetMediaBox(loaded), {0, 0, 300, 400});
      expectBox(fpPageGetCropBox(loaded), {0, 0, 300, 400});
      EXPECT_EQ(fpPageGetRotation(loaded), 0);
      // A name the page's resources lack falls back on the ancestors' (a
      // few levels up at most), quietly past the first.
      EXPECT_EQ(fpPageLookupResource(loaded, "Font", "F1", nullptr), nullptr);
      EXPECT_EQ(fpPageLookupResource(loaded, "Font", "F2", nullptr), nullptr);
    }
    // Resources, MediaBox, CropBox and Rotate once each along the chain, and
    // the capped fallback list per page.
    EXPECT_LE(pageInheritNodesWalked(doc_.get()), 4LL * chain + kPages * (kPageInheritMaxDepth + 1));
    // These pages belong to the document that the next load replaces. Clearing the list keeps
    // TearDown from releasing them a second time.
    for (FPPage* loaded : loaded_) fpPageRelease(loaded);
    loaded_.clear();
  }
}

TEST_F(PageTreeTest, PagesAreCountedAndReleased) {
  PdfBuilder pdf = tree("3 0 R 4 0 R", 2);
  pdf.object(3, "<< /Type /Page /Parent 2 0 R >>").object(4, "<< /Type /Page /Parent 2 0 R >>");
  ASSERT_TRUE(load(pdf));
  EXPECT_EQ(fpDocGetPage(doc_.get(), 2), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "fpDocGetPage: pageNum");
  // Peeking doesn't load: it gives null until a get has brought the page in, and adds no
  // reference, as the count of 2 after two gets shows.
  EXPECT_EQ(fpDocPeekPage(doc_.get(), 0), nullptr);
  FPPage* first = fpDocGetPage(doc_.get(), 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(doc_->currentPage, first);
  EXPECT_EQ(fpDocGetPage(doc_.get(), 0), first);
  EXPECT_EQ(fpPageGetRefCount(first), 2);
  EXPECT_EQ(fpDocPeekPage(doc_.get(), 0), first);
  fpPageRelease(first);
  EXPECT_EQ(fpDocPeekPage(doc_.get(), 0), first);
  fpPageRelease(first);
  EXPECT_EQ(fpDocPeekPage(doc_.get(), 0), nullptr);
  EXPECT_EQ(doc_->currentPage, nullptr) << "a freed page is no longer current";

  FPPage* second = fpDocGetPage(doc_.get(), 1);
  // The modified mark keeps the page, and its changes, in the document past the caller's release,
  // which is why it may still be read below. Its count stays at 1.
  fpPageSetModified(second);
  EXPECT_TRUE(fpDocIsModified(doc_.get()));
  fpPageRelease(second);
  EXPECT_EQ(fpDocPeekPage(doc_.get(), 1), second) << "a modified page stays";
  EXPECT_EQ(fpPageGetRefCount(second), 1);
  FPObj page2 = fpObjMakeDict(second->dict);
  EXPECT_TRUE(fpDocHasPageDict(doc_.get(), &page2));
  // Memory allocated from a page's chain can be traced back to that page by address alone.
  EXPECT_EQ(fpDocFindPageByAddress(doc_.get(), fpVisAlloc(second->chain, kVisText)), second);
}

TEST_F(PageTreeTest, BoxesAndRotationAreChangedThroughTheDictionary) {
  PdfBuilder pdf = tree("3 0 R", 1, "/Rotate 0");
  pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>");
  ASSERT_TRUE(load(pdf));
  FPPage* loaded = page(0);
  ASSERT_NE(loaded, nullptr);
  // Both pairs of edges are given the wrong way round where needed: 90.2 and 20.9 are the vertical
  // edges, 10.7 and 150.5 the horizontal ones. The setter sorts them. The dictionary then holds
  // whole numbers with the fractions cut off, 10 20 150 90, while the loaded page keeps the exact
  // values.
  FPRect crop = {90.2f, 10.7f, 20.9f, 150.5f};
  ASSERT_EQ(fpPageSetCropBox(loaded, &crop), 0);
  FPRect read;
  ASSERT_EQ(fpPageReadBox(loaded, "CropBox", &read), 0);
  expectBox(&read, {10, 20, 150, 90});
  expectBox(fpPageGetCropBox(loaded), {10.7f, 20.9f, 150.5f, 90.2f});
  EXPECT_EQ(loaded->modified, 1);
  // A crop box that is no number, empty or beyond a page's size is refused.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // In turn: an edge that is not a number, two equal vertical edges that leave no height, and a
  // box far too large. The check after the loop shows that a refusal leaves the earlier crop box
  // in place.
  for (FPRect bad : {FPRect{nan, 0, 0, 100}, FPRect{50, 0, 50, 100}, FPRect{1e30f, 0, 0, 1e30f}}) {
    EXPECT_EQ(fpPageSetCropBox(loaded, &bad), kErrOutOfRange);
    EXPECT_EQ(std::string(trvGetErrorMsg()).rfind("Crop box ", 0), 0u) << trvGetErrorMsg();
  }
  expectBox(fpPageGetCropBox(loaded), {10.7f, 20.9f, 150.5f, 90.2f});

  EXPECT_EQ(fpPageSetRotation(loaded, 45), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "Angle must be 0,90,180 or 270");
  ASSERT_EQ(fpPageSetRotation(loaded, 270), 0);
  EXPECT_EQ(loaded->rotation, 3);
  // The MediaBox is 200 by 100, and three quarter turns swap its sides. The setter has to refresh
  // the quad space along with the rotation code.
  EXPECT_EQ(loaded->quadSpace->width, 100);
  EXPECT_EQ(loaded->quadSpace->height, 200);
  QuadSpace space;
  fpPageGetQuadSpace(loaded, &space);
  EXPECT_EQ(space.rotation, 3);
  EXPECT_NE(space.transform, nullptr);
}

TEST_F(PageTreeTest, RotationAnglesOfARange) {
  PdfBuilder pdf = tree("3 0 R 4 0 R", 2);
  pdf.object(3, "<< /Type /Page /Parent 2 0 R >>").object(4, "<< /Type /Page /Parent 2 0 R /Rotate 90 >>");
  ASSERT_TRUE(load(pdf));
  const int32_t pages[] = {0, 1};
  // The pages stand at 0 and 90. The mode turns each by -90, +90 or +180, wrapped into 0 to 270:
  // mode 0 gives 270 and 0, and mode 2 gives 180 and 270.
  struct Row {
    int how;
    int32_t first, second;
  } rows[] = {{0, 270, 0}, {1, 90, 180}, {2, 180, 270}};
  for (const Row& row : rows) {
    int32_t* angles = fpPageRangeGetRotationAngles(doc_.get(), pages, 2, row.how);
    ASSERT_NE(angles, nullptr);
    EXPECT_EQ(angles[0], row.first) << row.how;
    EXPECT_EQ(angles[1], row.second) << row.how;
    // The array belongs to the caller and is released with std::free, not delete.
    std::free(angles);
  }
  // One page number outside the document fails the whole call; no partial array comes back.
  const int32_t missing[] = {0, 5};
  EXPECT_EQ(fpPageRangeGetRotationAngles(doc_.get(), missing, 2, 0), nullptr);
}

TEST_F(PageTreeTest, SettingTheParentOfANode) {
  PdfBuilder pdf = tree("3 0 R", 1);
  pdf.object(3, "<< /Type /Page >>");
  ASSERT_TRUE(load(pdf));
  FPObj reference = fpObjMakeRef(fpObjKeyMake(3, 0));
  // The node is passed as a reference, and the link has to land in the dictionary it names, so the
  // check reads object 3 afresh from the document.
  ASSERT_EQ(fpPageSetParent(doc_.get(), &reference, fpObjKeyMake(2, 0)), 0);
  FPDict* pageDict = fpDocGetObj(doc_.get(), reference.v.key)->v.dict;
  EXPECT_EQ(fpDictFindStored(pageDict, "Parent")->v.key, fpObjKeyMake(2, 0));
  // An integer is neither a node nor a reference to one, so it is refused by type.
  EXPECT_EQ(fpPageSetParent(doc_.get(), fpObjInt(1), 0), kErrTypeCheck);
}

}  // namespace
