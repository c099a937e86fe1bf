/*
 * Runs content that invokes XObjects and checks the display list and page state that come of it.
 * SetUp loads one page whose resources name a set of small forms; a test runs a line of content on
 * it and reads back the nodes. A form appears as a save, a form start, its own content, a form end
 * and a restore, and formParent ties the content to its start node. Whatever a form does to the
 * graphics state, operands or open objects must be gone once the Do returns, even after an error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content_test_support.h"
#include "doc/page/page_parse.h"

namespace folvo::test {
namespace {

// Left without its closing >> so that an entry can add keys; each use has to close the dictionary.
const char kSmallForm[] = "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] ";

// Entries become objects 10, 11 and so on in list order. Fm1 has to stay first, because Nested
// names it as 10 0 R. Forms without /Resources, such as Self and Shaded, have their names looked
// up in the page's resources.
PdfBuilder smallFormDocument() {
  const std::string form = kSmallForm;
  return xobjectPageBuilder(
      {
          {"Fm1", form + ">>", "0 0 5 5 re f"},
          {"Nested", form + "/Resources << /XObject << /Inner 10 0 R >> >> >>", "0 0 m 1 1 l S /Inner Do"},
          {"Unbalanced", form + ">>", "q q 0 0 1 1 re f"},
          {"Shaded", "<< /Subtype /Form /BBox [0 0 10 20] /Matrix [2 0 0 2 5 5] >>", "/Sh1 sh"},
          {"Self", form + ">>", "0 0 1 1 re f /Self Do"},
          {"Img", "<< /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray >>", "x"},
          {"PS", "<< /Subtype /PS >>", "showpage"},
          {"NoSub", "<< /BBox [0 0 1 1] >>", "0 0 1 1 re f"},
          {"Stray", form + ">>", "Q Q 0 0 1 1 re f"},
          {"Scaled", form + "/Matrix [1 0 0 1 100 0] >>", "0 0 m 1 1 l S"},
          {"Clipping", form + ">>", "0 0 5 5 re W n 1 1 2 2 re f"},
          {"Dict", "<< /Subtype /Form >>", "", true},
          {"Dangling", form + ">>", "0 0 m 10 0 l"},
          {"PendingClip", form + ">>", "0 0 5 5 re W"},
          {"OpenTag", form + ">>", "/Span BMC"},
          {"ChangeTag", form + ">>", "/TarvelCID << /CI 7 >> DP"},
          {"OpenText", form + ">>", "BT"},
          {"Leftovers", form + ">>", "1 2 3"},
          {"OpenArray", form + ">>", "[ 1"},
      },
      "/ExtGState << /A << /CA 0.5 >> >> "
      "/Shading << /Sh1 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] "
      "/Function << /FunctionType 2 /Domain [0 1] /N 1 >> >> >> ");
}

class XObjectTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    load(smallFormDocument());
  }

  int count(int kind) const {
    std::vector<int> list = kinds();
    return static_cast<int>(std::count(list.begin(), list.end(), kind));
  }
};

// The save, the start and the final restore belong to the content around the form, so their
// formParent is null. The form end counts as inside and names the start node.
TEST_F(XObjectTest, FormRunsBetweenItsStartAndEnd) {
  ASSERT_EQ(run("/Fm1 Do"), 0);
  ASSERT_EQ(kinds(), (std::vector<int>{kVisGSave, kVisFormStart, kVisPath, kVisFormEnd, kVisGRestore}));
  std::vector<VisObj*> list = nodes();
  VisForm* start = fpVisForm(list[1]);
  EXPECT_STREQ(start->resourceName->text, "Fm1");
  ASSERT_NE(start->formStream, nullptr);
  EXPECT_EQ(start->invokeMatrix.a, 1);
  EXPECT_EQ(list[0]->formParent, nullptr);
  EXPECT_EQ(list[1]->formParent, nullptr);
  EXPECT_EQ(list[2]->formParent, list[1]);
  EXPECT_EQ(list[3]->formParent, list[1]);
  EXPECT_EQ(list[4]->formParent, nullptr);
  EXPECT_EQ(page->gstateDepth, 0);
  // -1 is the empty stack: the form's resources were popped again.
  EXPECT_EQ(page->formResourcesTop, -1);
  EXPECT_EQ(doc->readMode, kReadDocumentFile);
}

// The form's shift of 100 is applied first and then doubled by the page's scale, so e is 200. The
// other order would give 100.
TEST_F(XObjectTest, FormMatrixAppliesBeforeTheCTM) {
  ASSERT_EQ(run("2 0 0 2 0 0 cm /Scaled Do"), 0);
  const VisForm* start = fpVisForm(nodes()[1]);
  EXPECT_EQ(start->invokeMatrix.a, 2);
  EXPECT_EQ(start->invokeMatrix.e, 200);
  const VisPath* path = paths()[0];
  EXPECT_EQ(path->segments->values[0], 200);
  // The form's matrix went with its restore; the page's own ctm never had a shift.
  EXPECT_EQ(page->gstate.ctm.e, 0);
}

// The save and restore around the inner form are made while the outer one runs, so they name the
// outer form. Between them, the inner path and the inner form end name the inner start.
TEST_F(XObjectTest, NestedFormsNameTheirOwnForm) {
  ASSERT_EQ(run("/Nested Do"), 0);
  ASSERT_EQ(kinds(), (std::vector<int>{kVisGSave, kVisFormStart, kVisPath, kVisGSave, kVisFormStart, kVisPath,
                                       kVisFormEnd, kVisGRestore, kVisFormEnd, kVisGRestore}));
  std::vector<VisObj*> list = nodes();
  VisObj* outer = list[1];
  VisObj* inner = list[4];
  EXPECT_EQ(list[2]->formParent, outer);
  EXPECT_EQ(list[3]->formParent, outer);
  EXPECT_EQ(inner->formParent, outer);
  EXPECT_EQ(list[5]->formParent, inner);
  EXPECT_EQ(list[6]->formParent, inner);
  EXPECT_EQ(list[7]->formParent, outer);
  EXPECT_EQ(list[8]->formParent, outer);
  EXPECT_STREQ(fpVisForm(inner)->resourceName->text, "Inner");
}

// The form's two open q and the save made for the Do itself need three restores. They come after
// the form end, so the form's end node doesn't count them as its content.
TEST_F(XObjectTest, FormLeavingTwoSavesOpenIsClosedByThreeRestores) {
  ASSERT_EQ(run("/Unbalanced Do"), 0);
  EXPECT_EQ(kinds(), (std::vector<int>{kVisGSave, kVisFormStart, kVisGSave, kVisGSave, kVisPath, kVisFormEnd,
                                       kVisGRestore, kVisGRestore, kVisGRestore}));
  EXPECT_EQ(page->gstateDepth, 0);
}

// The page's q and the form's own save make depth 2. Inside the form the floor keeps both Q from
// popping either, so they add no restore node and the path still has the page's red fill.
// Afterwards the depth is 1, for the page's q, and the floor is back at 0.
TEST_F(XObjectTest, StrayRestoresInAFormKeepTheStatesAroundIt) {
  ASSERT_EQ(run("q 1 0 0 rg /Stray Do"), 0);
  EXPECT_EQ(kinds(), (std::vector<int>{kVisGSave, kVisGSave, kVisFormStart, kVisPath, kVisFormEnd, kVisGRestore}));
  EXPECT_EQ(paths()[0]->fill.comps[0], 1);
  EXPECT_EQ(page->gstateDepth, 1);
  EXPECT_EQ(page->gstateFloor, 0);
  EXPECT_EQ(page->gstate.fill.comps[0], 1);
}

TEST_F(XObjectTest, ClipInsideAFormEndsWithIt) {
  ASSERT_EQ(run("/Clipping Do 0 0 9 9 re f"), 0);
  std::vector<VisPath*> list = paths();
  // The list holds the clip path, the fill inside the form and the fill after it. The second names
  // the first as clipParent; the third has none.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->paintCode, kPaintClip);
  EXPECT_EQ(list[1]->obj.clipParent, &list[0]->obj);
  EXPECT_EQ(list[2]->obj.clipParent, nullptr);
  EXPECT_EQ(page->gstate.clipPath, nullptr);
}

// What content shows of the state it reads on: its paths' paint codes, the
// last path's right edge, tag and clip, and the page's change tag, open
// text object and operands.
struct ReadState {
  std::vector<int> paints;
  float right;
  uint8_t tagType;
  bool clipped;
  int16_t changeId;
  bool textOpen;
  int operands;
  // Compares every member, so a field added here takes part in the test at once. Both values of
  // right come from the same arithmetic, so exact float comparison works.
  bool operator==(const ReadState&) const = default;
};

// A form that leaves a path or a clip pending, marked content, a text
// object or an array open, a change tag or operands behind: all of it ends
// with the form, so the content after the Do reads as it does without it.
class FormLeftoversTest : public XObjectTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The probe is a vertical line at x = 0, so right is 0 when it stands alone. If the 0 0 m 10 0 l
  // of /Dangling were still pending, it would join this path and make right 10.
  ReadState readAfter(const std::string& before) {
    EXPECT_EQ(run(before + " 0 0 m 0 9 l S"), 0) << before << ": " << trvGetErrorMsg();
    ReadState state{{}, 0, 0, false, page->changeId, page->blockMark != nullptr, fpOpStackCount(doc)};
    for (const VisPath* path : paths()) {
      state.paints.push_back(path->paintCode);
      state.right = path->obj.bbox.right;
      state.tagType = path->obj.tag.type;
      state.clipped = path->obj.clipParent != nullptr;
    }
    return state;
  }
};

TEST_P(FormLeftoversTest, EndWithTheForm) {
  const ReadState alone = readAfter("");
  // Empties the page, so that the second reading starts from the same state as the first and lists
  // its own paths alone.
  fpPageReset(page);
  const ReadState drawn = readAfter(std::string(GetParam()) + " Do");
  EXPECT_TRUE(drawn == alone) << drawn.paints.size() << " paths, right " << drawn.right << ", tag "
                              << int{drawn.tagType} << ", clipped " << drawn.clipped << ", change " << drawn.changeId
                              << ", text open " << drawn.textOpen << ", operands " << drawn.operands;
}

// The case name skips the leading slash, because googletest allows only letters, digits and
// underscores in parameter names.
INSTANTIATE_TEST_SUITE_P(Forms, FormLeftoversTest,
                         ::testing::Values("/Dangling", "/PendingClip", "/OpenTag", "/ChangeTag", "/OpenText",
                                           "/Leftovers", "/OpenArray"),
                         [](const auto& info) { return std::string(info.param + 1); });

// sh has no path of its own, so it fills the form's BBox as the form's matrix places it: [0 0 10
// 20] doubled and moved by 5 gives x from 5 to 2 * 10 + 5 = 25 and y from 5 to 2 * 20 + 5 = 45.
TEST_F(XObjectTest, ShadingInAFormPaintsTheFormBox) {
  ASSERT_EQ(run("/Shaded Do"), 0);
  ASSERT_EQ(paths().size(), 1u);
  const VisPath* shade = paths()[0];
  EXPECT_EQ(shade->paintCode, kPaintShading);
  EXPECT_EQ(shade->obj.bbox.left, 5);
  EXPECT_EQ(shade->obj.bbox.bottom, 5);
  EXPECT_EQ(shade->obj.bbox.right, 25);
  EXPECT_EQ(shade->obj.bbox.top, 45);
  EXPECT_EQ(shade->obj.formParent, nodes()[1]);
}

TEST_F(XObjectTest, FormNodesCarryTheExtGStateInForce) {
  ASSERT_EQ(run("/A gs /Fm1 Do"), 0);
  std::vector<VisObj*> list = nodes();
  EXPECT_EQ(list[1]->extGDepth, 0);
  // Pointers are compared: the nodes share one stack and state, they don't just hold equal ones.
  EXPECT_EQ(list[3]->extGStack, list[1]->extGStack);
  EXPECT_EQ(list[3]->extGState, list[1]->extGState);
  EXPECT_EQ(list[2]->extGStack, list[1]->extGStack);
}

// Each level finds /Self again in the page's resources. The Do past the limit fails before it adds
// a start node, so the starts number exactly kFormResourcesDepth. The error then unwinds through
// every open level, which is why ends and restores still match.
TEST_F(XObjectTest, SelfInvokingFormStopsAtTheNestingLimit) {
  EXPECT_EQ(run("/Self Do"), kErrStackOverflow);
  EXPECT_STREQ(trvGetErrorMsg(), "Too many nested forms");
  EXPECT_EQ(count(kVisFormStart), kFormResourcesDepth);
  EXPECT_EQ(count(kVisFormEnd), kFormResourcesDepth);
  EXPECT_EQ(count(kVisGSave), count(kVisGRestore));
  EXPECT_EQ(page->gstateDepth, 0);
  EXPECT_EQ(page->formResourcesTop, -1);
}

// A PostScript XObject, a name that isn't in the resources and a form that is a dictionary without
// a stream are all skipped with result 0.
TEST_F(XObjectTest, OtherXObjectsMakeNoNode) {
  for (const char* content : {"/PS Do", "/Missing Do", "/Dict Do"}) {
    SCOPED_TRACE(content);
    EXPECT_EQ(run(content), 0);
    EXPECT_TRUE(nodes().empty());
  }
}

TEST_F(XObjectTest, DoOperandErrors) {
  EXPECT_EQ(run("5 Do"), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Do requires a name");
  EXPECT_EQ(run("/NoSub Do"), kErrMissingKey);
  // run clears the operand stack first, so nothing left by the two failed runs can serve as this
  // Do's operand.
  EXPECT_EQ(run("Do"), kErrStackUnderflow);
  EXPECT_TRUE(nodes().empty());
}

}  // namespace
}  // namespace folvo::test
