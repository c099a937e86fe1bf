// Style lookup falls back to the Layout attributes of the structure element
// that a paragraph dictionary's marked content belongs to.
#include <gtest/gtest.h>

#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "doc/model/style.h"
#include "open_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::OpenTest;
using folvo::test::PdfBuilder;

class StyleStructTest : public OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 10 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /StructParents 0 >>")
        .object(10, "<< /Type /StructTreeRoot /K 11 0 R /ParentTree 20 0 R"
                    " /ClassMap << /Wide << /O /Layout /EndIndent 9 >> >> >>")
        .object(11, "<< /S /Document /P 10 0 R /K [12 0 R] >>")
        .object(12, "<< /S /P /P 11 0 R /K [0] /A << /O /Layout /SpaceAfter 7 /TextIndent 3 >> /C /Wide >>")
        .object(20, "<< /Nums [0 [12 0 R]] >>")
        // A paragraph dictionary of the marked content 0 of page 0 and its style.
        .object(30, "<< /MCID 0 /PageNo 0 /Parent 31 0 R >>")
        .object(31, "<< /Type /ParaStyle /Name /Body /TextIndent 1 >>")
        // One without marked content.
        .object(32, "<< /Parent 31 0 R >>")
        .trailer("/Root 1 0 R");
    doc_ = open(pdf.build());
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
  }
  void TearDown() override {
    doc_.reset();
    OpenTest::TearDown();
  }
  FPDict* dict(int number) { return fpDocGetObj(doc_.get(), fpObjKeyMake(static_cast<uint32_t>(number), 0))->v.dict; }
  FPDict* element() { return dict(12); }

  folvo::OpenDocPtr doc_;
};

TEST_F(StyleStructTest, AKeyMissingFromTheChainComesFromTheStructureElement) {
  struct Case {
    int dictionary;
    const char* key;
    double value;   // -1: not found
    int owner;      // object number of the owner; 0 for the element
  };
  const Case cases[] = {
      {30, "SpaceAfter", 7, 0},   // the element's own attribute
      {30, "EndIndent", 9, 0},    // through the element's class
      {30, "TextIndent", 1, 31},  // the style's own value wins
      {32, "SpaceAfter", -1, 0},  // no marked content: nothing to ask
      {30, "Leading", -1, 0},     // nowhere
  };
  for (const Case& c : cases) {
    FPDict* owner = nullptr;
    FPObj* value = styleLookupOwner(dict(c.dictionary), c.key, &owner);
    if (c.value < 0) {
      EXPECT_EQ(value, nullptr) << c.key;
      EXPECT_EQ(owner, nullptr) << c.key;
      continue;
    }
    ASSERT_NE(value, nullptr) << c.key;
    EXPECT_EQ(value->v.integer, static_cast<int32_t>(c.value)) << c.key;
    EXPECT_EQ(owner, c.owner ? dict(c.owner) : element()) << c.key;
  }
}

}  // namespace
