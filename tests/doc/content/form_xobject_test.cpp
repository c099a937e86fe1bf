/*
 * Builds a one-page document with plain, grouped and attributed forms and a widget appearance,
 * then checks how forms are recognised, matched to their ends, rewritten and created. Content run
 * through the page turns each Do into nodes on the page list, and the tests pass those nodes to
 * the form functions. Rewriting replaces a form's stream, so the tests follow the new object's key
 * into the dictionary that refers to it. They also compare the page's parse state before and
 * after, since the writer works on a page whose content may be half read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content_test_support.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/objects/dict_find.h"
#include "doc/content/form_xobject.h"
#include "doc/page/page_list.h"
#include "doc/page/rect_array.h"
#include "doc/content/vis_list.h"
#include "doc/page/res_names.h"
#include "doc/page/widget_place.h"
#include "support/geometry_expect.h"

namespace folvo::test {
namespace {

// Left open on purpose: each form adds its own entries and the closing brackets.
const char kForm[] = "<< /Type /XObject /Subtype /Form /BBox [0 0 50 50] ";

// Forms 10 (plain), 11 (a group with resources, holding form 10), 12 (with
// /TarvelAttribs and an encoded stream); widget 20 with appearance 13.
PdfBuilder formDocument() {
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources 4 0 R /Annots [20 0 R] >>")
      .object(4, "<< /XObject << /Fm1 10 0 R /Grp 11 0 R /Att 12 0 R >> >>")
      .stream(10, std::string(kForm) + ">>", "0 0 5 5 re f")
      .stream(11, std::string(kForm) + "/Group << /S /Transparency >> /Resources << /XObject << /In 10 0 R >> >> >>",
              "1 1 m 2 2 l S /In Do")
      .stream(12, std::string(kForm) + "/TarvelAttribs << >> /Matrix [2 0 0 2 0 0] /DL 12 /DecodeParms << >> >>",
              "0 0 1 1 re f")
      .stream(13, std::string(kForm) + ">>", "2 2 m 8 6 l S")
      .object(20, "<< /Subtype /Widget /Rect [100 50 150 70] /AP << /N 13 0 R >> >>")
      .trailer("/Root 1 0 R");
  return builder;
}

class FormXObjectTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    load(formDocument());
  }

  // The forms in list order, so a nested form comes after the one that holds it.
  std::vector<VisObj*> formStarts() {
    std::vector<VisObj*> list;
    for (VisObj* n : nodes()) {
      if (n->kind == kVisFormStart) list.push_back(n);
    }
    return list;
  }

  // For a stream object this gives the stream's dictionary; an absent object or another type gives
  // null.
  FPDict* dictObject(int number) {
    FPObj* object = fpDocGetObj(doc, fpObjKeyMake(static_cast<uint32_t>(number), 0));
    if (object && object->type == kObjFile) return object->v.stream->dict;
    return object && object->type == kObjDict ? object->v.dict : nullptr;
  }

  // The page's parse state the form writer must leave as it found it.
  struct ParseState {
    // The matrix and the numbers are copied, while the path is kept as a pointer to its first
    // operation. An equal pointer later means the same unfinished path is in place, not just a
    // similar one.
    FPMatrix ctm;
    int32_t depth;
    PathOp* pathFirst;
    int32_t formTop;
  };
  ParseState parseState() const { return {page->gstate.ctm, page->gstateDepth, page->pathHead.next, page->formResourcesTop}; }
  void expectSameState(const ParseState& before) const {
    EXPECT_TRUE(matrixNear(page->gstate.ctm, before.ctm));
    EXPECT_EQ(page->gstateDepth, before.depth);
    EXPECT_EQ(page->pathHead.next, before.pathFirst);
    EXPECT_EQ(page->formResourcesTop, before.formTop);
  }

};

// Each Do adds a form start, and so does the form drawn inside Grp, which makes four; the widget
// placed afterwards is the fifth. Row 2, the inner form, shows that being inside a group does not
// make a form a group.
TEST_F(FormXObjectTest, QuestionsAboutForms) {
  ASSERT_EQ(run("/Fm1 Do /Grp Do /Att Do"), 0);
  ASSERT_EQ(fpPageAddWidgets(page), 0);
  std::vector<VisObj*> forms = formStarts();
  ASSERT_EQ(forms.size(), 5u);  // Fm1, Grp, In inside Grp, Att, the widget
  struct Row {
    int index;
    int attribs, group, widget;
  } rows[] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {2, 0, 0, 0}, {3, 1, 0, 0}, {4, 0, 0, 1}};
  for (const Row& row : rows) {
    EXPECT_EQ(fpFormHasAttribs(forms[row.index]), row.attribs) << row.index;
    EXPECT_EQ(fpFormIsGroup(forms[row.index]), row.group) << row.index;
    EXPECT_EQ(fpFormIsWidgetAppearance(forms[row.index]), row.widget) << row.index;
  }
  EXPECT_EQ(fpFormIsGroup(nodes()[0]), 0);  // the GSave before the first form
  EXPECT_EQ(fpFormHasAttribs(nullptr), 0);
}

// The inner form's end comes first in the list, so a search that stopped at the first end would
// give Grp the wrong one. The parent links show that each start got its own.
TEST_F(FormXObjectTest, EndOfAFormCountsNestedForms) {
  ASSERT_EQ(run("/Grp Do 0 0 1 1 re f"), 0);
  std::vector<VisObj*> forms = formStarts();
  VisObj* outerEnd = fpFormFindEnd(forms[0]);
  VisObj* innerEnd = fpFormFindEnd(forms[1]);
  ASSERT_NE(outerEnd, nullptr);
  ASSERT_NE(innerEnd, nullptr);
  EXPECT_EQ(outerEnd->formParent, forms[0]);
  EXPECT_EQ(innerEnd->formParent, forms[1]);
  // The restore that closes the inner Do stands between the two ends.
  EXPECT_EQ(innerEnd->next->kind, kVisGRestore);
  EXPECT_EQ(innerEnd->next->next, outerEnd);
  // A form whose end was cut away cannot be rewritten.
  fpPageUnlinkVis(page, outerEnd);
  EXPECT_EQ(fpFormFindEnd(forms[0]), nullptr);
  ParseState before = parseState();
  // The refusal must come with its message and leave the parse state alone, so the page can still
  // be used after the error.
  EXPECT_EQ(fpFormModifyStream(page, forms[0]), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "unable to locate end of form");
  expectSameState(before);
}

// Length, DL and DecodeParms describe the bytes of the old stream. Carried over to a stream with
// new data, they would make a reader decode it wrongly, while Matrix, BBox and the other kept
// entries still apply.
TEST_F(FormXObjectTest, CopyingDictionaryEntriesLeavesTheOldEncodingOut) {
  ASSERT_EQ(run("/Att Do"), 0);
  FPStream* old = fpVisForm(formStarts()[0])->formStream;
  // The new stream needs its owner and an empty dictionary before entries can be copied into it.
  FPStream fresh{};
  fresh.owner = doc;
  fresh.dict = fpDictCreate(doc);
  ASSERT_EQ(fpFormCopyDictEntries(&fresh, old), 0);
  for (const char* kept : {"Type", "Subtype", "BBox", "TarvelAttribs", "Matrix"}) {
    EXPECT_NE(fpDictFindStored(fresh.dict, kept), nullptr) << kept;
  }
  for (const char* dropped : {"Length", "DL", "DecodeParms", "Filter"}) {
    EXPECT_EQ(fpDictFindStored(fresh.dict, dropped), nullptr) << dropped;
  }
}

// With only the form's dictionary pushed, both it and its Resources dictionary count as being on
// the stack. The page's own resources do not.
TEST_F(FormXObjectTest, ResourceStackMembership) {
  FPDict* group = dictObject(11);
  FPDict* groupResources = fpDictFindDict(group, "Resources");
  EXPECT_EQ(fpFormOnResourceStack(group, page), 0);
  // The top is -1 when the stack is empty, so raising it first puts the group in slot 0.
  page->formResources[++page->formResourcesTop] = group;
  EXPECT_EQ(fpFormOnResourceStack(group, page), 1);
  EXPECT_EQ(fpFormOnResourceStack(groupResources, page), 1);
  EXPECT_EQ(fpFormOnResourceStack(page->resources, page), 0);
  // The entry was pushed by hand, so no form end will pop it.
  page->formResourcesTop = -1;
}

TEST_F(FormXObjectTest, RewritingAGroupKeepsTheParseState) {
  // The content stops with a scaled matrix, one open save and a path that is not yet painted. Each
  // of these is something the rewrite could disturb.
  ASSERT_EQ(run("/Grp Do 3 0 0 3 0 0 cm q 0 0 m 5 5 l"), 0);
  VisObj* group = formStarts()[0];
  FPStream* old = fpVisForm(group)->formStream;
  ParseState before = parseState();
  int rc = fpFormModifyStream(page, group);
  // Checked before the result code, so that a failed rewrite has to restore the state as well.
  expectSameState(before);
  ASSERT_EQ(rc, 0) << trvGetErrorMsg();
  FPStream* now = fpVisForm(group)->formStream;
  ASSERT_NE(now, old);
  EXPECT_NE(fpDictFindStored(now->dict, "Group"), nullptr);
  EXPECT_NE(fpDictFindStored(now->dict, "Resources"), nullptr);
  FPObj* matrix = fpDictFind(now->dict, "Matrix");
  ASSERT_NE(matrix, nullptr);
  // The new form has no scale or shift along x, although the page's matrix scales by 3 at this
  // moment: that scale must not leak into the form.
  EXPECT_EQ(fpObjToFloat(fpObjArrayGet(matrix, 0)), 1);
  EXPECT_EQ(fpObjToFloat(fpObjArrayGet(matrix, 4)), 0);
  // The page must name the new stream under the old resource name; otherwise drawing Grp would
  // still reach the old one.
  FPObj* entry = fpDictFindStored(fpDictFindDict(page->resources, "XObject"), "Grp");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->v.key, now->dict->ownKey);
}

// No content is run first, so the appearance is the only form and its line the only path. Unlike a
// form drawn by Do, it is reached through the widget's AP entry, and that is the reference that
// has to change.
TEST_F(FormXObjectTest, RewritingAWidgetAppearanceWorksInItsRect) {
  ASSERT_EQ(fpPageAddWidgets(page), 0);
  VisObj* appearance = formStarts()[0];
  std::vector<VisPath*> before = paths();
  ASSERT_EQ(before.size(), 1u);
  // A copy, because the rewrite may touch the node's own box.
  const FPRect box = before[0]->obj.bbox;
  FPDict* widget = dictObject(20);
  ParseState state = parseState();
  int rc = fpFormModifyStream(page, appearance);
  expectSameState(state);
  // Whatever the writer did, the members are back in place and the shift
  // is gone from the widget.
  EXPECT_TRUE(rectNear(paths()[0]->obj.bbox, box));
  EXPECT_EQ(fpDictFindStored(widget, "Tx"), nullptr);
  EXPECT_EQ(fpDictFindStored(widget, "Ty"), nullptr);
  FPRect rect;
  FPObj* rectObject = fpDictFind(widget, "Rect");
  ASSERT_NE(rectObject, nullptr);
  ASSERT_EQ(fpRectFromArrayObj(&rect, rectObject), 0);
  EXPECT_TRUE(rectNear(rect, box));  // the widget's rectangle takes the members' box
  ASSERT_EQ(rc, 0) << trvGetErrorMsg();
  FPStream* now = fpVisForm(appearance)->formStream;
  FPObj* normal = fpDictFindStored(fpDictFindDict(widget, "AP"), "N");
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->v.key, now->dict->ownKey);
  FPRect bbox;
  ASSERT_EQ(fpRectFromArrayObj(&bbox, fpDictFind(now->dict, "BBox")), 0);
  // The new BBox starts at the origin while the widget's rectangle holds the position on the page.
  EXPECT_NEAR(bbox.left, 0, 1e-3);
  EXPECT_NEAR(bbox.bottom, 0, 1e-3);
}

TEST_F(FormXObjectTest, GroupingARunMakesANewForm) {
  ASSERT_EQ(run("0 0 10 10 re f 20 20 5 5 re S 50 50 1 1 re f"), 0);
  std::vector<VisObj*> list = nodes();
  // The first two paths go into the form and the third stays outside.
  const FPMatrix placement = {1, 0, 0, 1, 30, 0};
  VisObj* start = fpFormCreateFromRun(doc, page, page->resources, list[0], list[1], &placement);
  ASSERT_NE(start, nullptr) << trvGetErrorMsg();
  std::vector<VisObj*> now = nodes();
  // Two paths inside a start and an end make four nodes, and the untouched third path makes five.
  ASSERT_EQ(now.size(), 5u);
  EXPECT_EQ(now[0], start);
  EXPECT_EQ(now[3]->kind, kVisFormEnd);
  EXPECT_EQ(now[3]->formParent, start);
  VisForm* form = fpVisForm(start);
  EXPECT_STREQ(form->resourceName->text, "XObject0");
  EXPECT_TRUE(matrixNear(form->invokeMatrix, placement));
  // Sides are in the order top, left, bottom, right. The paths cover 0 to 10 and 20 to 25, so the
  // box ends at 25; the placement's shift of 30 is not part of it.
  EXPECT_TRUE(rectNear(start->bbox, {25, 0, 0, 25}));
  FPDict* dict = form->formStream->dict;
  EXPECT_STREQ(fpDictFind(dict, "Subtype")->v.name->text, "Form");
  EXPECT_EQ(fpDictFind(dict, "FormType")->v.integer, 1);
  EXPECT_STREQ(fpDictFind(dict, "Name")->v.name->text, "XObject0");
  ASSERT_EQ(TmpResFlush(page->resources), 0);
  EXPECT_NE(fpDictFindStored(fpDictFindDict(page->resources, "XObject"), "XObject0"), nullptr);
}

TEST_F(FormXObjectTest, GroupingNeedsAPage) {
  // Allocated without a page, so the test owns the node and frees it itself.
  VisObj* loose = fpVisAlloc(nullptr, kVisPath);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(fpFormCreateFromRun(doc, nullptr, page->resources, loose, loose, nullptr), nullptr);
  EXPECT_EQ(trvGetError(), kErrInvalidArgument);
  std::free(loose);
}

}  // namespace
}  // namespace folvo::test
