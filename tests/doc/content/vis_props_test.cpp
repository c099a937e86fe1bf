/*
 * Sets and reads integer properties on display-list nodes. A node keeps them in a dictionary in
 * its tag, and a dictionary that was already there becomes the Parent of the node's own one, so
 * lookups still reach the older values. The first three tests go through the node functions, the
 * last two call the style functions themselves. The fixture has to start the engine before it
 * allocates the document.
 */
#include "doc/content/vis_props.h"

#include <gtest/gtest.h>

#include "core/base/buffer.h"
#include "core/objects/dict.h"
#include "core/objects/document_raii.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "doc/model/document_raii.h"
#include "doc/model/style.h"
#include "vis_test_support.h"

namespace {

using folvo::test::ListPage;

class VisPropsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    doc_.reset(fpDocAllocate());
    ASSERT_NE(doc_, nullptr);
  }
  FPDoc* doc() { return doc_.get(); }

 private:
  // Declared before doc_, so it is destroyed after it: the document is freed while the engine
  // still runs.
  folvo::EngineScope engine_;
  folvo::OpenDocPtr doc_;
};

TEST_F(VisPropsTest, ANodeWithoutPropertiesHasNone) {
  ListPage page;
  VisObj* node = page.make(kVisText);
  EXPECT_EQ(fpVisGetPropsObj(node), nullptr);
  EXPECT_EQ(fpVisGetProperty(node, "Lang"), nullptr);
  // A missing key reads as 0, so telling it from a stored 0 takes fpVisGetProperty, which gives
  // null.
  EXPECT_EQ(fpVisGetIntProperty(node, "Lang"), 0);
}

TEST_F(VisPropsTest, ATagNameGivesWayToAPropertyDictionary) {
  ListPage page;
  VisObj* node = page.make(kVisText);
  node->tag = *fpObjName("Span");
  ASSERT_EQ(fpVisSetIntProperty(doc(), node, "Level", 3), 0);
  ASSERT_EQ(node->tag.type, kObjDict);
  EXPECT_EQ(fpVisGetIntProperty(node, "Level"), 3);
  EXPECT_EQ(fpVisGetPropsObj(node), &node->tag);
  // The node's own dictionary is a child of the fresh one.
  EXPECT_TRUE(styleHasParent(node->tag.v.dict));
}

TEST_F(VisPropsTest, TheContentsDictionaryIsNeverChanged) {
  ListPage page;
  VisObj* node = page.make(kVisBDC);
  FPDict* content = fpDictCreate(doc());
  FPObj three = fpObjMakeInt(3);
  ASSERT_EQ(styleSetKey(content, "Level", &three), 0);
  node->tag = fpObjMakeDict(content);

  // Setting what the content already says changes nothing.
  ASSERT_EQ(fpVisSetIntProperty(doc(), node, "Level", 3), 0);
  EXPECT_EQ(node->tag.v.dict, content);

  ASSERT_EQ(fpVisSetIntProperty(doc(), node, "Level", 4), 0);
  FPDict* own = node->tag.v.dict;
  EXPECT_NE(own, content);
  // Content's 3 stays reachable through Parent, while the 4 stored in the node's own dictionary is
  // found first.
  EXPECT_EQ(fpDictFindDict(own, "Parent"), content);
  EXPECT_EQ(fpDictFind(content, "Level")->v.integer, 3);
  EXPECT_EQ(fpVisGetIntProperty(node, "Level"), 4);

  // A second change stays in the node's own dictionary.
  ASSERT_EQ(fpVisSetIntProperty(doc(), node, "Other", 1), 0);
  EXPECT_EQ(node->tag.v.dict, own);
  EXPECT_EQ(fpDictFindStored(content, "Other"), nullptr);
}

TEST_F(VisPropsTest, ValuesAreFoundThroughParentsAndALoopEndsTheSearch) {
  FPDict* a = fpDictCreate(doc());
  FPDict* b = ParaStyle(a);
  ASSERT_NE(b, nullptr);
  FPObj seven = fpObjMakeInt(7);
  ASSERT_EQ(styleSetKey(a, "Size", &seven), 0);
  EXPECT_EQ(styleLookup(b, "Size")->v.integer, 7);
  EXPECT_EQ(styleLookup(b, "Missing"), nullptr);

  // a's parent is b: a loop, which must end the search.
  FPObj parent = fpObjMakeDict(b);
  ASSERT_EQ(styleSetKey(a, "Parent", &parent), 0);
  EXPECT_EQ(styleLookup(b, "Missing"), nullptr);
  // The length is in bytes: one pointer's worth means that b is recorded and a, made by
  // fpDictCreate, is not.
  EXPECT_EQ(doc()->anonDicts->length, sizeof(FPDict*)) << "ParaStyle records the new style";
}

TEST_F(VisPropsTest, ANullStyleIsLeftAlone) {
  FPObj one = fpObjMakeInt(1);
  EXPECT_EQ(styleSetKey(nullptr, "Key", &one), 0);
  EXPECT_EQ(styleLookup(nullptr, "Key"), nullptr);
  EXPECT_EQ(ParaStyle(nullptr), nullptr);
}

}  // namespace
