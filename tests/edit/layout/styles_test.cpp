// Style sheets: named styles found again by font and size, numbered when
// unnamed, display names, equality, tidying of repeated values, alignment
// names, and a parent chain that loops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "core/objects/name.h"
#include "doc/content/text_node.h"
#include "doc/model/document_styles.h"
#include "edit/styles/styles.h"
#include "layout/layout_test.h"

namespace folvo::test {
namespace {

// Style dictionaries are made, compared, tidied and cloned, and the outcome is read either through
// inheritance or from the keys a dictionary stores itself. That difference runs through the tests:
// a value may be missing from a dictionary and still be found in its parent. Every test starts
// with a font taken from a drawn character, because styles are matched by font and size.
class StylesTest : public LayoutTest {
 protected:
  // The base class has to be set up before content is loaded, and the content before its first
  // text node can lend its font.
  void SetUp() override {
    LayoutTest::SetUp();
    loadContent("BT /F1 12 Tf 10 10 Td (x) Tj ET\n", kLayoutFonts);
    font = fpVisText(textNodes()[0])->font;
  }
  // A style without a name gives an empty string, so a missing name shows up as a failed
  // comparison and not as a crash.
  static std::string name(FPDict* style) {
    FPName* n = styleGetName(style, "Name");
    return n ? n->text : "";
  }
  static std::u16string display(FPDict* style) {
    std::unique_ptr<char16_t, decltype(&std::free)> text(styleGetDisplayName(style), &std::free);
    return text ? text.get() : u"";
  }
  // Borrowed from the text node in SetUp and not freed here.
  FPFont* font = nullptr;
};

TEST_F(StylesTest, UnnamedStylesAreFoundByFontAndSize) {
  FPDict* a = fpDocCreateStyle(doc, nullptr, font, 12);
  ASSERT_NE(a, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpDocCreateStyle(doc, nullptr, font, 12), a);
  EXPECT_EQ(fpDocCreateStyle(doc, nullptr, font, 12.00005f), a) << "sizes within 0.0001 are the same";
  // A difference of 0.01 is far beyond the tolerance, so a second style is made.
  FPDict* b = fpDocCreateStyle(doc, nullptr, font, 12.01f);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_EQ(name(a), "Style 1");
  // The repeated calls above made no style and so used up no number.
  EXPECT_EQ(name(b), "Style 2");
  EXPECT_EQ(fpDocGetStyle(doc, "Style 2"), b);
  EXPECT_EQ(styleGetFont(a), font);
  EXPECT_NEAR(styleGetReal(a, "Leading"), 1.2, 0.0001);
  // Looking up a size that no style has gives null and makes nothing.
  EXPECT_EQ(fpDocFindStyle(doc, font, 14), nullptr);
}

TEST_F(StylesTest, DisplayNamesAndEquality) {
  FPDict* body = fpDocCreateStyle(doc, "Body", font, 10);
  ASSERT_NE(body, nullptr);
  // A paragraph dictionary that has the style as its parent and no values of its own yet. It shows
  // the parent's name with a star and compares equal to it.
  FPDict* para = ParaStyle(body);
  ASSERT_NE(para, nullptr);
  EXPECT_EQ(display(body), u"Body");
  EXPECT_EQ(display(para), u"Body*");
  EXPECT_EQ(display(fpDictCreate(doc)), u"char style");
  EXPECT_EQ(stylesEqual(body, para), 1);
  EXPECT_EQ(stylesEqual(body, fpDocCreateStyle(doc, "Head", font, 18)), 0);
  // Two dictionaries with nothing in them do not count as equal styles.
  EXPECT_EQ(stylesEqual(fpDictCreate(doc), fpDictCreate(doc)), 0);
}

TEST_F(StylesTest, TidyingDropsValuesThatRepeatTheParentWithinAHundredth) {
  FPDict* parent = fpDocCreateStyle(doc, "Base", font, 10);
  ASSERT_EQ(styleSetReal(parent, "SpaceAfter", 6.0f), 0);
  FPDict* near = ParaStyle(parent);
  FPDict* far = ParaStyle(parent);
  // 6.004 is 0.004 away from the parent's 6 and is dropped; 6.02 is 0.02 away and stays.
  ASSERT_EQ(styleSetReal(near, "SpaceAfter", 6.004f), 0);
  ASSERT_EQ(styleSetReal(far, "SpaceAfter", 6.02f), 0);
  FPObj nearObj = fpObjMakeDict(near), farObj = fpObjMakeDict(far);
  // The tidying gets only the document, so both dictionaries must be among its styles to be
  // reached.
  ASSERT_EQ(fpDictPutKey(doc->styles, "Near", &nearObj), 0);
  ASSERT_EQ(fpDictPutKey(doc->styles, "Far", &farObj), 0);
  fpDocTidyStyles(doc);
  EXPECT_EQ(fpDictFindStored(near, "SpaceAfter"), nullptr);
  EXPECT_NE(fpDictFindStored(far, "SpaceAfter"), nullptr);
}

TEST_F(StylesTest, TidyingKeepsValuesTheParentOnlyInherits) {
  FPDict* base = fpDocCreateStyle(doc, "Base", font, 10);
  ASSERT_EQ(styleSetReal(base, "SpaceAfter", 6.0f), 0);
  FPDict* middle = ParaStyle(base);
  // Three levels: the base holds the values, the middle stores none, and the child repeats those
  // of the base.
  FPDict* child = ParaStyle(middle);
  ASSERT_EQ(styleSetReal(child, "SpaceAfter", 6.0f), 0);
  ASSERT_EQ(styleSetReal(child, "FontSize", 10.0f), 0);
  FPObj childObj = fpObjMakeDict(child);
  ASSERT_EQ(fpDictPutKey(doc->styles, "Child", &childObj), 0);
  ASSERT_EQ(styleDropRedundantKeys("Child", &childObj), 0);
  // Redundancy is judged against what the direct parent stores. The middle stores no SpaceAfter,
  // so the child keeps its own although both come to 6.
  EXPECT_NE(fpDictFindStored(child, "SpaceAfter"), nullptr);
  EXPECT_NE(fpDictFindStored(child, "FontSize"), nullptr);
}

TEST_F(StylesTest, AlignmentNamesAndLetters) {
  const struct {
    const char* name;
    int letter;
  } rows[] = {{"Start", 'L'}, {"Center", 'C'}, {"End", 'R'}, {"Justify", 'F'}, {"As is (none)", 0}};
  // Each row is checked both ways, from name to letter and back.
  for (const auto& row : rows) {
    EXPECT_EQ(fpTLAlignLetterFromName(fpNameIntern(row.name)), row.letter) << row.name;
    EXPECT_STREQ(fpTLAlignNameFromLetter(row.letter), row.name);
  }
  // Unknown input falls back to the start alignment in both directions.
  EXPECT_EQ(fpTLAlignLetterFromName(nullptr), 'L');
  EXPECT_STREQ(fpTLAlignNameFromLetter('Q'), "Start");
}

TEST_F(StylesTest, ALoopingParentChainIsAnError) {
  FPDict* a = fpDictCreate(doc);
  FPDict* b = ParaStyle(a);
  FPObj parent = fpObjMakeDict(b);
  // Now a's parent is b while b's parent is a.
  ASSERT_EQ(styleSetKey(a, "Parent", &parent), 0);
  // Starts non-null to show that a failed lookup clears it.
  FPDict* owner = a;
  // The key is in neither dictionary, so the search would go round for ever without a limit on its
  // steps.
  EXPECT_EQ(styleLookupOwner(b, "Missing", &owner), nullptr);
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(trvGetError(), kErrLimitCheck);
}

TEST_F(StylesTest, AClonedParagraphKeepsItsOwnValues) {
  FPDict* style = fpDocCreateStyle(doc, "Body", font, 10);
  FPDict* para = ParaStyle(style);
  ASSERT_EQ(styleSetReal(para, "SpaceAfter", 3), 0);
  FPDict* clone = paraDictClone(para);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, para);
  // The clone hangs from the same style as the original, beside it and not below it.
  EXPECT_EQ(styleGetParent(clone), style);
  EXPECT_NEAR(styleGetReal(clone, "SpaceAfter"), 3, 0.0001);
  EXPECT_EQ(styleGetParent(paraDictClone(style)), style) << "a style's clone inherits from it";
}

}  // namespace
}  // namespace folvo::test
