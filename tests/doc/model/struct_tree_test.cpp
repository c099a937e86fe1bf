/*
 * Opens a small tagged PDF and checks what the structure tree code makes of it: the tag catalogue
 * collected at open, element names, kids and parents, the way from marked content on a page to its
 * element, and roles, classes and attributes. The fixture's document holds loops among kids,
 * parents and role names, so the walks must end by themselves. Two further tests open documents of
 * their own, one without a structure tree and one whose element has no type.
 */
#include "doc/model/struct_tree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/parser/interp_stacks.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "doc/page/page.h"
#include "doc/model/struct_attrs.h"
#include "doc/model/tag_info.h"
#include "open_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::OpenTest;
using folvo::test::PdfBuilder;

// The tree runs from Document (11) to Table (12), TR (14) and Cell (15), with MyPara (13) beside
// the table. Objects 16 and 17 name each other as parent and hang under no kid list, so only tests
// that ask for them by number meet them. The page's /StructParents 0 picks entry 0 of the parent
// tree, an array whose positions are the marked content numbers: 0 leads to object 15 and 1 to
// object 13.
PdfBuilder taggedDocument() {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 10 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /StructParents 0 >>")
      .object(10,
              "<< /Type /StructTreeRoot /K 11 0 R /ParentTree 20 0 R"
              " /RoleMap << /MyPara /P /Cell /TD /Loop1 /Loop2 /Loop2 /Loop1 /Fancy /Highlight >>"
              " /ClassMap << /Fancy << /O /Layout /Color /Red >> >> >>")
      // The document's kids lead back to itself: the walk must not care.
      .object(11, "<< /S /Document /P 10 0 R /K [12 0 R 13 0 R 11 0 R] >>")
      .object(12, "<< /S /Table /P 11 0 R /K [14 0 R] >>")
      .object(14, "<< /S /TR /P 12 0 R /K [15 0 R] >>")
      .object(15, "<< /S /Cell /P 14 0 R /K [0] /A [<< /O /Layout /Width 100 >> 0] /C /Fancy >>")
      .object(13, "<< /S /MyPara /P 11 0 R /K 1 >>")
      .object(16, "<< /S /Loop1 /P 17 0 R >>")
      .object(17, "<< /S /Span /P 16 0 R >>")
      .object(20, "<< /Nums [0 [15 0 R 13 0 R]] >>")
      .trailer("/Root 1 0 R");
  return pdf;
}

class StructTreeTest : public OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    doc_ = open(taggedDocument().build());
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
    page_ = fpDocGetPage(doc_.get(), 0);
    ASSERT_NE(page_, nullptr) << trvGetErrorMsg();
  }
  // The page goes back before the document it came from is closed, and the base class cleans up
  // last.
  void TearDown() override {
    fpPageRelease(page_);
    doc_.reset();
    OpenTest::TearDown();
  }
  FPObj* object(int number) { return fpDocGetObj(doc_.get(), fpObjKeyMake(static_cast<uint32_t>(number), 0)); }

  // The strings are copied into the list before the array is freed. Only the array is freed here,
  // not the names it points to.
  std::vector<std::string> catalogue() {
    int32_t count = 0;
    const char** names = fpDocGetTagCatalogue(doc_->tagInfo, &count);
    std::vector<std::string> list(names, names + count);
    std::free(names);
    return list;
  }

  folvo::OpenDocPtr doc_;
  FPPage* page_ = nullptr;
};

TEST_F(StructTreeTest, TheOpenCataloguesEveryTagWithKids) {
  ASSERT_NE(doc_->tagInfo, nullptr);
  EXPECT_NE(doc_->tagInfo->root, nullptr);
  EXPECT_NE(doc_->tagInfo->parentTree, nullptr);
  // Names appear as written in /S, so "Cell" is not turned into its role TD. The order is by byte,
  // which puts "TR" before "Table" because 'R' is below 'a'. Loop1 and Span are absent since the
  // root's kids never lead to them.
  EXPECT_EQ(catalogue(), (std::vector<std::string>{"Cell", "Document", "MyPara", "TR", "Table"}));
  EXPECT_EQ(fpDocGetTagRootKidCount(doc_.get()), 1);
  ASSERT_NE(fpDocGetTagRootKid(doc_.get(), 0), nullptr);
  // The dictionaries are compared, not the objects that hold them.
  EXPECT_EQ(fpDocGetTagRootKid(doc_.get(), 0)->v.dict, object(11)->v.dict);
  EXPECT_EQ(fpDocGetTagRootKid(doc_.get(), 1), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "TagElem has only 1 child");
}

TEST_F(StructTreeTest, TagsPushedWhileParsingJoinTheCatalogue) {
  ASSERT_EQ(fpTagStackPush(doc_.get(), fpObjName("Artifact")), 0);
  // "Artifact" sorts before "Cell", so a newly pushed name shows up at the front.
  EXPECT_EQ(catalogue().front(), "Artifact");
  FPObj* noTagName = object(3);  // a dictionary without /TagName
  EXPECT_EQ(fpTagStackPush(doc_.get(), noTagName), kErrMissingKey);
  // Two pushes leave the value 1, so it is the index of the top tag rather than a count, and the
  // failed push has taken its place too.
  EXPECT_EQ(doc_->tagTop, 1) << "the tag stays pushed";
}

TEST_F(StructTreeTest, ElementsAndTheirNames) {
  EXPECT_STREQ(fpTagGetName(object(15)), "Cell");
  // Object 10 has no /S, whereas a bare name object in the next check serves as its own tag name.
  EXPECT_EQ(fpTagGetName(object(10)), nullptr) << "the root is no element";
  EXPECT_STREQ(fpTagGetName(fpObjName("Figure")), "Figure");
  EXPECT_EQ(fpTagGetName(fpObjInt(3)), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Invalid tag");
  // The reference from object 11 back to itself counts as a kid like the others.
  EXPECT_EQ(fpTagGetKidCount(object(11)), 3);
  // A /K that is a single number rather than an array counts as one kid, and that kid is the
  // number itself.
  EXPECT_EQ(fpTagGetKidCount(object(13)), 1);
  EXPECT_EQ(fpTagGetKid(object(13), 0)->v.integer, 1);
  EXPECT_EQ(fpTagGetKid(object(16), 0), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "TagElem has no children");
  EXPECT_EQ(fpTagGetParent(object(12)), object(11));
  EXPECT_EQ(fpTagLeafGetMCID(fpObjInt(4)), 4);
  // A dictionary without /MCID gives -1, even though its /K is 1.
  EXPECT_EQ(fpTagLeafGetMCID(object(13)), -1);
  EXPECT_EQ(fpTagLeafGetMCID(fpObjName("x")), -1);
  EXPECT_STREQ(trvGetErrorMsg(), "Dict expected for fpTagLeafGetMCID");
}

TEST_F(StructTreeTest, MarkedContentFindsItsElement) {
  EXPECT_EQ(fpTagFindByMCID(page_, 0), object(15));
  EXPECT_EQ(fpTagFindByMCID(page_, 1), object(13));
  // The parent tree's array for this page has two entries, so 5 is past its end.
  EXPECT_EQ(fpTagFindByMCID(page_, 5), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfRange);
}

TEST_F(StructTreeTest, RolesClassesAndTables) {
  // The role map turns MyPara into P, and the element also still answers to its own name in the
  // next check.
  EXPECT_TRUE(fpTagIsRole(page_, object(13), "P"));
  EXPECT_TRUE(fpTagIsRole(page_, object(13), "MyPara"));
  EXPECT_FALSE(fpTagIsRole(page_, object(16), "P")) << "a role map loop ends";
  // Class names go through the role map as well: /C is Fancy, which maps to Highlight. Here,
  // unlike with roles, the name before mapping does not match.
  EXPECT_TRUE(fpTagHasClass(object(15), "Highlight"));
  EXPECT_FALSE(fpTagHasClass(object(15), "Fancy"));

  FPObj *table = nullptr, *row = nullptr, *cell = nullptr;
  FPObj leaf = *fpObjInt(0);
  // Marked content 0 belongs to object 15, which counts as a cell because Cell maps to TD. Its
  // parents 14 and 12 then give the row and the table.
  EXPECT_EQ(fpTagFindTableCell(page_, &leaf, &table, &row, &cell), 1);
  EXPECT_EQ(cell, object(15));
  EXPECT_EQ(row, object(14));
  EXPECT_EQ(table, object(12));
  leaf = *fpObjInt(1);
  // Marked content 1 belongs to the paragraph under Document, with no cell above it, so the cell
  // found by the call before is reset to null.
  EXPECT_EQ(fpTagFindTableCell(page_, &leaf, &table, &row, &cell), 0);
  EXPECT_EQ(cell, nullptr);
  EXPECT_EQ(fpTagFindAncestor(page_, object(16), "Table"), nullptr) << "a /P loop ends";
}

TEST_F(StructTreeTest, AttributesOfTheElementThenOfItsClasses) {
  int32_t count = 0;
  fpTagGetAttrDicts(object(15), "Layout", &count);
  // The /A array holds one dictionary and the number 0. Neither that number nor the Layout
  // dictionary of the class Fancy adds to the count.
  EXPECT_EQ(count, 1);
  FPObj* width = fpTagGetAttribute(object(15), "Layout", "Width");
  ASSERT_NE(width, nullptr);
  EXPECT_EQ(width->v.integer, 100);
  // The element's own dictionary has only Width, so Color comes from the class map entry for
  // Fancy, found under its unmapped name.
  FPObj* colour = fpTagGetAttribute(object(15), "Layout", "Color");
  ASSERT_NE(colour, nullptr);
  EXPECT_STREQ(colour->v.name->text, "Red");
  // The last argument is the value wanted: Width is there, but as 100, so asking for 99 finds
  // nothing.
  EXPECT_EQ(fpTagFindAttribute(object(15), "Layout", "Width", fpObjInt(99)), nullptr);
  EXPECT_EQ(fpTagGetAttribute(object(15), "Table", "Width"), nullptr);
}

using StructTreeMissingTest = OpenTest;

TEST_F(StructTreeMissingTest, ADocumentWithoutATreeHasAnEmptyRecord) {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /StructParents 0 >>")
      .trailer("/Root 1 0 R");
  auto doc = open(pdf.build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  ASSERT_NE(doc->tagInfo, nullptr);
  // Starts at a value other than zero so that the check below shows the call setting it.
  int32_t count = 7;
  EXPECT_EQ(fpDocGetTagCatalogue(doc->tagInfo, &count), nullptr);
  EXPECT_EQ(count, 0);
  FPPage* page = fpDocGetPage(doc.get(), 0);
  ASSERT_NE(page, nullptr);
  // The page does have /StructParents, so the lookup fails for want of the tree and not of the
  // page's key.
  EXPECT_EQ(fpTagFindByMCID(page, 0), nullptr);
  EXPECT_EQ(trvGetError(), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "Document has not StructTreeRoot");
  fpPageRelease(page);
}

// Object 4 has /K but no /S, the key that the error message calls the type. One such element makes
// the whole open fail, so no document is returned.
TEST_F(StructTreeMissingTest, AnElementWithKidsButNoTypeFailsTheOpen) {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 3 0 R >>")
      .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
      .object(3, "<< /Type /StructTreeRoot /K [4 0 R] >>")
      .object(4, "<< /K 5 >>")
      .trailer("/Root 1 0 R");
  auto doc = open(pdf.build());
  EXPECT_EQ(doc, nullptr);
  EXPECT_EQ(trvGetError(), kErrMissingKey);
  EXPECT_STREQ(trvGetErrorMsg(), "Type missing from Structural Element");
}

}  // namespace
